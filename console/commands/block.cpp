// BLOCK (-BLOCK): a block definition of the selection, which leaves the drawing.
//   Enter block name or [?]:
//   Block "X" already exists. Redefine it? [Yes/No] <N>:  (No: the name is asked again)
//   Specify insertion base point:  Select objects:
// A redefinition takes the block's place, so that its references show the
// new one; the console redefines only blocks made since the drawing was
// opened.
#include "../answers.h"
#include "../text.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

class Block : public SelectingCommand {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::Name: return Ask{"Enter block name or [?]", kText, {}};
      case Stage::Redefine:
        return Ask{"Block \"" + m_name + "\" already exists. Redefine it? [Yes/No] <N>", kEnter, {"Yes", "No"}};
      case Stage::Base: return Ask{"Specify insertion base point", kPoint, {}};
      case Stage::Objects: return selectAsk();
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::Name: {
        std::string name = trimmed(input.text);
        if (name.empty() || name.find_first_of("<>/\\\":;?*|,=`") != std::string::npos)
          return refuse("Invalid block name.");
        std::string existing = recordNamed(L"BLOCK", name);
        m_name = existing.empty() ? name : existing;
        m_stage = existing.empty() ? Stage::Base : Stage::Redefine;
        return Outcome::More;
      }
      case Stage::Redefine:
        m_redefining = input.text == "Yes";
        m_stage = m_redefining ? Stage::Base : Stage::Name;
        return Outcome::More;
      case Stage::Base:
        m_base = input.point;
        m_stage = Stage::Objects;
        return Outcome::More;
      case Stage::Objects: return define(input.objects);
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Name, Redefine, Base, Objects };

  Outcome define(const std::vector<AcDbObjectId>& objects) {
    if (objects.empty()) return refuse("Nothing selected.");
    if (m_redefining) {
      std::vector<Data> entities;
      for (AcDbObjectId id : objects) entities.push_back(copyData(id));
      if (!zqsim::redefineBlock(toWide(m_name), pointValue(m_base), entities))
        return refuse("Block \"" + m_name + "\" cannot be redefined here.");
      say("Block " + m_name + " redefined");
    } else if (!defineBlock(m_name, m_base, objects)) {
      return refuse("The block could not be made of these objects.");
    }
    for (AcDbObjectId id : objects) eraseEntity(id);
    return Outcome::Done;
  }

  Stage m_stage = Stage::Name;
  std::string m_name;
  bool m_redefining = false;
  Point m_base;
};

}  // namespace

std::unique_ptr<Command> makeBlock() { return std::make_unique<Block>(); }

}  // namespace lisp::commands
