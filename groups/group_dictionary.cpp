#include "group_dictionary.h"

Acad::ErrorStatus openGroupDictionary(OpenObject<AcDbDictionary>& dictionary, AcDb::OpenMode mode) {
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  AcDbDatabase* database = services != nullptr ? services->workingDatabase() : nullptr;
  if (database == nullptr) return Acad::eNoDatabase;
  AcDbDictionary* opened = nullptr;
  const Acad::ErrorStatus status = database->getGroupDictionary(opened, mode);
  dictionary.adopt(opened);
  return status;
}

Acad::ErrorStatus lookupGroupId(const ACHAR* name, AcDbObjectId& id) {
  OpenObject<AcDbDictionary> dictionary;
  const Acad::ErrorStatus status = openGroupDictionary(dictionary, AcDb::kForRead);
  if (status != Acad::eOk) return status;
  dictionary->getAt(name, id);
  return Acad::eOk;
}

// Only each empty group is upgraded to write; the dictionary stays open for
// read. An erase is not undone: a group whose count says it is empty is
// erased only when its members and a second count say so too, so that two
// reads the host failed to give cost no group its entities.
void purgeEmptyGroups() {
  walkGroupDictionary([](AcDbGroup& group, const AcDbDictionaryIterator&) {
    if (group.numEntities() != 0) return;
    group.upgradeOpen();
    AcDbObjectIdArray members;
    if (group.allEntityIds(members) != 0 || !members.isEmpty() || group.numEntities() != 0) return;
    group.erase(true);
  });
}
