// Groups as a script without the module edits them: entmakex of a GROUP,
// entmod of its members, description and flags, entdel, and the group
// dictionary's dictadd, dictremove and dictrename. They change the same
// state the module's AcDbGroup calls change, so that both see one drawing.
#include "database.h"

namespace zqsim {
namespace {

AcDbImpObject* groupObject(AcDbObjectId id) {
  AcDbImpObject* object = findObject(id);
  return object != nullptr && object->kind == ObjectKind::Group ? object : nullptr;
}

bool isGroupDictionary(AcDbObjectId id) { return findObject(id) == db().groupDictionary; }

// A GROUP's data read into a group's state: codes a group does not hold,
// a value of the wrong kind or a member that is no live entity refuse it.
// `members` tells whether the data lists members (340) or, being a whole
// entget list (its subclass marker given), lists that it has none.
bool readGroupData(const std::vector<DataGroup>& data, GroupState& state, bool& members) {
  members = false;
  std::vector<AcDbObjectId> listed;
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
        listed.push_back(member);
        members = true;
        break;
      }
      default: return false;
    }
  }
  if (!members) return true;
  state.members.clear();
  state.memberSet.clear();
  for (AcDbObjectId member : listed)
    if (state.memberSet.insert(member.asOldId()).second) state.members.push_back(member);
  return true;
}

}  // namespace

ZQ_HOST_API bool isGroup(AcDbObjectId id) { return groupObject(id) != nullptr; }

ZQ_HOST_API AcDbObjectId makeGroup(const std::vector<DataGroup>& data) {
  GroupState state;
  bool members = false;
  if (data.empty() || data[0].code != 0 || !readGroupData(data, state, members)) return AcDbObjectId();
  AcDbImpObject* group = addObject(ObjectKind::Group);
  *group->group = std::move(state);
  return group->id;
}

ZQ_HOST_API bool modifyGroup(const std::vector<DataGroup>& data) {
  auto name = std::find_if(data.begin(), data.end(), [](const DataGroup& g) { return g.code == -1; });
  AcDbImpObject* group =
      name != data.end() && name->value.kind == Value::Ename ? groupObject(decodeName(name->value.name)) : nullptr;
  if (group == nullptr || group->erased) return false;
  GroupState state = *group->group;
  bool members = false;
  if (!readGroupData(data, state, members)) return false;
  *group->group = std::move(state);
  noteGroupsChanged();
  return true;
}

// An erased group leaves the dictionary; restored, it comes back under
// its key unless another entry took it meanwhile.
ZQ_HOST_API bool eraseGroup(AcDbObjectId id) {
  AcDbImpObject* group = groupObject(id);
  if (group == nullptr || group->erased) return false;
  auto& keys = db().groupKeys;
  auto found = keys.find(keyOf(group));
  if (found != keys.end() && found->second == group->id.asOldId()) eraseGroupKey(found);
  group->erased = true;
  noteGroupsChanged();
  return true;
}

ZQ_HOST_API bool restoreGroup(AcDbObjectId id) {
  AcDbImpObject* group = groupObject(id);
  if (group == nullptr || !group->erased) return false;
  const std::wstring& key = keyOf(group);
  if (!key.empty()) {
    if (db().groupKeys.count(key) != 0) return false;
    db().groupKeys[key] = group->id.asOldId();
  }
  group->erased = false;
  noteGroupsChanged();
  return true;
}

// Only the group dictionary takes entries, and only groups in no
// dictionary yet.
ZQ_HOST_API bool addDictionaryEntry(AcDbObjectId dictionary, const std::wstring& key, AcDbObjectId object) {
  AcDbImpObject* group = groupObject(object);
  if (!isGroupDictionary(dictionary) || group == nullptr || group->erased || !keyOf(group).empty()) return false;
  if (key == L"*" || addKey(group, key) != Acad::eOk) return false;
  noteGroupsChanged();
  return true;
}

ZQ_HOST_API AcDbObjectId removeDictionaryEntry(AcDbObjectId dictionary, const std::wstring& key) {
  if (!isGroupDictionary(dictionary)) return AcDbObjectId();
  auto found = db().groupKeys.find(key);
  if (found == db().groupKeys.end()) return AcDbObjectId();
  AcDbObjectId removed = AcDbObjectId().setFromOldId(found->second);
  db().entryKeys.erase(found->second);
  eraseGroupKey(found);
  noteGroupsChanged();
  return removed;
}

ZQ_HOST_API bool renameDictionaryEntry(AcDbObjectId dictionary, const std::wstring& from, const std::wstring& to) {
  if (!isGroupDictionary(dictionary) || to.empty() || to == L"*") return false;
  auto& keys = db().groupKeys;
  auto found = keys.find(from);
  if (found == keys.end() || keys.count(to) != 0) return false;
  Adesk::IntDbId entry = found->second;
  eraseGroupKey(found);
  keys[to] = entry;
  db().entryKeys[entry] = to;
  noteAnonymousKey(db(), to);
  noteGroupsChanged();
  return true;
}

}  // namespace zqsim
