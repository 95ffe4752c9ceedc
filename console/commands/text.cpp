// TEXT (-TEXT, DTEXT): one line of text, as the command takes it from a script.
//   Current text style:  "Standard"  Text height:  2.5000  Annotative:  No  Justify:  Left
//   Specify start point of text or [Justify/Style]:  (a justification's name is taken here too)
//   Specify height <TEXTSIZE>:  Specify rotation angle of text <0>:  Enter text:
//   Justify: Enter an option [Left/Center/Right/Align/Middle/Fit/TL/TC/TR/ML/MC/MR/BL/BC/BR]:
//     then the justification's own point prompt (Specify center point of text: ...)
//   Align: Specify first endpoint of text baseline:  Specify second endpoint of text baseline:
//     (no height, no rotation); Fit: the same two, then the height (no rotation)
//   Style: Enter style name <TEXTSTYLE>:
// A style of a fixed height (its 40) gives the text that height, and the
// height is not asked. Align and Fit size the text to its baseline with
// each character as wide as the text is high (times its width factor):
// Align sets the height, Fit the width factor (41).
#include "../text.h"
#include "../answers.h"
#include "../sysvars.h"
#include "../value.h"
#include "justification.h"
#include "text_style.h"

namespace lisp::commands {
namespace {

class Text : public Command {
 public:
  // No style here is annotative, and each TEXT starts left-justified.
  Text() {
    double height = fixedHeight() > 0 ? fixedHeight() : numberValue(systemVariable("TEXTSIZE"));
    say("Current text style:  \"" + m_style + "\"  Text height:  " + distanceText(height) +
        "  Annotative:  No  Justify:  Left");
  }

  Ask ask() const override {
    switch (m_stage) {
      case Stage::Start: return startAsk(*m_justification);
      case Stage::Justify: return Ask{kJustifyPrompt, 0, justificationNames()};
      case Stage::Style: return Ask{"Enter style name <" + m_style + ">", kText | kEnter, {}};
      case Stage::SecondEnd: return Ask{"Specify second endpoint of text baseline", kPoint, {}};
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
        if (input.kind == Input::Option) return next(startOption<Stage>(input.text, m_justification));
        m_start = input.point;
        return next(byBaseline(*m_justification) ? Stage::SecondEnd
                    : fixedHeight() > 0          ? Stage::Rotation
                                                 : Stage::Height);
      case Stage::Justify: m_justification = justificationNamed(input.text); return next(Stage::Start);
      case Stage::Style:
        if (std::string refusal = takeStyle(input, m_style); !refusal.empty()) return refuse(refusal);
        return next(Stage::Start);
      case Stage::SecondEnd:
        if (distanceTo(m_start, input.point) == 0) return refuse("Points must be distinct.");
        m_end = input.point;
        m_rotation = angleTo(m_start, m_end);
        return next(m_justification->horizontal == kAligned || fixedHeight() > 0 ? Stage::Contents : Stage::Height);
      case Stage::Height:
        if (std::string refusal = takeHeight(input, m_start); !refusal.empty()) return refuse(refusal);
        return next(byBaseline(*m_justification) ? Stage::Contents : Stage::Rotation);
      case Stage::Rotation:
        m_rotation = input.kind == Input::Number  ? radians(input.number)
                     : input.kind == Input::Point ? angleTo(m_start, input.point)
                                                  : 0;
        return next(Stage::Contents);
      case Stage::Contents:
        if (input.kind != Input::Enter) make(input.text);
        return Outcome::Done;
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Start, Justify, Style, SecondEnd, Height, Rotation, Contents };

  Outcome next(Stage stage) {
    m_stage = stage;
    return Outcome::More;
  }

  // The style's own height, which the text takes without asking; 0 for none.
  double fixedHeight() const {
    zqsim::Value height = groupValue(zqsim::tableRecordData(zqsim::tableRecord(L"STYLE", toWide(m_style))), 40);
    return height.kind == zqsim::Value::Nil ? 0 : numberOf(height);
  }

  void make(const std::string& contents) {
    Data data = {{0, text("TEXT")},
                 {10, pointValue(m_start)},
                 {1, text(contents)},
                 {50, real(normalAngle(m_rotation))},
                 {7, text(m_style)}};
    addJustified(data, *m_justification, m_start, m_end, contents,
                 fixedHeight() > 0 ? fixedHeight() : numberValue(systemVariable("TEXTSIZE")), 73);
    drawEntity(data);
  }

  Stage m_stage = Stage::Start;
  const Justification* m_justification = &kJustifications[0];
  std::string m_style = as<String>(systemVariable("TEXTSTYLE")).text;
  Point m_start, m_end;
  double m_rotation = 0;
};

}  // namespace

std::unique_ptr<Command> makeText() { return std::make_unique<Text>(); }

}  // namespace lisp::commands
