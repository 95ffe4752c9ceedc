// PURGE (-PURGE): groups left with no entity in the drawing are removed;
// the console keeps every other kind of record (nothing tells it what is
// unused), so for those there is nothing to purge.
//   Enter type of unused objects to purge [Blocks/Dimstyles/Groups/LAyers/LTypes/textSTyles/Regapps/All]:
//   Enter name(s) to purge <*>:  Verify each name to be purged? [Yes/No] <Yes>:
#include <algorithm>

#include "../../common/wildcard.h"
#include "../text.h"
#include "drawing.h"

namespace lisp::commands {
namespace {

bool live(AcDbObjectId id) {
  zqsim::EntityInfo info;
  return zqsim::entityInfo(id, info) && !info.erased;
}

class Purge : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case 0:
        return Ask{
            "Enter type of unused objects to purge [Blocks/Dimstyles/Groups/LAyers/LTypes/textSTyles/Regapps/All]",
            0,
            {"Blocks", "Dimstyles", "Groups", "LAyers", "LTypes", "textSTyles", "Regapps", "All"}};
      case 1: return Ask{"Enter name(s) to purge <*>", kText | kEnter, {}};
      default: return Ask{"Verify each name to be purged? [Yes/No] <Yes>", kEnter, {"Yes", "No"}};
    }
  }

  Outcome take(const Input& input) override {
    if (m_stage == 0) m_type = input.text;
    if (m_stage == 1) m_names = input.kind == Input::Enter ? "*" : input.text;
    if (++m_stage < 3) return Outcome::More;
    int purged = 0;
    if (m_type == "Groups" || m_type == "All")
      for (const zqsim::GroupInfo& group : zqsim::groups())
        if (std::none_of(group.members.begin(), group.members.end(), live) &&
            wildcard::matches(group.name, toWide(m_names), true) && zqsim::eraseGroup(group.id))
          ++purged;
    say(purged == 0 ? "No unreferenced objects found." : std::to_string(purged) + " groups deleted.");
    return Outcome::Done;
  }

 private:
  int m_stage = 0;
  std::string m_type, m_names;
};

}  // namespace

std::unique_ptr<Command> makePurge() { return std::make_unique<Purge>(); }

}  // namespace lisp::commands
