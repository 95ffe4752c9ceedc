// The host's own edits of its groups, as its GROUP command makes them:
// straight on the group's state, with the rules AcDbGroup and the group
// dictionary keep for a module.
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
  if (!object->group->memberSet.insert(entity.asOldId()).second) return false;
  object->group->members.push_back(entity.asOldId());
  return true;
}

ZQ_HOST_API bool removeFromGroup(AcDbObjectId group, AcDbObjectId entity) {
  AcDbImpObject* object = liveGroup(group);
  if (object == nullptr) return false;
  noteChange(object);
  if (object->group->memberSet.erase(entity.asOldId()) == 0) return false;
  auto& members = object->group->members;
  for (auto it = members.begin(); it != members.end(); ++it)
    if (*it == entity.asOldId()) {
      members.erase(it);
      break;
    }
  return true;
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

}  // namespace zqsim
