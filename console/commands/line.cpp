// LINE: segments from point to point.
//   Specify first point:  Specify next point or [Close/Undo]:  ("" ends)
#include "drawing.h"

namespace lisp::commands {
namespace {

const char* const kUndo = "Undo";
const char* const kClose = "Close";

class Line : public Command {
 public:
  Ask ask() const override {
    if (m_points.empty()) return Ask{"Specify first point", kPoint | kEnter, {}};
    if (m_segments.size() < 2) return Ask{"Specify next point or [Undo]", kPoint | kEnter, {kUndo}};
    return Ask{"Specify next point or [Close/Undo]", kPoint | kEnter, {kClose, kUndo}};
  }

  Outcome take(const Input& input) override {
    if (input.kind == Input::Enter) return m_points.empty() ? Outcome::More : Outcome::Done;
    if (input.kind == Input::Option && input.text == kUndo) {
      if (!m_segments.empty()) eraseEntity(m_segments.back()), m_segments.pop_back();
      m_points.pop_back();
      return Outcome::More;
    }
    if (input.kind == Input::Option && input.text == kClose) {
      segmentTo(m_points.front());
      return Outcome::Done;
    }
    if (m_points.empty()) {
      m_points.push_back(input.point);
      return Outcome::More;
    }
    segmentTo(input.point);
    return Outcome::More;
  }

 private:
  void segmentTo(const Point& to) {
    AcDbObjectId made = drawEntity({{0, text("LINE")}, {10, pointValue(m_points.back())}, {11, pointValue(to)}});
    if (!made.isNull()) m_segments.push_back(made);
    m_points.push_back(to);
  }

  std::vector<Point> m_points;
  std::vector<AcDbObjectId> m_segments;
};

}  // namespace

std::unique_ptr<Command> makeLine() { return std::make_unique<Line>(); }

}  // namespace lisp::commands
