// BLOCK (-BLOCK): a block definition of the selection, which leaves the drawing.
//   Enter block name or [?]:  Specify insertion base point:  Select objects:
// A name the drawing defines already is refused: the console does not
// redefine blocks.
#include "../answers.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

class Block : public SelectingCommand {
 public:
  Ask ask() const override {
    if (m_name.empty()) return Ask{"Enter block name or [?]", kText, {}};
    if (!m_based) return Ask{"Specify insertion base point", kPoint, {}};
    return selectAsk();
  }

  Outcome take(const Input& input) override {
    if (m_name.empty()) {
      std::string name = trimmed(input.text);
      if (name.empty() || name.find_first_of("<>/\\\":;?*|,=`") != std::string::npos)
        return refuse("Invalid block name.");
      if (!recordNamed(L"BLOCK", name).empty()) return refuse("Block \"" + name + "\" already exists.");
      m_name = name;
      return Outcome::More;
    }
    if (!m_based) {
      m_base = input.point;
      m_based = true;
      return Outcome::More;
    }
    if (input.objects.empty()) return refuse("Nothing selected.");
    if (!defineBlock(m_name, m_base, input.objects)) return refuse("The block could not be made of these objects.");
    for (AcDbObjectId id : input.objects) eraseEntity(id);
    return Outcome::Done;
  }

 private:
  std::string m_name;
  bool m_based = false;
  Point m_base;
};

}  // namespace

std::unique_ptr<Command> makeBlock() { return std::make_unique<Block>(); }

}  // namespace lisp::commands
