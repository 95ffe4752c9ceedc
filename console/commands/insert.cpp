// INSERT (-INSERT): a reference to a block the drawing defines.
//   Enter block name or [?]:  Specify insertion point or [Scale/X/Y/Rotate]:
//   Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>:
//   Enter Y scale factor <use X scale factor>:  Specify rotation angle <0>:
// Scale, X, Y and Rotate at the insertion point ask their value first.
#include "../answers.h"
#include "../text.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

class Insert : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::Name: return Ask{"Enter block name or [?]", kText, {}};
      case Stage::Point:
        return Ask{"Specify insertion point or [Scale/X/Y/Rotate]", kPoint, {"Scale", "X", "Y", "Rotate"}};
      case Stage::Preset: return Ask{"Specify " + m_preset + " <1>", kNumber | kEnter, {}};
      case Stage::XScale:
        return Ask{"Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>", kNumber | kEnter, {}};
      case Stage::YScale: return Ask{"Enter Y scale factor <use X scale factor>", kNumber | kEnter, {}};
      case Stage::Rotation: return Ask{"Specify rotation angle <0>", kPoint | kNumber | kEnter, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::Name: {
        std::string name = input.text;
        if (name.find('=') != std::string::npos) return refuse("Blocks from files are not available here.");
        m_name = recordNamed(L"BLOCK", trimmed(name));
        if (m_name.empty()) return refuse("Block \"" + name + "\" not found.");
        m_stage = Stage::Point;
        return Outcome::More;
      }
      case Stage::Point:
        if (input.kind == Input::Option) {
          m_preset = input.text == "Rotate"  ? "rotation angle"
                     : input.text == "Scale" ? "scale factor"
                                             : input.text + " scale factor";
          m_presetOption = input.text;
          m_stage = Stage::Preset;
          return Outcome::More;
        }
        m_point = input.point;
        m_stage = m_rotationSet ? Stage::Rotation : m_scaled ? Stage::Rotation : Stage::XScale;
        if (m_rotationSet && m_scaled) return make();
        return Outcome::More;
      case Stage::Preset: {
        double value = input.kind == Input::Number ? input.number : m_presetOption == "Rotate" ? 0 : 1;
        if (m_presetOption == "Rotate") m_rotation = radians(value), m_rotationSet = true;
        else if (m_presetOption == "X") m_x = value, m_scaled = true;
        else if (m_presetOption == "Y") m_y = value, m_scaled = true;
        else m_x = m_y = m_z = value, m_scaled = true;
        m_stage = Stage::Point;
        return Outcome::More;
      }
      case Stage::XScale:
        if (input.kind == Input::Number) m_x = m_y = m_z = input.number;
        m_stage = Stage::YScale;
        return Outcome::More;
      case Stage::YScale:
        if (input.kind == Input::Number) m_y = input.number;
        if (m_rotationSet) return make();
        m_stage = Stage::Rotation;
        return Outcome::More;
      case Stage::Rotation:
        if (input.kind == Input::Number) m_rotation = radians(input.number);
        if (input.kind == Input::Point) m_rotation = angleTo(m_point, input.point);
        return make();
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Name, Point, Preset, XScale, YScale, Rotation };

  Outcome make() {
    if (m_x == 0 || m_y == 0) return refuse("Value must be nonzero.");
    drawEntity({{0, text("INSERT")},
                {2, text(m_name)},
                {10, pointValue(m_point)},
                {41, real(m_x)},
                {42, real(m_y)},
                {43, real(m_z)},
                {50, real(m_rotation)}});
    return Outcome::Done;
  }

  Stage m_stage = Stage::Name;
  std::string m_name, m_preset, m_presetOption;
  Point m_point;
  double m_x = 1, m_y = 1, m_z = 1, m_rotation = 0;
  bool m_scaled = false, m_rotationSet = false;
};

}  // namespace

std::unique_ptr<Command> makeInsert() { return std::make_unique<Insert>(); }

}  // namespace lisp::commands
