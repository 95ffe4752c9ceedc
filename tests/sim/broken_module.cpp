// A module that breaks the host's contract on purpose: each function code
// commits one breach (code 0 and the last are well-behaved calls), so that
// the host's strict checks can be seen to catch it.
#include <stdexcept>
#include <string>

#include "host/acdb.h"
#include "host/acrx.h"

namespace {

HINSTANCE ownHandle = nullptr;

AcDbDictionary* openGroups(AcDb::OpenMode mode) {
  AcDbDictionary* dictionary = nullptr;
  acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(dictionary, mode);
  return dictionary;
}

void wellBehaved() {
  resbuf* chain = acutBuildList(RTSTR, L"ok", 0);
  acedRetList(chain);
  acutRelRb(chain);
}

void leakChain() { acedRetList(acutBuildList(RTSTR, L"leak", 0)); }

void cutArgumentLink() {
  acedGetArgs()->rbnext = nullptr;
  acedRetNil();
}

void changeArgument() {
  acedGetArgs()->resval.rint = 99;
  acedRetNil();
}

void setTwoResults() {
  acedRetT();
  acedRetNil();
}

void leaveObjectOpen() {
  openGroups(AcDb::kForRead);
  acedRetNil();
}

void leaveIterator() {
  AcDbDictionary* dictionary = openGroups(AcDb::kForRead);
  dictionary->newIterator();
  dictionary->close();
  acedRetNil();
}

void keepNameString() {
  AcDbDictionary* dictionary = openGroups(AcDb::kForRead);
  AcDbObjectId id;
  dictionary->getAt(L"G", id);
  ACHAR* name = nullptr;
  dictionary->nameAt(id, name);
  dictionary->close();
  acedRetStr(name);
}

void releaseArguments() {
  acutRelRb(acedGetArgs());
  acedRetNil();
}

void closeTwice() {
  AcDbDictionary* dictionary = openGroups(AcDb::kForRead);
  dictionary->close();
  dictionary->close();
  acedRetNil();
}

void leakNewGroup() {
  new AcDbGroup;
  acedRetNil();
}

void answerOwnPath() {
  ACHAR path[1024];
  GetModuleFileNameW(static_cast<HMODULE>(ownHandle), path, 1024);
  acedRetStr(path);
}

void answerChain(resbuf* chain) {
  acedRetList(chain);
  acutRelRb(chain);
}

void answerUnclosedList() { answerChain(acutBuildList(RTLB, RTSTR, L"open", 0)); }
void answerStrayListEnd() { answerChain(acutBuildList(RTSTR, L"closed", RTLE, 0)); }

void answerUnknownType() {
  resbuf* chain = acutBuildList(RTSHORT, 1, 0);
  chain->restype = 1234;
  acedRetList(chain);
  chain->restype = RTSHORT;
  acutRelRb(chain);
}

void closeGroupBeforeDictionary() {
  AcDbDictionary* dictionary = openGroups(AcDb::kForRead);
  AcDbObject* group = nullptr;
  dictionary->getAt(L"G", group, AcDb::kForRead);
  group->close();
  dictionary->close();
  acedRetNil();
}

// Leaves the dictionary open as it throws: the host's checks still run.
void throwIntoHost() {
  openGroups(AcDb::kForRead);
  throw std::runtime_error("thrown by the module");
}

void keepSelectionSet() {
  const ACHAR* prompts[2] = {L"pick: ", L"unpick: "};
  ads_name set;
  acedSSGet(L":$", prompts, nullptr, nullptr, set);
  acedRetNil();
}

void freeStrangersSet() {
  const ads_name stranger = {7, 7};
  acedSSFree(stranger);
  acedRetNil();
}

// Changes an argument for the length of one host call, then mends it.
void changeArgumentForAWhile() {
  resbuf* args = acedGetArgs();
  const short kept = args->resval.rint;
  args->resval.rint = 99;
  acedGetFunCode();
  args->resval.rint = kept;
  acedRetNil();
}

// The second argument is a string: its text changed in place, cut short
// for the length of one host call, or its pointer moved to other text.
void changeArgumentText() {
  acedGetArgs()->rbnext->resval.rstring[0] = L'T';
  acedRetNil();
}

void cutArgumentTextForAWhile() {
  ACHAR* text = acedGetArgs()->rbnext->resval.rstring;
  const ACHAR kept = text[2];
  text[2] = 0;
  acedGetFunCode();
  text[2] = kept;
  acedRetNil();
}

void pointArgumentAtOtherText() {
  static ACHAR other[] = L"text";
  acedGetArgs()->rbnext->resval.rstring = other;
  acedRetNil();
}

// Well-behaved: looks group "G" up and erases it, then asks for it again
// in the same call, in another case. Answers (has-before has-after
// getAt-after-status).
void lookUpAnErasedGroup() {
  AcDbDictionary* dictionary = openGroups(AcDb::kForRead);
  const short before = dictionary->has(L"G");
  AcDbObject* group = nullptr;
  dictionary->getAt(L"G", group, AcDb::kForWrite);
  dictionary->close();
  group->erase(true);
  group->close();
  dictionary = openGroups(AcDb::kForRead);
  const short after = dictionary->has(L"g");
  AcDbObjectId id;
  const short status = static_cast<short>(dictionary->getAt(L"g", id));
  dictionary->close();
  answerChain(acutBuildList(RTSHORT, before, RTSHORT, after, RTSHORT, status, 0));
}

void (*const handlers[])() = {
    wellBehaved,
    leakChain,
    cutArgumentLink,
    changeArgument,
    setTwoResults,
    leaveObjectOpen,
    leaveIterator,
    keepNameString,
    releaseArguments,
    closeTwice,
    leakNewGroup,
    answerOwnPath,
    answerUnclosedList,
    answerStrayListEnd,
    answerUnknownType,
    closeGroupBeforeDictionary,
    throwIntoHost,
    keepSelectionSet,
    freeStrangersSet,
    changeArgumentForAWhile,
    changeArgumentText,
    cutArgumentTextForAWhile,
    pointArgumentAtOtherText,
    lookUpAnErasedGroup,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) ownHandle = instance;
  return TRUE;
}

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void*) {
  const int count = static_cast<int>(sizeof handlers / sizeof *handlers);
  // Defined as broken0, broken1, ...: a console script can call them too.
  if (message == AcRx::kLoadDwgMsg)
    for (short code = 0; code < count; ++code) acedDefun((L"broken" + std::to_wstring(code)).c_str(), code);
  int code = acedGetFunCode();
  if (message == AcRx::kInvkSubrMsg && code >= 0 && code < count) handlers[code]();
  return AcRx::kRetOK;
}
