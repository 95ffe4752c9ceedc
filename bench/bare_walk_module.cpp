// The limit the group benchmarks measure against: a module whose one LISP
// function walks the group dictionary through the host's interface, opens
// each group, reads its members once and closes it, and does nothing else.
// It runs as a LISP call, as the module's functions do, so that it pays the
// same host bookkeeping; no group function can do its work with less.
#include "host/acdb.h"
#include "host/acrx.h"

namespace {

void walkEveryGroup() {
  AcDbDictionary* dictionary = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(dictionary, AcDb::kForRead) != Acad::eOk)
    return;
  AcDbDictionaryIterator* entry = dictionary->newIterator();
  for (; !entry->done(); entry->next()) {
    AcDbObject* group = nullptr;
    if (entry->getObject(group, AcDb::kForRead) != Acad::eOk) continue;
    AcDbObjectIdArray members;
    static_cast<AcDbGroup*>(group)->allEntityIds(members);  // the drawings hold only groups
    group->close();
  }
  delete entry;
  dictionary->close();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void*) {
  if (message == AcRx::kInvkSubrMsg) {
    walkEveryGroup();
    acedRetNil();
  }
  return AcRx::kRetOK;
}
