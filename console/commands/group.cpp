// GROUP (-GROUP) and UNGROUP: the drawing's groups, through the host's own
// group edits. Names are kept in upper case, as the host keeps them.
//   Enter a group option [?/Add/Remove/Explode/REName/Selectable/Description/Create] <Create>:
//   Create: Enter a group name or [?]: ("*" an unnamed group)  Enter a group description:
//           Select objects:
//   Add, Remove: Enter a group name or [?]:  Select objects: (Remove objects:)
//   Explode: the group goes, its entities stay.  REName: old name, then new.
//   Selectable: This group is selectable (unselectable). Change it? [Yes/No] <Yes>:
//   Description: Enter a group name:  Enter a group description:
// UNGROUP: Select group or [Name]:  every group of the selection is exploded.
#include <algorithm>

#include "../../common/wildcard.h"
#include "../answers.h"
#include "../text.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

enum class Action { List, Add, Remove, Explode, Rename, Selectable, Description, Create };

struct GroupOption {
  const char* name;
  Action action;
};

const GroupOption kOptions[] = {
    {"?", Action::List},
    {"Add", Action::Add},
    {"Remove", Action::Remove},
    {"Explode", Action::Explode},
    {"REName", Action::Rename},
    {"Selectable", Action::Selectable},
    {"Description", Action::Description},
    {"Create", Action::Create},
};

std::string upperName(const std::string& name) { return upperAscii(trimmed(name)); }

// A name the dictionary may hold: not empty, none of the characters no name has.
bool validName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name.find_first_of("<>/\\\":;?*|,=`") == std::string::npos;
}

bool findGroup(const std::string& name, zqsim::GroupInfo& info) {
  return zqsim::groupInfo(toWide(upperName(name)), info);
}

void explodeGroup(const zqsim::GroupInfo& info) {
  zqsim::eraseGroup(info.id);
  say("Group \"" + toUtf8(info.name) + "\" has been exploded.");
}

