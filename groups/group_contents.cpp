#include "group_contents.h"

#include <string>

#include "../answer/answer.h"
#include "group_dictionary.h"
#include "result_chain.h"

namespace {

// The name is always an argument, never part of the format: a group name
// may hold a percent sign.
const ACHAR kFunctionTag[] = L"(zq_getGroupEnts)";
const ACHAR kArgumentMessage[] = L"\n%s:  引き数が間違っています.";
const ACHAR kNotFoundMessage[] = L"\n%s:  指定されたグループ名[%s]は、存在していません.";
const ACHAR kNoInformationMessage[] = L"\n%s:  指定されたグループ名[%s]の情報を、取得できません.";

// Reads the members of the group under `name` into `ids` and answers their
// count, or -1 with the message printed. Everything opened here is closed
// before a message is printed and before it returns, the dictionary before
// the group.
long readGroupMembers(const ACHAR* name, AcDbObjectIdArray& ids) {
  OpenObject<AcDbObject> entry;  // declared first: the dictionary closes before it
  OpenObject<AcDbDictionary> dictionary;
  if (openGroupDictionary(dictionary, AcDb::kForRead) != Acad::eOk) return -1;
  if (!dictionary->has(name)) {
    dictionary.close();
    acutPrintf(kNotFoundMessage, kFunctionTag, name);
    return -1;
  }
  AcDbObject* opened = nullptr;
  const Acad::ErrorStatus status = dictionary->getAt(name, opened, AcDb::kForRead);
  entry.adopt(opened);
  dictionary.close();  // at once: from here on only the entry is open

  if (status != Acad::eOk || !entry || !entry->isKindOf(AcDbGroup::desc())) {
    entry.close();
    acutPrintf(kNoInformationMessage, kFunctionTag, name);
    return -1;
  }
  const Adesk::UInt32 count = static_cast<AcDbGroup*>(entry.get())->allEntityIds(ids);
  entry.close();
  return static_cast<long>(count < static_cast<Adesk::UInt32>(ids.length()) ? count : ids.length());
}

}  // namespace

int zq_getGroupEnts() {
  const resbuf* args = acedGetArgs();
  if (args == nullptr || args->restype != RTSTR) {
    acutPrintf(kArgumentMessage, kFunctionTag);
    return answerNil();
  }
  const std::wstring name = args->resval.rstring;

  AcDbObjectIdArray ids;
  const long count = readGroupMembers(name.c_str(), ids);
  if (count <= 0) return answerNil();

  // Names are made with nothing open; an id the host cannot name is left out.
  ResultChain chain;
  for (long i = 0; i < count; ++i) {
    ads_name entity;
    if (acdbGetAdsName(entity, ids[i]) != Acad::eOk) continue;
    if (!chain.append(acutBuildList(RTENAME, entity, 0))) return answerNil();
  }
  if (chain.empty()) return answerNil();
  chain.answer();
  return RSRSLT;
}
