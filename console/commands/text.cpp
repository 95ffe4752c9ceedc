// TEXT (-TEXT, DTEXT): one line of text, as the command takes it from a script.
//   Specify start point of text or [Justify/Style]:
//   Specify height <TEXTSIZE>:  Specify rotation angle of text <0>:  Enter text:
//   Justify: Enter an option [Left/Center/Right/Middle/TL/TC/TR/ML/MC/MR/BL/BC/BR]:
//   Style: Enter style name <TEXTSTYLE>:
#include "../text.h"
#include "../answers.h"
#include "../sysvars.h"
#include "../value.h"
#include "text_style.h"

namespace lisp::commands {
namespace {

// Each justification: its horizontal (72) and vertical (73) codes.
struct Justification {
  const char* name;
  int horizontal, vertical;
};

const Justification kJustifications[] = {
    {"Left", 0, 0}, {"Center", 1, 0}, {"Right", 2, 0}, {"Middle", 4, 0}, {"TL", 0, 3}, {"TC", 1, 3}, {"TR", 2, 3},
    {"ML", 0, 2},   {"MC", 1, 2},     {"MR", 2, 2},    {"BL", 0, 1},     {"BC", 1, 1}, {"BR", 2, 1},
};

class Text : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::Start:
        if (m_justification->horizontal != 0 || m_justification->vertical != 0)
          return Ask{std::string("Specify ") + m_justification->name + " point of text", kPoint, {}};
        return Ask{"Specify start point of text or [Justify/Style]", kPoint, {"Justify", "Style"}};
      case Stage::Justify: {
        Ask ask{"Enter an option [Left/Center/Right/Middle/TL/TC/TR/ML/MC/MR/BL/BC/BR]", 0, {}};
        for (const Justification& j : kJustifications) ask.options.push_back(j.name);
        return ask;
      }
      case Stage::Style: return Ask{"Enter style name <" + m_style + ">", kText | kEnter, {}};
      case Stage::Height:
        return Ask{"Specify height <" + distanceText(numberValue(systemVariable("TEXTSIZE"))) + ">",
                   kPoint | kNumber | kEnter,
                   {}};
      case Stage::Rotation: return Ask{"Specify rotation angle of text <0>", kPoint | kNumber | kEnter, {}};
      case Stage::Contents: return Ask{"Enter text", kText | kEnter, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::Start:
        if (input.kind == Input::Option) {
          m_stage = input.text == "Justify" ? Stage::Justify : Stage::Style;
          return Outcome::More;
        }
        m_start = input.point;
        m_stage = Stage::Height;
        return Outcome::More;
      case Stage::Justify:
        for (const Justification& j : kJustifications)
          if (input.text == j.name) m_justification = &j;
        m_stage = Stage::Start;
        return Outcome::More;
      case Stage::Style:
        if (std::string refusal = takeStyle(input, m_style); !refusal.empty()) return refuse(refusal);
        m_stage = Stage::Start;
        return Outcome::More;
      case Stage::Height:
        if (std::string refusal = takeHeight(input, m_start); !refusal.empty()) return refuse(refusal);
        m_stage = Stage::Rotation;
        return Outcome::More;
      case Stage::Rotation:
        m_rotation = input.kind == Input::Number  ? radians(input.number)
                     : input.kind == Input::Point ? angleTo(m_start, input.point)
                                                  : 0;
        m_stage = Stage::Contents;
        return Outcome::More;
      case Stage::Contents:
        if (input.kind == Input::Enter) return Outcome::Done;
        make(input.text);
        return Outcome::Done;
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Start, Justify, Style, Height, Rotation, Contents };

  void make(const std::string& contents) {
    Data data = {{0, text("TEXT")},   {10, pointValue(m_start)}, {40, real(numberValue(systemVariable("TEXTSIZE")))},
                 {1, text(contents)}, {50, real(m_rotation)},    {7, text(m_style)}};
    if (m_justification->horizontal != 0 || m_justification->vertical != 0) {
      data.push_back({72, integer(m_justification->horizontal)});
      data.push_back({11, pointValue(m_start)});
      data.push_back({73, integer(m_justification->vertical)});
    }
    drawEntity(data);
  }

  Stage m_stage = Stage::Start;
  const Justification* m_justification = &kJustifications[0];
  std::string m_style = as<String>(systemVariable("TEXTSTYLE")).text;
  Point m_start;
  double m_rotation = 0;
};

}  // namespace

std::unique_ptr<Command> makeText() { return std::make_unique<Text>(); }

}  // namespace lisp::commands
