// MOVE: the selection moved by a displacement.
//   Select objects:  Specify base point or [Displacement] <Displacement>:
//   Specify second point or <use first point as displacement>:
// Displacement (or Enter at the base point): Specify displacement <0,0,0>:
#include "selecting.h"

namespace lisp::commands {
namespace {

class Move : public SelectingCommand {
 public:
  Ask ask() const override {
    if (selecting()) return selectAsk();
    if (m_stage == Stage::Base)
      return Ask{"Specify base point or [Displacement] <Displacement>", kPoint | kEnter, {"Displacement"}};
    if (m_stage == Stage::Displacement) return Ask{"Specify displacement <0,0,0>", kPoint | kEnter, {}};
    return Ask{"Specify second point or <use first point as displacement>", kPoint | kEnter, {}};
  }

  Outcome take(const Input& input) override {
    if (selecting()) return select(input);
    if (m_stage == Stage::Base) {
      if (input.kind != Input::Point) {
        m_stage = Stage::Displacement;
        return Outcome::More;
      }
      m_base = input.point;
      m_stage = Stage::Second;
      return Outcome::More;
    }
    Point to = input.kind == Input::Point ? input.point : Point{};
    if (m_stage == Stage::Second && input.kind != Input::Point) to = m_base, m_base = Point{};
    transformSelection(Transform::moved(m_stage == Stage::Second ? m_base : Point{}, to), false);
    return Outcome::Done;
  }

 private:
  enum class Stage { Base, Displacement, Second };
  Stage m_stage = Stage::Base;
  Point m_base;
};

}  // namespace

std::unique_ptr<Command> makeMove() { return std::make_unique<Move>(); }

}  // namespace lisp::commands
