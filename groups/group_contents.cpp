#include "group_contents.h"

#include <string>

#include "../host/answer.h"
#include "group_contents_messages.h"
#include "group_dictionary.h"
#include "result_chain.h"

namespace {

// Reads the members of the group under `name` into `ids`, `count` of them
// to be named; false, with the message printed, when the group cannot be
// read. Everything opened here is closed before a message is printed and
// before it returns, the dictionary before the group.
bool readGroupMembers(const ACHAR* name, AcDbObjectIdArray& ids, int& count) {
  OpenObject<AcDbObject> entry;  // declared first: the dictionary closes before it
  OpenObject<AcDbDictionary> dictionary;
  if (openGroupDictionary(dictionary, AcDb::kForRead) != Acad::eOk) return false;
  if (!dictionary->has(name)) {
    dictionary.close();
    acutPrintf(kGroupEntsNotFoundMessage, kGroupEntsTag, name);
    return false;
  }
  AcDbObject* opened = nullptr;
  const Acad::ErrorStatus status = dictionary->getAt(name, opened, AcDb::kForRead);
  entry.adopt(opened);
  dictionary.close();  // at once: from here on only the entry is open

  if (status != Acad::eOk || !entry || !entry->isKindOf(AcDbGroup::desc())) {
    entry.close();
    acutPrintf(kGroupEntsNoInformationMessage, kGroupEntsTag, name);
    return false;
  }
  const Adesk::UInt32 delivered = static_cast<AcDbGroup*>(entry.get())->allEntityIds(ids);
  entry.close();
  count = delivered < static_cast<Adesk::UInt32>(ids.length()) ? static_cast<int>(delivered) : ids.length();
  return true;
}

}  // namespace

int zq_getGroupEnts() {
  const resbuf* args = acedGetArgs();
  if (args == nullptr || args->restype != RTSTR) {
    acutPrintf(kGroupEntsArgumentMessage, kGroupEntsTag);
    return answerNil();
  }
  const std::wstring name = args->resval.rstring;

  AcDbObjectIdArray ids;
  int count = 0;
  if (!readGroupMembers(name.c_str(), ids, count) || count == 0) return answerNil();

  // Names are made with nothing open; an id the host cannot name is left out.
  ResultChain chain;
  for (int i = 0; i < count; ++i) {
    ads_name entity;
    if (acdbGetAdsName(entity, ids[i]) != Acad::eOk) continue;
    if (!chain.append(acutBuildList(RTENAME, entity, 0))) return answerNil();
  }
  if (chain.empty()) return answerNil();
  chain.answer();
  return RSRSLT;
}
