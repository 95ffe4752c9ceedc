// CHPROP, and CHANGE's Properties: the selection's properties.
//   Select objects:
//   Enter property to change [Color/LAyer/LType/ltScale/LWeight/Thickness]:
//   then the property's value; "" at the property prompt ends.
// Color: a number 1-255, a color name, BYLAYER or BYBLOCK; Truecolor asks
//   Red, Green, Blue:  (kept in 420 beside the nearest index); COlorbook
//   asks Enter Color Book name: and finds none. LAyer: a layer
// the drawing lacks is made, as entmod makes it.
#include <cstdlib>

#include "../answers.h"
#include "../text.h"
#include "colors.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

struct Property {
  const char* name;
  int code;
  const char* prompt;
  unsigned accepts;
};

const Property kProperties[] = {
    {"Color", 62, "Enter new color [Truecolor/COlorbook] <BYLAYER>", kText},
    {"LAyer", 8, "Enter new layer name", kText},
    {"LType", 6, "Enter new linetype name <BYLAYER>", kText},
    {"ltScale", 48, "Specify new linetype scale <1>", kNumber},
    {"LWeight", 370, "Enter new lineweight <BYLAYER>", kText | kNumber},
    {"Thickness", 39, "Specify new thickness <0>", kNumber},
};

const char* const kColorNames[] = {"RED", "YELLOW", "GREEN", "CYAN", "BLUE", "MAGENTA", "WHITE"};

// A color's number: 1-255, the seven names, BYBLOCK 0, BYLAYER 256; -1 for none.
int colorOf(const std::string& given) {
  std::string word = upperAscii(trimmed(given));
  if (word == "BYLAYER") return 256;
  if (word == "BYBLOCK") return 0;
  for (int i = 0; i < 7; ++i)
    if (word == kColorNames[i]) return i + 1;
  char* end = nullptr;
  long n = std::strtol(word.c_str(), &end, 10);
  return !word.empty() && *end == '\0' && n >= 0 && n <= 256 ? static_cast<int>(n) : -1;
}

class Chprop : public SelectingCommand {
 public:
  Chprop() = default;
  // Past its selection: CHANGE's Properties.
  explicit Chprop(const std::vector<AcDbObjectId>& objects) {
    Input selection;
    selection.kind = Input::Objects;
    selection.objects = objects;
    select(selection);
  }

  Ask ask() const override {
    if (selecting()) return selectAsk();
    if (m_property == nullptr) {
      Ask ask{"Enter property to change [Color/LAyer/LType/ltScale/LWeight/Thickness]", kEnter, {}};
      for (const Property& p : kProperties) ask.options.push_back(p.name);
      return ask;
    }
    if (m_colorAsk != ColorAsk::Index)
      return Ask{m_colorAsk == ColorAsk::Rgb ? "Red, Green, Blue" : "Enter Color Book name", kText, {}};
    if (m_property->code == 62) return Ask{m_property->prompt, m_property->accepts | kEnter, {"Truecolor", "COlorbook"}};
    return Ask{m_property->prompt, m_property->accepts | kEnter, {}};
  }

  Outcome take(const Input& input) override {
    if (selecting()) return select(input);
    if (m_property == nullptr) {
      if (input.kind == Input::Enter) return Outcome::Done;
      for (const Property& p : kProperties)
        if (input.text == p.name) m_property = &p;
      return Outcome::More;
    }
    const Property& property = *m_property;
    if (property.code == 62 && input.kind == Input::Option) {
      m_colorAsk = input.text == "Truecolor" ? ColorAsk::Rgb : ColorAsk::Book;
      return Outcome::More;
    }
    m_property = nullptr;
    ColorAsk colorAsk = m_colorAsk;
    m_colorAsk = ColorAsk::Index;
    if (input.kind == Input::Enter) return Outcome::More;
    if (property.code == 62) return changeColor(colorAsk, input.text);
    zqsim::Value value;
    if (property.code == 370) {
      value = integer(input.kind == Input::Number           ? static_cast<long long>(input.number * 100)
                      : upperAscii(input.text) == "BYBLOCK" ? -2
                                                            : -1);
    } else if (property.accepts & kNumber) {
      value = real(input.number);
    } else {
      value = text(input.text);
      if (property.code == 6 && recordNamed(L"LTYPE", input.text).empty())
        return refuse("Linetype \"" + input.text + "\" not found.");
    }
    changeAll({{property.code, value}});
    return Outcome::More;
  }

 private:
  enum class ColorAsk { Index, Rgb, Book };

  // An index alone takes the place of a true color the objects had.
  Outcome changeColor(ColorAsk asked, const std::string& typed) {
    if (asked == ColorAsk::Book) return refuse(colorBookRefusal(typed));
    long long rgb = asked == ColorAsk::Rgb ? trueColorOf(typed) : -1;
    int color = asked == ColorAsk::Rgb ? (rgb < 0 ? -1 : nearestColorIndex(rgb)) : colorOf(typed);
    if (color < 0) return refuse("Invalid color.");
    Data changes = {{62, integer(color)}};
    if (rgb >= 0) changes.push_back({420, integer(rgb)});
    changeAll(changes);
    return Outcome::More;
  }

  void changeAll(const Data& changes) {
    for (AcDbObjectId id : m_objects) {
      changeEntity(id, changes);
      for (AcDbObjectId part : polylineParts(id)) changeEntity(part, changes);  // a polyline whole
    }
  }

  const Property* m_property = nullptr;
  ColorAsk m_colorAsk = ColorAsk::Index;
};

}  // namespace

std::unique_ptr<Command> makeChprop() { return std::make_unique<Chprop>(); }
std::unique_ptr<Command> makePropertyChange(const std::vector<AcDbObjectId>& objects) {
  return std::make_unique<Chprop>(objects);
}

}  // namespace lisp::commands
