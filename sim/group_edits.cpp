// The host's own edits of its groups, as its GROUP command makes them and
// as scripts make them without the module (entmakex of a GROUP, entmod,
// entdel, dictadd, dictremove, dictrename): straight on the group's
// state, with the rules AcDbGroup and the group dictionary keep for a
// module, so that the module and scripts see one drawing.
#include <algorithm>

#include "database.h"

namespace zqsim {

namespace {

// A live group of the dictionary; null for anything else.
AcDbImpObject* liveGroup(AcDbObjectId id) {
  AcDbImpObject* object = findObject(id);
  if (object == nullptr || object->kind != ObjectKind::Group || object->erased || keyOf(object).empty()) return nullptr;
  return object;
}

}  // namespace

ZQ_HOST_API bool addToGroup(AcDbObjectId group, AcDbObjectId entity) {
  AcDbImpObject* object = liveGroup(group);
  if (object == nullptr || liveEntity(entity) == nullptr) return false;
  noteChange(object);
  return object->group->add(entity.asOldId());
}

ZQ_HOST_API bool removeFromGroup(AcDbObjectId group, AcDbObjectId entity) {
  AcDbImpObject* object = liveGroup(group);
  if (object == nullptr) return false;
  noteChange(object);
  return object->group->remove(entity.asOldId());
}

ZQ_HOST_API bool renameGroup(AcDbObjectId group, const std::wstring& name) {
  AcDbImpObject* object = liveGroup(group);
  AcDbImpDatabase& d = db();
  if (object == nullptr || name.empty() || d.groupKeys.count(name) != 0) return false;
  invalidateIterators();
  eraseGroupKey(d.groupKeys.find(keyOf(object)));
  return addKey(object, name) == Acad::eOk;
}

ZQ_HOST_API bool setGroupSelectable(AcDbObjectId group, bool selectable) {
  AcDbImpObject* object = liveGroup(group);
  if (object == nullptr) return false;
  noteChange(object);
  object->group->selectable = selectable;
  return true;
}

ZQ_HOST_API bool setGroupDescription(AcDbObjectId group, const std::wstring& description) {
  AcDbImpObject* object = liveGroup(group);
  if (object == nullptr) return false;
  noteChange(object);
  object->group->description = description;
  return true;
}

ZQ_HOST_API bool eraseGroup(AcDbObjectId group) {
  AcDbImpObject* object = liveGroup(group);
  if (object == nullptr) return false;
  eraseGroupKey(db().groupKeys.find(keyOf(object)));
  noteChange(object);
  object->erased = true;
  return true;
}

// ---- Groups as scripts edit them ----

namespace {

AcDbImpObject* groupObject(AcDbObjectId id) {
  AcDbImpObject* object = findObject(id);
  return object != nullptr && object->kind == ObjectKind::Group ? object : nullptr;
}

bool isGroupDictionary(AcDbObjectId id) { return findObject(id) == db().dictionary(); }

// A GROUP's data read into a group's state: codes a group does not hold,
// a value of the wrong kind or a member that is no live entity refuse it.
// The members change when the data lists some (340) or, being a whole
// entget list (its subclass marker given), lists that it has none.
bool readGroupData(const std::vector<DataGroup>& data, GroupState& state) {
  bool members = false;
  std::vector<Adesk::IntDbId> listed;
  for (const DataGroup& group : data) {
    const Value& v = group.value;
    switch (group.code) {
      case -1:
      case 5:
      case 102:
      case 330: break;  // its name, handle and owner are the host's
      case 0:
        if (v.kind != Value::Str || v.text != L"GROUP") return false;
        break;
      case 100:
        if (v.kind != Value::Str) return false;
        if (v.text == L"AcDbGroup") members = true;
        break;
      case 300:
        if (v.kind != Value::Str) return false;
        state.description = v.text;
        break;
      case 70:
      case 71:
        if (v.kind != Value::Int) return false;
        (group.code == 70 ? state.anonymous : state.selectable) = v.integer != 0;
        break;
      case 340: {
        AcDbObjectId member = v.kind == Value::Ename ? decodeName(v.name) : AcDbObjectId();
        if (liveEntity(member) == nullptr) return false;
        listed.push_back(member.asOldId());
        members = true;
        break;
      }
      default: return false;
    }
  }
  if (!members) return true;
  state.members.clear();
  state.index.reset();
  for (Adesk::IntDbId member : listed) state.add(member);
  return true;
}

}  // namespace

ZQ_HOST_API bool isGroup(AcDbObjectId id) { return groupObject(id) != nullptr; }

ZQ_HOST_API AcDbObjectId makeGroup(const std::vector<DataGroup>& data) {
  GroupState state;
  if (data.empty() || data[0].code != 0 || !readGroupData(data, state)) return AcDbObjectId();
  AcDbImpObject* group = addObject(ObjectKind::Group);
  *group->group = std::move(state);
  return group->id();
}

ZQ_HOST_API bool modifyGroup(const std::vector<DataGroup>& data) {
  auto name = std::find_if(data.begin(), data.end(), [](const DataGroup& g) { return g.code == -1; });
  AcDbImpObject* group =
      name != data.end() && name->value.kind == Value::Ename ? groupObject(decodeName(name->value.name)) : nullptr;
  if (group == nullptr || group->erased) return false;
  GroupState state = *group->group;
  if (!readGroupData(data, state)) return false;
  noteChange(group);
  *group->group = std::move(state);
  return true;
}

// A group in no dictionary (made by entmakex, or taken out by
// dictremove) is erased as well as one in it.
ZQ_HOST_API bool eraseAnyGroup(AcDbObjectId id) {
  AcDbImpObject* group = groupObject(id);
  if (group == nullptr || group->erased) return false;
  if (!keyOf(group).empty() && db().groupKeys.count(keyOf(group)) != 0) return eraseGroup(id);
  noteChange(group);
  group->erased = true;
  return true;
}

ZQ_HOST_API bool restoreGroup(AcDbObjectId id) {
  AcDbImpObject* group = groupObject(id);
  if (group == nullptr || !group->erased) return false;
  const std::wstring& key = keyOf(group);
  if (!key.empty() && db().groupKeys.count(key) != 0) return false;
  noteChange(group);
  if (!key.empty()) db().groupKeys[key] = group->handle;
  group->erased = false;
  return true;
}

// Only groups in no dictionary yet are added.
ZQ_HOST_API bool addDictionaryEntry(AcDbObjectId dictionary, const std::wstring& key, AcDbObjectId object) {
  AcDbImpObject* group = groupObject(object);
  if (!isGroupDictionary(dictionary) || group == nullptr || group->erased || !keyOf(group).empty()) return false;
  return key != L"*" && addKey(group, key) == Acad::eOk;
}

// The entry's object stays in the drawing, in no dictionary.
ZQ_HOST_API AcDbObjectId removeDictionaryEntry(AcDbObjectId dictionary, const std::wstring& key) {
  if (!isGroupDictionary(dictionary)) return AcDbObjectId();
  auto found = db().groupKeys.find(key);
  if (found == db().groupKeys.end()) return AcDbObjectId();
  AcDbObjectId removed = idOf(found->second);
  db().entryKeys.erase(found->second);
  eraseGroupKey(found);
  return removed;
}

ZQ_HOST_API bool renameDictionaryEntry(AcDbObjectId dictionary, const std::wstring& from, const std::wstring& to) {
  auto found = db().groupKeys.find(from);
  if (!isGroupDictionary(dictionary) || found == db().groupKeys.end() || to == L"*") return false;
  return renameGroup(idOf(found->second), to);
}

}  // namespace zqsim
