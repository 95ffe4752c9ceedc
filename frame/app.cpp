#include "app.h"

#include "export.h"
#include "function_table.h"

namespace {

CZQ_GroupApp theApp;

// Per-document data; the module keeps none, so the record is empty.
struct CDocData {};

// Library start-up fills the function table before the data manager
// joins the document manager; unload undoes it in reverse.
const bool tableFilled = (fillLispFunctionTable(), true);
AcApDataManager<CDocData> docDataManager;

typedef bool (AcRxDynamicLinker::*LinkerOperation)(void* appId) const;

// Runs one linker operation when its flag is set and the host has a linker.
void linkerStep(bool flag, LinkerOperation operation, void* appId) {
  if (!flag) return;
  AcRxDictionary* registry = acrxSysRegistry();
  AcRxObject* linker = registry != nullptr ? registry->at(L"DynamicLinker") : nullptr;
  if (linker == nullptr || !linker->isKindOf(AcRxDynamicLinker::desc())) return;
  (static_cast<AcRxDynamicLinker*>(linker)->*operation)(appId);
}

// A row's name, read once from the string table when the row has no text.
const ACHAR* rowName(LispFunctionEntry& row) {
  if (row.name == nullptr) {
    LoadStringW(theApp.instance(), row.nameStringId, row.nameBuffer, 132);
    row.name = row.nameBuffer;
  }
  return row.name;
}

// Visits every present row with its code. The length is read again before
// each step, and the code is the 16-bit number the host defines under.
template <class Visit>
void forEachRow(Visit visit) {
  LispFunctionTable& table = lispFunctionTable();
  for (Adesk::Int16 code = 0; code < static_cast<int>(table.size()); ++code)
    if (LispFunctionEntry* row = table[code]) visit(*row, code);
}

}  // namespace

void storeModuleInstance(HINSTANCE instance) { theApp.setInstance(instance); }

AcRx::AppRetCode CZQ_GroupApp::On_kInitAppMsg(void* packet) {
  linkerStep(m_unlock, &AcRxDynamicLinker::unlockApplication, packet);
  linkerStep(m_mdiAware, &AcRxDynamicLinker::registerAppMDIAware, packet);
  RegisterServerComponents();
  return AcRx::kRetOK;
}

AcRx::AppRetCode CZQ_GroupApp::On_kLoadDwgMsg(void*) {
  forEachRow([](LispFunctionEntry& row, Adesk::Int16 code) {
    acedDefun(rowName(row), code);
    if (row.registerFunction) acedRegFunc(row.handler, code);
  });
  return AcRx::kRetOK;
}

AcRx::AppRetCode CZQ_GroupApp::On_kUnloadDwgMsg(void*) {
  forEachRow([](LispFunctionEntry& row, Adesk::Int16 code) { acedUndef(rowName(row), code); });
  return AcRx::kRetOK;
}

// The handler sets its own LISP result; what it answers stays here. Nothing
// that it lets out (an exhausted heap, say) may cross into the host: the
// call then ends with the result the handler set, which is none, so nil.
AcRx::AppRetCode CZQ_GroupApp::On_kInvkSubrMsg(void*) {
  const LispFunctionTable& table = lispFunctionTable();
  const int code = acedGetFunCode();
  if (code < 0 || code >= static_cast<int>(table.size()) || table[code] == nullptr) return AcRx::kRetOK;
  try {
    table[code]->handler();
  } catch (...) {
  }
  return AcRx::kRetOK;
}

namespace {

typedef AcRx::AppRetCode (AcRxDbxApp::*MessageHandler)(void* packet);

// The application object's handler for each message code.
const MessageHandler messageHandlers[] = {
    &AcRxDbxApp::On_kNullMsg,         &AcRxDbxApp::On_kInitAppMsg,    &AcRxDbxApp::On_kUnloadAppMsg,
    &AcRxDbxApp::On_kLoadDwgMsg,      &AcRxDbxApp::On_kUnloadDwgMsg,  &AcRxDbxApp::On_kInvkSubrMsg,
    &AcRxDbxApp::On_kCfgMsg,          &AcRxDbxApp::On_kEndMsg,        &AcRxDbxApp::On_kQuitMsg,
    &AcRxDbxApp::On_kSaveMsg,         &AcRxDbxApp::On_kDependencyMsg, &AcRxDbxApp::On_kNoDependencyMsg,
    &AcRxDbxApp::On_kOleUnloadAppMsg, &AcRxDbxApp::On_kPreQuitMsg,    &AcRxDbxApp::On_kInitDialogMsg,
    &AcRxDbxApp::On_kEndDialogMsg,    &AcRxDbxApp::On_kSuspendMsg,
};

}  // namespace

ZQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* packet) {
  const int code = static_cast<int>(message);
  if (code < 0 || code >= static_cast<int>(sizeof messageHandlers / sizeof *messageHandlers)) return AcRx::kRetOK;
  return (theApp.*messageHandlers[code])(packet);
}
