// The Groups collection and its groups: the drawing's group dictionary,
// the one the module's functions walk, edited as the host edits it.
#include <algorithm>

#include "classes.h"
#include "console/text.h"
#include "fields.h"

namespace lisp::objects {
namespace {

Value groupNamed(const VlaObject&, const std::string& name) {
  zqsim::GroupInfo info;
  return zqsim::groupInfo(toWide(name), info) ? makeObject(kGroupClass, info.id) : nullptr;
}

std::size_t groupCount(const VlaObject&) { return zqsim::groups().size(); }
Value groupItem(const VlaObject&, std::size_t index) { return makeObject(kGroupClass, zqsim::groups()[index].id); }

const Collection kGroupItems = {groupCount, groupItem, groupNamed};

// "*" asks for an anonymous group, named *A<n> by the drawing.
Value addGroup(const VlaObject&, const std::vector<Value>& a) {
  const std::string& name = textOf(a[0]);
  if (name.empty()) automationError("Invalid input");
  AcDbObjectId made = zqsim::addGroup(toWide(name), {}, name == "*");
  if (made.isNull()) statusError(Acad::eDuplicateKey);
  return makeObject(kGroupClass, made);
}

const Property kGroupsProperties[] = {
    {"Count", Kind::Integer, collectionCount, nullptr},
    {"Application", Kind::Object, applicationOf, nullptr},
    {"Document", Kind::Object, documentOf, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};
const Method kGroupsMethods[] = {
    {"Item", Kind::Object, {Kind::Any}, 1, collectionItem},
    {"Add", Kind::Object, {Kind::String}, 1, addGroup},
    {nullptr, Kind::None, {}, 0, nullptr},
};

zqsim::GroupInfo liveGroup(const VlaObject& group) {
  zqsim::GroupInfo info;
  if (!zqsim::groupInfo(group.id, info)) automationError("Object was erased");
  return info;
}

// The members still in the drawing, in the group's order.
std::vector<AcDbObjectId> liveMembers(const VlaObject& group) {
  std::vector<AcDbObjectId> live;
  zqsim::EntityInfo info;
  for (AcDbObjectId member : liveGroup(group).members)
    if (zqsim::entityInfo(member, info) && !info.erased) live.push_back(member);
  return live;
}

std::size_t memberCount(const VlaObject& group) { return liveMembers(group).size(); }
Value memberItem(const VlaObject& group, std::size_t index) { return objectOf(liveMembers(group)[index]); }

const Collection kMemberItems = {memberCount, memberItem, nullptr};

Value groupName(const VlaObject& group) { return makeString(toUtf8(liveGroup(group).name)); }

// A new name the dictionary does not hold yet (in any case), "*" names excepted.
void rename(const VlaObject& group, const Value& name) {
  liveGroup(group);
  const std::string& text = textOf(name);
  if (text.empty() || text[0] == '*') automationError("Invalid input");
  if (!zqsim::renameGroup(group.id, toWide(text))) statusError(Acad::eDuplicateKey);
}

// The entities of the array; the whole call refused, with nothing changed,
// when one of them cannot go in (or out).
std::vector<AcDbObjectId> entitiesOf(const Value& objects) {
  std::vector<AcDbObjectId> ids;
  for (const Value& item : listItems(objects)) {
    const VlaObject& object = as<VlaObject>(item);
    zqsim::EntityInfo info;
    if (!zqsim::entityInfo(object.id, info)) statusError(Acad::eNotAnEntity);
    if (info.erased) statusError(Acad::eWasErased);
    ids.push_back(object.id);
  }
  return ids;
}

Value appendItems(const VlaObject& group, const std::vector<Value>& a) {
  std::vector<AcDbObjectId> members = liveGroup(group).members;
  std::vector<AcDbObjectId> adding = entitiesOf(a[0]);
  for (std::size_t i = 0; i < adding.size(); ++i)
    if (std::count(members.begin(), members.end(), adding[i]) != 0 ||
        std::count(adding.begin(), adding.begin() + i, adding[i]) != 0)
      statusError(Acad::eAlreadyInGroup);
  for (AcDbObjectId id : adding) zqsim::addToGroup(group.id, id);
  return nullptr;
}

Value removeItems(const VlaObject& group, const std::vector<Value>& a) {
  std::vector<AcDbObjectId> members = liveGroup(group).members;
  std::vector<AcDbObjectId> removing = entitiesOf(a[0]);
  for (std::size_t i = 0; i < removing.size(); ++i)
    if (std::count(members.begin(), members.end(), removing[i]) == 0 ||
        std::count(removing.begin(), removing.begin() + i, removing[i]) != 0)
      statusError(Acad::eNotInGroup);
  for (AcDbObjectId id : removing) zqsim::removeFromGroup(group.id, id);
  return nullptr;
}

Value deleteGroup(const VlaObject& group, const std::vector<Value>&) {
  liveGroup(group);
  zqsim::eraseGroup(group.id);
  return nullptr;
}

// The console draws nothing: highlighting is accepted.
Value highlight(const VlaObject& group, const std::vector<Value>&) {
  liveGroup(group);
  return nullptr;
}

const Property kGroupProperties[] = {
    {"Name", Kind::String, groupName, rename},
    {"Count", Kind::Integer, collectionCount, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};
const Method kGroupMethods[] = {
    {"Item", Kind::Object, {Kind::Any}, 1, collectionItem},
    {"AppendItems", Kind::None, {Kind::Objects}, 1, appendItems},
    {"RemoveItems", Kind::None, {Kind::Objects}, 1, removeItems},
    {"Delete", Kind::None, {}, 0, deleteGroup},
    {"Highlight", Kind::None, {Kind::Boolean}, 1, highlight},
    {nullptr, Kind::None, {}, 0, nullptr},
};

}  // namespace

const ObjectClass kGroupsClass = {"IAcadGroups", "AutoCAD Groups Interface",     "AcDbDictionary", nullptr,
                                  kGroupsProperties, kGroupsMethods,   &kGroupItems};
const ObjectClass kGroupClass = {"IAcadGroup", "AutoCAD Group Interface",     "AcDbGroup",   &kObjectClass,
                                 kGroupProperties, kGroupMethods, &kMemberItems};

}  // namespace lisp::objects
