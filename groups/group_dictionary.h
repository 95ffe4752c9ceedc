// The working drawing's group dictionary: the walk over its groups with the
// walk's four messages, lookup of a group by name, and the purge of empty
// groups.
#pragma once

#include "../host/acdb.h"

Acad::ErrorStatus openGroupDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);

// The group's id under `name`; `id` stays as it came when the name is absent.
// Answers the open's status when the dictionary cannot be opened, else eOk.
Acad::ErrorStatus lookupGroupId(const ACHAR* name, AcDbObjectId& id);

// Erases every group that holds no entities.
void purgeEmptyGroups();

enum class WalkEnd { Completed, NoDictionary, NoIterator };

extern const ACHAR kNoDictionaryMessage[];
extern const ACHAR kNoIteratorMessage[];
extern const ACHAR kUnreadableEntryMessage[];
extern const ACHAR kNotAGroupMessage[];

// Visits every group of the dictionary, open for read, with its entry:
// step(AcDbGroup& group, const AcDbDictionaryIterator& entry). The step may
// upgrade the group to write; the walk closes it after the step. A bad
// entry is reported and passed over; only a dictionary or iterator that
// cannot be had ends the walk early, after its message.
template <class Step>
WalkEnd walkGroupDictionary(Step&& step) {
  AcDbDictionary* dictionary = nullptr;
  if (openGroupDictionary(dictionary, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(kNoDictionaryMessage);
    return WalkEnd::NoDictionary;
  }
  AcDbDictionaryIterator* entry = dictionary->newIterator();
  if (entry == nullptr) {
    dictionary->close();
    acutPrintf(kNoIteratorMessage);
    return WalkEnd::NoIterator;
  }
  for (; !entry->done(); entry->next()) {
    AcDbObject* object = nullptr;
    if (entry->getObject(object, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(kUnreadableEntryMessage);
      continue;
    }
    if (!object->isKindOf(AcDbGroup::desc())) {
      acutPrintf(kNotAGroupMessage);
      object->close();
      continue;
    }
    step(*static_cast<AcDbGroup*>(object), *entry);
    object->close();
  }
  delete entry;
  dictionary->close();
  return WalkEnd::Completed;
}
