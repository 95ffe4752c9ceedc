// MTEXT (-MTEXT): paragraph text in a box, its lines given one a prompt.
//   Specify first corner:
//   Specify opposite corner or [Height/Justify/Rotation/Style/Width]:
//   MText:  (each answer a line; "" ends)
// Height, Rotation and Style ask their value and come back; Width asks it
// and goes on to the text.
#include "../answers.h"
#include "../sysvars.h"
#include "../text.h"
#include "../value.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

const char* const kAttachments[] = {"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"};

class Mtext : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::First: return Ask{"Specify first corner", kPoint, {}};
      case Stage::Opposite:
        return Ask{"Specify opposite corner or [Height/Justify/Rotation/Style/Width]",
                   kPoint,
                   {"Height", "Justify", "Rotation", "Style", "Width"}};
      case Stage::Height: return Ask{"Specify height <" + distanceText(m_height) + ">", kPoint | kNumber | kEnter, {}};
      case Stage::Justify:
        return Ask{"Enter justification [TL/TC/TR/ML/MC/MR/BL/BC/BR] <TL>",
                   kEnter,
                   {std::begin(kAttachments), std::end(kAttachments)}};
      case Stage::Rotation: return Ask{"Specify rotation angle <0>", kPoint | kNumber | kEnter, {}};
      case Stage::Style: return Ask{"Enter style name <" + m_style + ">", kText | kEnter, {}};
      case Stage::Width: return Ask{"Specify width", kPoint | kNumber, {}};
      case Stage::Lines: return Ask{"MText", kText | kEnter, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::First: m_corner = input.point; return next(Stage::Opposite);
      case Stage::Opposite:
        if (input.kind == Input::Option) return next(optionStage(input.text));
        m_width = std::fabs(input.point.x - m_corner.x);
        return next(Stage::Lines);
      case Stage::Height:
        if (input.kind != Input::Enter)
          m_height = input.kind == Input::Number ? input.number : distanceTo(m_corner, input.point);
        if (m_height <= 0) return refuse("Value must be positive and nonzero.");
        return next(Stage::Opposite);
      case Stage::Justify:
        for (int i = 0; i < 9; ++i)
          if (input.kind == Input::Option && input.text == kAttachments[i]) m_attachment = i + 1;
        return next(Stage::Opposite);
      case Stage::Rotation:
        m_rotation = input.kind == Input::Number  ? radians(input.number)
                     : input.kind == Input::Point ? angleTo(m_corner, input.point)
                                                  : 0;
        return next(Stage::Opposite);
      case Stage::Style: {
        std::string name = input.kind == Input::Enter ? m_style : trimmed(input.text);
        std::string style = recordNamed(L"STYLE", name);
        if (style.empty()) return refuse("Cannot find text style \"" + name + "\".");
        m_style = style;
        return next(Stage::Opposite);
      }
      case Stage::Width:
        m_width = input.kind == Input::Number ? input.number : distanceTo(m_corner, input.point);
        return next(Stage::Lines);
      case Stage::Lines:
        if (input.kind != Input::Enter) {
          m_text += (m_lines++ > 0 ? "\\P" : "") + input.text;
          return Outcome::More;
        }
        if (m_lines > 0) make();
        return Outcome::Done;
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { First, Opposite, Height, Justify, Rotation, Style, Width, Lines };

  static Stage optionStage(const std::string& option) {
    if (option == "Height") return Stage::Height;
    if (option == "Justify") return Stage::Justify;
    if (option == "Rotation") return Stage::Rotation;
    if (option == "Style") return Stage::Style;
    return Stage::Width;
  }

  Outcome next(Stage stage) {
    m_stage = stage;
    return Outcome::More;
  }

  void make() {
    drawEntity({{0, text("MTEXT")},
                {100, text("AcDbEntity")},
                {100, text("AcDbMText")},
                {10, pointValue(m_corner)},
                {40, real(m_height)},
                {41, real(m_width)},
                {71, integer(m_attachment)},
                {1, text(m_text)},
                {7, text(m_style)},
                {11, pointValue(Point{cleaned(std::cos(m_rotation)), cleaned(std::sin(m_rotation)), 0})}});
  }

  Stage m_stage = Stage::First;
  Point m_corner;
  double m_height = numberValue(systemVariable("TEXTSIZE"));
  double m_width = 0, m_rotation = 0;
  int m_attachment = 1;
  std::string m_style = as<String>(systemVariable("TEXTSTYLE")).text;
  std::string m_text;
  int m_lines = 0;
};

}  // namespace

std::unique_ptr<Command> makeMtext() { return std::make_unique<Mtext>(); }

}  // namespace lisp::commands
