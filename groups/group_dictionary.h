// The working drawing's group dictionary: the walk over its groups with the
// walk's four messages, lookup of a group by name, and the purge of empty
// groups.
#pragma once

#include <memory>

#include "../host/acdb.h"
#include "open_object.h"
#include "walk_messages.h"

// Opens the working database's group dictionary into `dictionary`, which
// then closes it; eNoDatabase when the host has no working database. Should
// the host hand a dictionary back on failure, the guard closes that too.
Acad::ErrorStatus openGroupDictionary(OpenObject<AcDbDictionary>& dictionary, AcDb::OpenMode mode);

// The group's id under `name`; `id` stays as it came when the name is absent.
// Answers the open's status when the dictionary cannot be opened, else eOk.
Acad::ErrorStatus lookupGroupId(const ACHAR* name, AcDbObjectId& id);

// Erases every group that holds no entities.
void purgeEmptyGroups();

enum class WalkEnd { Completed, NoDictionary, NoIterator };

// Visits every group of the dictionary, open for read, with its entry:
// step(AcDbGroup& group, const AcDbDictionaryIterator& entry). The step may
// upgrade the group to write; the walk closes it after the step. A bad
// entry is reported and passed over; only a dictionary or iterator that
// cannot be had ends the walk early, after its message. Whatever the step
// throws leaves with the group closed, the iterator deleted and the
// dictionary closed. `unread`, when given, counts the entries that could
// not be opened.
template <class Step>
WalkEnd walkGroupDictionary(Step&& step, int* unread = nullptr) {
  OpenObject<AcDbDictionary> dictionary;
  if (openGroupDictionary(dictionary, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(kNoDictionaryMessage);
    return WalkEnd::NoDictionary;
  }
  // Declared after the dictionary: deleted before it closes.
  std::unique_ptr<AcDbDictionaryIterator> entry(dictionary->newIterator());
  if (!entry) {
    dictionary.close();
    acutPrintf(kNoIteratorMessage);
    return WalkEnd::NoIterator;
  }
  for (; !entry->done(); entry->next()) {
    AcDbObject* opened = nullptr;
    if (entry->getObject(opened, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(kUnreadableEntryMessage);  // never opened: nothing to close
      if (unread != nullptr) ++*unread;
      continue;
    }
    OpenObject<AcDbObject> object(opened);
    if (!object->isKindOf(AcDbGroup::desc())) {
      acutPrintf(kNotAGroupMessage);
      continue;
    }
    step(*static_cast<AcDbGroup*>(object.get()), *entry);
  }
  return WalkEnd::Completed;
}
