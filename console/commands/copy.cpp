// COPY: copies of the selection, one a second point, until Enter.
//   Select objects:  Specify base point or [Displacement/mOde] <Displacement>:
//   Specify second point or [Array] <use first point as displacement>:
//   Specify second point or [Array/Exit/Undo] <Exit>:
//   Array: Enter number of items to array:  Specify second point or [Fit]:
//     (the items count the source: copies at 1, 2 ... n-1 times the
//     displacement; Fit: Specify second point: places the last copy there)
// The copies of an array are one step for Undo. The base point prompt also
// takes Multiple, the option of the hosts before mOde, which scripts still give.
#include <cmath>

#include "../sysvars.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

class Copy : public SelectingCommand {
 public:
  Ask ask() const override {
    if (selecting()) return selectAsk();
    switch (m_stage) {
      case Stage::Base:
        return Ask{"Specify base point or [Displacement/mOde] <Displacement>",
                   kPoint | kEnter,
                   {"Displacement", "mOde", "Multiple"}};
      case Stage::Mode:
        return Ask{"Enter a copy mode option [Single/Multiple] <Multiple>", kEnter, {"Single", "Multiple"}};
      case Stage::Displacement: return Ask{"Specify displacement <0,0,0>", kPoint | kEnter, {}};
      case Stage::Second:
        if (!m_copied)
          return Ask{"Specify second point or [Array] <use first point as displacement>", kPoint | kEnter, {"Array"}};
        return Ask{"Specify second point or [Array/Exit/Undo] <Exit>", kPoint | kEnter, {"Array", "Exit", "Undo"}};
      case Stage::Items: return Ask{"Enter number of items to array", kNumber, {}};
      case Stage::ArraySecond:
        if (m_fit) return Ask{"Specify second point", kPoint, {}};
        return Ask{"Specify second point or [Fit]", kPoint, {"Fit"}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    if (selecting()) return select(input);
    switch (m_stage) {
      case Stage::Base:
        if (input.kind == Input::Option && input.text == "mOde") {
          m_stage = Stage::Mode;
        } else if (input.kind == Input::Option && input.text == "Multiple") {
          m_single = false;
        } else if (input.kind == Input::Point) {
          m_base = input.point;
          m_stage = Stage::Second;
        } else {
          m_stage = Stage::Displacement;
        }
        return Outcome::More;
      case Stage::Mode:
        if (input.kind == Input::Option) m_single = input.text == "Single";
        setSystemVariable("COPYMODE", makeInt(m_single ? 1 : 0));
        m_stage = Stage::Base;
        return Outcome::More;
      case Stage::Displacement:
        copyTo(Point{}, input.kind == Input::Point ? input.point : Point{});
        return Outcome::Done;
      case Stage::Items:
        if (input.number < 2 || input.number != std::floor(input.number) || input.number > 32767)
          return refuse("Requires an integer between 2 and 32767.");
        m_items = static_cast<int>(input.number);
        m_stage = Stage::ArraySecond;
        return Outcome::More;
      case Stage::ArraySecond:
        if (input.kind == Input::Option) {
          m_fit = true;
          return Outcome::More;
        }
        copyArray(input.point);
        if (m_single) return Outcome::Done;
        m_stage = Stage::Second;
        return Outcome::More;
      case Stage::Second:
        if (input.kind == Input::Option && input.text == "Array") {
          m_fit = false;
          m_stage = Stage::Items;
          return Outcome::More;
        }
        if (input.kind == Input::Option && input.text == "Undo") {
          if (!m_copies.empty()) {
            for (AcDbObjectId id : m_copies.back()) eraseEntity(id);
            m_copies.pop_back();
          }
          return Outcome::More;
        }
        if (input.kind != Input::Point) {
          if (!m_copied) copyTo(Point{}, m_base);
          return Outcome::Done;
        }
        copyTo(m_base, input.point);
        return m_single ? Outcome::Done : Outcome::More;
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Base, Mode, Displacement, Second, Items, ArraySecond };

  void copyTo(const Point& from, const Point& to) {
    m_copies.emplace_back();
    copyBy(from, to);
  }

  // Copies 1 ... n-1 times the step to the point (Fit: 1/(n-1) ... 1 times).
  void copyArray(const Point& to) {
    double step = m_fit ? 1.0 / (m_items - 1) : 1.0;
    m_copies.emplace_back();
    for (int i = 1; i < m_items; ++i)
      copyBy(m_base, Point{m_base.x + (to.x - m_base.x) * i * step, m_base.y + (to.y - m_base.y) * i * step,
                           m_base.z + (to.z - m_base.z) * i * step});
  }

  // Copies of the selection into the last step.
  void copyBy(const Point& from, const Point& to) {
    m_copied = true;
    std::vector<AcDbObjectId> made = transformSelection(Transform::moved(from, to), true);
    m_copies.back().insert(m_copies.back().end(), made.begin(), made.end());
  }

  Stage m_stage = Stage::Base;
  Point m_base;
  bool m_single = integerVariable("COPYMODE") == 1;  // 1: one copy, 0: until Enter
  bool m_fit = false;
  bool m_copied = false;  // a copy was made, whether undone since or not: Enter ends
  int m_items = 0;
  std::vector<std::vector<AcDbObjectId>> m_copies;
};

}  // namespace

std::unique_ptr<Command> makeCopy() { return std::make_unique<Copy>(); }

}  // namespace lisp::commands
