// The application framework: the system registry with its dynamic linker,
// the document manager and its reactors, and reset, which gives a fresh host.
#include <algorithm>
#include <iterator>
#include <map>

#include "module_support.h"
#include "state.h"

class AcRxDictionaryImp {
 public:
  std::map<std::wstring, AcRxObject*> entries;
};

namespace zqsim {

namespace {

AcRxDynamicLinker& theLinker() {
  static AcRxDynamicLinker* linker = new AcRxDynamicLinker;
  return *linker;
}

AcRxDictionaryImp& registryImp() {
  static AcRxDictionaryImp* imp = [] {
    AcRxDictionaryImp* made = new AcRxDictionaryImp;
    made->entries[L"DynamicLinker"] = &theLinker();
    return made;
  }();
  return *imp;
}

AcApDocManager& theDocManager() {
  static AcApDocManager* manager = new AcApDocManager;
  return *manager;
}

}  // namespace

ZQ_HOST_API void setRegistryEntry(const std::wstring& key, AcRxObject* object) {
  if (object == nullptr) registryImp().entries.erase(key);
  else registryImp().entries[key] = object;
}

ZQ_HOST_API void restoreDynamicLinker() { registryImp().entries[L"DynamicLinker"] = &theLinker(); }

ZQ_HOST_API void setDocumentManagerPresent(bool present) { appFramework().docManagerPresent = present; }
ZQ_HOST_API std::vector<AcApDocManagerReactor*> documentReactors() { return appFramework().reactors; }
ZQ_HOST_API AcApDocument* currentDocument() { return &appFramework().document; }

ZQ_HOST_API void reset() {
  Selections& selection = selections();
  CommandLine& line = commandLine();
  Records& records = hostRecords();
  Framework& framework = appFramework();
  newDrawing();
  selection.sets.clear();
  selection.answers.clear();
  selection.prompter = nullptr;
  selection.ssgets.clear();
  line.transcript.clear();
  records.calls.clear();
  records.counts.clear();
  std::fill(std::begin(records.countSlots), std::end(records.countSlots), Records::CountSlot());
  records.operations = 0;
  records.breaches.clear();
  records.faults.clear();
  records.points = FailurePoints();
  watchAllocations(false);
  framework.docManagerPresent = true;
  framework.defined.clear();  // a new drawing is a new document
  registryImp().entries.clear();
  restoreDynamicLinker();
  resetModuleSupport();
}

}  // namespace zqsim

using namespace zqsim;

AcRxObject* AcRxDictionary::at(const ACHAR* key) const {
  record("at", [&] { return CallText{key ? key : L"(null)"}; });
  if (key == nullptr) return nullptr;
  auto found = mpImp->entries.find(key);
  return found == mpImp->entries.end() ? nullptr : found->second;
}

AcRxDictionary* acrxSysRegistry() {
  static AcRxDictionary* registry = new AcRxDictionary(&registryImp());
  record("acrxSysRegistry");
  return registry;
}

AcRxClass* AcRxDynamicLinker::desc() {
  static AcRxClass* cls = new AcRxClass(L"AcRxDynamicLinker", AcRxObject::desc());
  return cls;
}
AcRxClass* AcRxDynamicLinker::isA() const { return AcRxDynamicLinker::desc(); }

bool AcRxDynamicLinker::unlockApplication(void* appId) const {
  record("unlockApplication", [&] { return CallText{pointerText(appId)}; });
  return true;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const {
  record("registerAppMDIAware", [&] { return CallText{pointerText(appId)}; });
  return true;
}

AcApDocManager* acDocManagerPtr() {
  record("acDocManagerPtr");
  return appFramework().docManagerPresent ? &theDocManager() : nullptr;
}

void AcApDocManager::addReactor(AcApDocManagerReactor* reactor) {
  record("addReactor", [&] { return CallText{pointerText(reactor)}; });
  auto& reactors = appFramework().reactors;
  for (AcApDocManagerReactor* r : reactors)
    if (r == reactor) return;
  reactors.push_back(reactor);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor) {
  record("removeReactor", [&] { return CallText{pointerText(reactor)}; });
  auto& reactors = appFramework().reactors;
  for (auto it = reactors.begin(); it != reactors.end(); ++it)
    if (*it == reactor) {
      reactors.erase(it);
      return;
    }
}
