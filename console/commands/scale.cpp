// SCALE: the selection scaled about a base point.
//   Select objects:  Specify base point:
//   Specify scale factor or [Copy/Reference]:   (a number, or a point at that distance)
//   Reference: Specify reference length <1>:  Specify new length <1>:
#include "selecting.h"

namespace lisp::commands {
namespace {

class Scale : public SelectingCommand {
 public:
  Ask ask() const override {
    if (selecting()) return selectAsk();
    switch (m_stage) {
      case Stage::Base: return Ask{"Specify base point", kPoint, {}};
      case Stage::Factor:
        return Ask{"Specify scale factor or [Copy/Reference]", kPoint | kNumber, {"Copy", "Reference"}};
      case Stage::Reference:
        return Ask{"Specify reference length <" + distanceText(1) + ">", kPoint | kNumber | kEnter, {}};
      case Stage::NewLength: return Ask{"Specify new length <" + distanceText(1) + ">", kPoint | kNumber | kEnter, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    if (selecting()) return select(input);
    if (m_stage == Stage::Base) {
      m_base = input.point;
      m_stage = Stage::Factor;
      return Outcome::More;
    }
    if (input.kind == Input::Option) {
      if (input.text == "Copy") m_copying = true;
      else m_stage = Stage::Reference;
      return Outcome::More;
    }
    double length = input.kind == Input::Number  ? input.number
                    : input.kind == Input::Point ? distanceTo(m_base, input.point)
                                                 : 1;
    if (length <= 0) return refuse("Value must be positive and nonzero.");
    if (m_stage == Stage::Reference) {
      m_reference = length;
      m_stage = Stage::NewLength;
      return Outcome::More;
    }
    double factor = m_stage == Stage::NewLength ? length / m_reference : length;
    transformSelection(Transform::scaled(m_base, factor), m_copying);
    return Outcome::Done;
  }

 private:
  enum class Stage { Base, Factor, Reference, NewLength };
  Stage m_stage = Stage::Base;
  Point m_base;
  bool m_copying = false;
  double m_reference = 1;
};

}  // namespace

std::unique_ptr<Command> makeScale() { return std::make_unique<Scale>(); }

}  // namespace lisp::commands
