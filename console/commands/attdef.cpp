// ATTDEF (-ATTDEF): an attribute definition, for a block made of it next.
//   Current attribute modes: Invisible=N Constant=N Verify=N Preset=N
//   Enter an option to change [Invisible/Constant/Verify/Preset] <done>:
//   Enter attribute tag name:  Enter attribute prompt:  Enter default attribute value:
//   (a constant one: Enter attribute value:)
//   Current text style:  "Standard"  Text height:  2.5
//   Specify start point of text or [Justify/Style]:  Specify text height <2.5>:
//   Specify rotation angle of text <0>:
//   Justify: TEXT's justifications, and its prompts after them; Align and
//   Fit size the tag (what the definition shows) to the baseline.
// Each mode option turns its mode over; a tag is kept in upper case.
#include "../answers.h"
#include "../sysvars.h"
#include "../text.h"
#include "justification.h"
#include "text_style.h"

namespace lisp::commands {
namespace {

struct Mode {
  const char* name;
  long long flag;  // in the definition's 70
};

const Mode kModes[] = {{"Invisible", 1}, {"Constant", 2}, {"Verify", 4}, {"Preset", 8}};

class Attdef : public Command {
 public:
  Attdef() { showModes(); }

  Ask ask() const override {
    switch (m_stage) {
      case Stage::Modes: {
        Ask ask{"Enter an option to change [Invisible/Constant/Verify/Preset] <done>", kEnter, {}};
        for (const Mode& mode : kModes) ask.options.push_back(mode.name);
        return ask;
      }
      case Stage::Tag: return Ask{"Enter attribute tag name", kText, {}};
      case Stage::Prompt: return Ask{"Enter attribute prompt", kText | kEnter, {}};
      case Stage::Default:
        return Ask{m_flags & 2 ? "Enter attribute value" : "Enter default attribute value", kText | kEnter, {}};
      case Stage::Start: return startAsk(*m_justification);
      case Stage::Justify: return Ask{kJustifyPrompt, 0, justificationNames()};
      case Stage::SecondEnd: return Ask{"Specify second endpoint of text baseline", kPoint, {}};
      case Stage::Style: return Ask{"Enter style name <" + m_style + ">", kText | kEnter, {}};
      case Stage::Height:
        return Ask{"Specify text height <" + distanceText(height()) + ">", kPoint | kNumber | kEnter, {}};
      case Stage::Rotation: return Ask{"Specify rotation angle of text <0>", kPoint | kNumber | kEnter, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::Modes:
        if (input.kind == Input::Enter) {
          m_stage = Stage::Tag;
          return Outcome::More;
        }
        for (const Mode& mode : kModes)
          if (input.text == mode.name) m_flags ^= mode.flag;
        showModes();
        return Outcome::More;
      case Stage::Tag: {
        std::string tag = upperAscii(trimmed(input.text));
        if (tag.empty() || tag.find_first_of(" \t") != std::string::npos) return refuse("Invalid tag name.");
        m_tag = tag;
        m_stage = m_flags & 2 ? Stage::Default : Stage::Prompt;
        return Outcome::More;
      }
      case Stage::Prompt:
        m_prompt = input.kind == Input::Text ? input.text : "";
        m_stage = Stage::Default;
        return Outcome::More;
      case Stage::Default: m_default = input.kind == Input::Text ? input.text : ""; return toStart();
      case Stage::Start:
        if (input.kind == Input::Option) return next(startOption<Stage>(input.text, m_justification));
        m_start = input.point;
        return next(byBaseline(*m_justification) ? Stage::SecondEnd : Stage::Height);
      case Stage::Justify: m_justification = justificationNamed(input.text); return next(Stage::Start);
      case Stage::Style:
        if (std::string refusal = takeStyle(input, m_style); !refusal.empty()) return refuse(refusal);
        return toStart();
      case Stage::SecondEnd:
        if (distanceTo(m_start, input.point) == 0) return refuse("Points must be distinct.");
        m_end = input.point;
        m_rotation = angleTo(m_start, m_end);
        return m_justification->horizontal == kAligned ? make() : next(Stage::Height);
      case Stage::Height:
        if (std::string refusal = takeHeight(input, m_start); !refusal.empty()) return refuse(refusal);
        return byBaseline(*m_justification) ? make() : next(Stage::Rotation);
      case Stage::Rotation:
        m_rotation = input.kind == Input::Number  ? radians(input.number)
                     : input.kind == Input::Point ? angleTo(m_start, input.point)
                                                  : 0;
        return make();
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Modes, Tag, Prompt, Default, Start, Justify, Style, SecondEnd, Height, Rotation };

  Outcome next(Stage stage) {
    m_stage = stage;
    return Outcome::More;
  }

  Outcome make() {
    Data data = {{0, text("ATTDEF")},
                 {10, pointValue(m_start)},
                 {1, text(m_default)},
                 {50, real(normalAngle(m_rotation))},
                 {7, text(m_style)}};
    addJustified(data, *m_justification, m_start, m_end, m_tag, height(), 74);
    data.insert(data.end(), {{3, text(m_prompt)}, {2, text(m_tag)}, {70, integer(m_flags)}});
    if (drawEntity(data).isNull()) return refuse("The attribute definition could not be made.");
    return Outcome::Done;
  }

  static double height() { return numberValue(systemVariable("TEXTSIZE")); }

  void showModes() const {
    std::string line = "Current attribute modes:";
    for (const Mode& mode : kModes) line += std::string(" ") + mode.name + "=" + (m_flags & mode.flag ? "Y" : "N");
    say(line);
  }

  Outcome toStart() {
    say("Current text style:  \"" + m_style + "\"  Text height:  " + distanceText(height()));
    m_stage = Stage::Start;
    return Outcome::More;
  }

  Stage m_stage = Stage::Modes;
  long long m_flags = 0;
  std::string m_tag, m_prompt, m_default;
  std::string m_style = as<String>(systemVariable("TEXTSTYLE")).text;
  const Justification* m_justification = &kJustifications[0];
  Point m_start, m_end;
  double m_rotation = 0;
};

}  // namespace

std::unique_ptr<Command> makeAttdef() { return std::make_unique<Attdef>(); }

}  // namespace lisp::commands