class Group : public Command {
 public:
  Ask ask() const override {
    if (!m_chosen)
      return Ask{"Enter a group option\n[?/Add/Remove/Explode/REName/Selectable/Description/Create] <Create>", kEnter,
                 optionNames()};
    switch (m_stage) {
      case Stage::Name:
        if (m_action == Action::List) return Ask{"Enter group name(s) to list <*>", kText | kEnter, {}};
        if (m_action == Action::Rename) return Ask{"Enter a group name to rename or [?]", kText, {}};
        return Ask{"Enter a group name or [?]", kText, {}};
      case Stage::NewName: return Ask{"Enter a new name for group or [?]", kText, {}};
      case Stage::Description: return Ask{"Enter a group description", kText | kEnter, {}};
      case Stage::Objects:
        if (m_action == Action::Add) return Ask{"Select objects to add to group...\nSelect objects", kObjects, {}};
        if (m_action == Action::Remove)
          return Ask{"Select objects to remove from group...\nRemove objects", kObjects, {}};
        return Ask{"Select objects for grouping\nSelect objects", kObjects, {}};
      case Stage::Selectable:
        return Ask{std::string("This group is ") + (m_group.selectable ? "selectable" : "unselectable") +
                       ". Change it? [Yes/No] <Yes>",
                   kEnter,
                   {"Yes", "No"}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    if (!m_chosen) {
      m_chosen = true;
      m_action = Action::Create;
      for (const GroupOption& option : kOptions)
        if (input.kind == Input::Option && input.text == option.name) m_action = option.action;
      return Outcome::More;
    }
    switch (m_stage) {
      case Stage::Name: return named(input.kind == Input::Enter ? std::string("*") : input.text);
      case Stage::NewName: {
        std::string name = upperName(input.text);
        if (!validName(name)) return refuse("Invalid group name.");
        if (findGroup(name, m_group)) return refuse("Group \"" + name + "\" already exists.");
        zqsim::groupInfo(m_id, m_group);
        zqsim::renameGroup(m_id, toWide(name));
        return Outcome::Done;
      }
      case Stage::Description:
        m_description = input.kind == Input::Enter ? std::string() : input.text;
        if (m_action == Action::Description) {
          zqsim::setGroupDescription(m_id, toWide(m_description));
          return Outcome::Done;
        }
        m_stage = Stage::Objects;
        return Outcome::More;
      case Stage::Objects: return objects(input.objects);
      case Stage::Selectable:
        if (!(input.kind == Input::Option && input.text == "No")) zqsim::setGroupSelectable(m_id, !m_group.selectable);
        return Outcome::Done;
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Name, NewName, Description, Objects, Selectable };

  static std::vector<std::string> optionNames() {
    std::vector<std::string> names;
    for (const GroupOption& option : kOptions) names.push_back(option.name);
    return names;
  }

  Outcome named(const std::string& given) {
    std::string name = upperName(given);
    if (m_action == Action::List) {
      list(name.empty() ? "*" : name);
      return Outcome::Done;
    }
    if (name == "?") {
      list("*");
      return Outcome::More;
    }
    if (m_action == Action::Create) {
      m_anonymous = name == "*";
      if (!m_anonymous && !validName(name)) return refuse("Invalid group name.");
      if (!m_anonymous && findGroup(name, m_group)) return refuse("Group \"" + name + "\" already exists.");
      m_name = name;
      m_stage = Stage::Description;
      return Outcome::More;
    }
    if (!findGroup(name, m_group)) return refuse("Invalid group name.");
    m_id = m_group.id;
    switch (m_action) {
      case Action::Explode: explodeGroup(m_group); return Outcome::Done;
      case Action::Rename: m_stage = Stage::NewName; return Outcome::More;
      case Action::Description: m_stage = Stage::Description; return Outcome::More;
      case Action::Selectable: m_stage = Stage::Selectable; return Outcome::More;
      default: m_stage = Stage::Objects; return Outcome::More;
    }
  }

  Outcome objects(const std::vector<AcDbObjectId>& picked) {
    if (m_action == Action::Create) {
      AcDbObjectId made = zqsim::addGroup(toWide(m_anonymous ? "*" : m_name), picked, m_anonymous);
      if (!made.isNull()) zqsim::setGroupDescription(made, toWide(m_description));
      return Outcome::Done;
    }
    for (AcDbObjectId id : picked) (m_action == Action::Add ? zqsim::addToGroup : zqsim::removeFromGroup)(m_id, id);
    return Outcome::Done;
  }

  static void list(const std::string& patterns) {
    say("Defined groups.");
    for (const zqsim::GroupInfo& group : zqsim::groups()) {
      if (group.anonymous || !wildcard::matches(group.name, toWide(patterns), true)) continue;
      say("  " + toUtf8(group.name) + (group.description.empty() ? "" : "  " + toUtf8(group.description)) +
          (group.selectable ? "" : "  (unselectable)"));
    }
  }

  bool m_chosen = false;
  Action m_action = Action::Create;
  Stage m_stage = Stage::Name;
  std::string m_name, m_description;
  bool m_anonymous = false;
  zqsim::GroupInfo m_group;
  AcDbObjectId m_id;
};

class Ungroup : public Command {
 public:
  Ask ask() const override {
    return m_byName ? Ask{"Enter a group name or [?]", kText, {}} : Ask{"Select group or [Name]", kObjects, {"Name"}};
  }

  Outcome take(const Input& input) override {
    if (input.kind == Input::Option) {
      m_byName = true;
      return Outcome::More;
    }
    if (m_byName) {
      zqsim::GroupInfo info;
      if (!findGroup(input.text, info)) return refuse("Invalid group name.");
      explodeGroup(info);
      return Outcome::Done;
    }
    for (const zqsim::GroupInfo& group : zqsim::groups())
      if (std::any_of(group.members.begin(), group.members.end(), [&](AcDbObjectId member) {
            return std::find(input.objects.begin(), input.objects.end(), member) != input.objects.end();
          }))
        explodeGroup(group);
    return Outcome::Done;
  }

 private:
  bool m_byName = false;
};

}  // namespace

std::unique_ptr<Command> makeGroup() { return std::make_unique<Group>(); }
std::unique_ptr<Command> makeUngroup() { return std::make_unique<Ungroup>(); }

}  // namespace lisp::commands
