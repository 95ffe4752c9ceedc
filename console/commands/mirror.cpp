// MIRROR: mirror images of the selection in a line, the source kept or erased.
//   Select objects:  Specify first point of mirror line:  Specify second point of mirror line:
//   Erase source objects? [Yes/No] <No>:
// Text and blocks keep their rotation: their places are mirrored, their reading is not.
#include "selecting.h"

namespace lisp::commands {
namespace {

class Mirror : public SelectingCommand {
 public:
  Ask ask() const override {
    if (selecting()) return selectAsk();
    if (m_points.empty()) return Ask{"Specify first point of mirror line", kPoint, {}};
    if (m_points.size() == 1) return Ask{"Specify second point of mirror line", kPoint, {}};
    return Ask{"Erase source objects? [Yes/No] <No>", kEnter, {"Yes", "No"}};
  }

  Outcome take(const Input& input) override {
    if (selecting()) return select(input);
    if (m_points.size() < 2) {
      if (m_points.size() == 1 && distanceTo(m_points[0], input.point) == 0)
        return refuse("Mirror line is of zero length.");
      m_points.push_back(input.point);
      return Outcome::More;
    }
    bool erase = input.kind == Input::Option && input.text == "Yes";
    transformSelection(Transform::mirrored(m_points[0], m_points[1]), !erase);
    return Outcome::Done;
  }

 private:
  std::vector<Point> m_points;
};

}  // namespace

std::unique_ptr<Command> makeMirror() { return std::make_unique<Mirror>(); }

}  // namespace lisp::commands
