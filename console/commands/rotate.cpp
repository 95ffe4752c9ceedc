// ROTATE: the selection turned about a base point.
//   Select objects:  Specify base point:
//   Specify rotation angle or [Copy/Reference] <0>:   (degrees, or a point)
//   Reference: Specify the reference angle <0>:  Specify the new angle <0>:
#include "selecting.h"

namespace lisp::commands {
namespace {

class Rotate : public SelectingCommand {
 public:
  Ask ask() const override {
    if (selecting()) return selectAsk();
    switch (m_stage) {
      case Stage::Base: return Ask{"Specify base point", kPoint, {}};
      case Stage::Angle:
        return Ask{"Specify rotation angle or [Copy/Reference] <0>", kPoint | kNumber | kEnter, {"Copy", "Reference"}};
      case Stage::Reference: return Ask{"Specify the reference angle <0>", kPoint | kNumber | kEnter, {}};
      case Stage::NewAngle: return Ask{"Specify the new angle <0>", kPoint | kNumber | kEnter, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    if (selecting()) return select(input);
    if (m_stage == Stage::Base) {
      m_base = input.point;
      m_stage = Stage::Angle;
      return Outcome::More;
    }
    if (input.kind == Input::Option) {
      if (input.text == "Copy") m_copying = true;
      else m_stage = Stage::Reference;
      return Outcome::More;
    }
    double angle = angleOf(input);
    if (m_stage == Stage::Reference) {
      m_reference = angle;
      m_stage = Stage::NewAngle;
      return Outcome::More;
    }
    if (m_stage == Stage::NewAngle) angle -= m_reference;
    transformSelection(Transform::rotated(m_base, angle), m_copying);
    return Outcome::Done;
  }

 private:
  enum class Stage { Base, Angle, Reference, NewAngle };

  double angleOf(const Input& input) const {
    if (input.kind == Input::Number) return radians(input.number);
    if (input.kind == Input::Point) return angleTo(m_base, input.point);
    return 0;
  }

  Stage m_stage = Stage::Base;
  Point m_base;
  bool m_copying = false;
  double m_reference = 0;
};

}  // namespace

std::unique_ptr<Command> makeRotate() { return std::make_unique<Rotate>(); }

}  // namespace lisp::commands
