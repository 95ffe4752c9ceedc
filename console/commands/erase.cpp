// ERASE: the objects selected go.
//   Select objects:  ("" ends the selection and the command)
#include "drawing.h"

namespace lisp::commands {
namespace {

class Erase : public Command {
 public:
  Ask ask() const override { return Ask{"Select objects", kObjects, {}}; }
  Outcome take(const Input& input) override {
    for (AcDbObjectId id : input.objects) eraseEntity(id);
    return Outcome::Done;
  }
};

}  // namespace

std::unique_ptr<Command> makeErase() { return std::make_unique<Erase>(); }

}  // namespace lisp::commands
