// COPY: copies of the selection, one a second point, until Enter.
//   Select objects:  Specify base point or [Displacement/mOde] <Displacement>:
//   Specify second point or [Array] <use first point as displacement>:
//   Specify second point or [Array/Exit/Undo] <Exit>:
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
        return Ask{
            "Specify base point or [Displacement/mOde] <Displacement>", kPoint | kEnter, {"Displacement", "mOde"}};
      case Stage::Mode:
        return Ask{"Enter a copy mode option [Single/Multiple] <Multiple>", kEnter, {"Single", "Multiple"}};
      case Stage::Displacement: return Ask{"Specify displacement <0,0,0>", kPoint | kEnter, {}};
      case Stage::Second:
        if (m_copies.empty())
          return Ask{"Specify second point or [Array] <use first point as displacement>", kPoint | kEnter, {}};
        return Ask{"Specify second point or [Array/Exit/Undo] <Exit>", kPoint | kEnter, {"Exit", "Undo"}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    if (selecting()) return select(input);
    switch (m_stage) {
      case Stage::Base:
        if (input.kind == Input::Option && input.text == "mOde") {
          m_stage = Stage::Mode;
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
      case Stage::Second:
        if (input.kind == Input::Option && input.text == "Undo") {
          if (!m_copies.empty()) {
            for (AcDbObjectId id : m_copies.back()) eraseEntity(id);
            m_copies.pop_back();
          }
          return Outcome::More;
        }
        if (input.kind != Input::Point) {
          if (m_copies.empty()) copyTo(Point{}, m_base);
          return Outcome::Done;
        }
        copyTo(m_base, input.point);
        return m_single ? Outcome::Done : Outcome::More;
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Base, Mode, Displacement, Second };

  void copyTo(const Point& from, const Point& to) {
    std::vector<AcDbObjectId> made;
    for (AcDbObjectId id : m_objects) {
      AcDbObjectId copy = copyEntity(id);
      if (copy.isNull()) continue;
      transformEntity(copy, Transform::moved(from, to));
      made.push_back(copy);
    }
    m_copies.push_back(made);
  }

  Stage m_stage = Stage::Base;
  Point m_base;
  bool m_single = integerVariable("COPYMODE") == 1;  // 1: one copy, 0: until Enter
  std::vector<std::vector<AcDbObjectId>> m_copies;
};

}  // namespace

std::unique_ptr<Command> makeCopy() { return std::make_unique<Copy>(); }

}  // namespace lisp::commands
