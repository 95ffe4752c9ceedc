// The host's side of a module's start-up: the object framework's allocator
// and version, the start and stop announcements, the user-interface library
// and the class library's extension-module support, each call recorded.

#include "module_support.h"

#include <algorithm>
#include <cstdlib>

#include "sim.h"
#include "state.h"

class OdRxClass {
 public:
  explicit OdRxClass(const OdChar* name) : m_name(name) {}
  const OdChar* name() const { return m_name; }

 private:
  const OdChar* m_name;
};

namespace zqsim {
namespace {

struct ModuleSupport {
  std::vector<LibraryEvent> events;
  int liveBlocks = 0;
  AFX_MODULE_STATE moduleState;
};

// The host's statics are never destroyed: a module still attached at exit
// calls in while the program's statics end.
ModuleSupport& support() {
  static ModuleSupport* instance = new ModuleSupport;
  return *instance;
}

// Kept apart from the records: these belong to modules still attached.
std::vector<CDynLinkLibrary*>& dynLinkLibraries() {
  static std::vector<CDynLinkLibrary*>* libraries = new std::vector<CDynLinkLibrary*>;
  return *libraries;
}

void recordEvent(const char* name, const std::wstring& arg = std::wstring(), const void* handle = nullptr) {
  support().events.push_back({name, arg, handle, zqsim::hostRecords().calls.size()});
}

}  // namespace

std::vector<LibraryEvent> libraryEvents() { return support().events; }

std::vector<std::string> libraryEventNames() {
  std::vector<std::string> names;
  for (const LibraryEvent& event : support().events) names.push_back(event.name);
  return names;
}

int liveOdrxBlocks() { return support().liveBlocks; }
int liveDynLinkLibraries() { return static_cast<int>(dynLinkLibraries().size()); }
AFX_MODULE_STATE& classLibraryState() { return support().moduleState; }

void resetModuleSupport() {
  const int liveBlocks = support().liveBlocks;
  support() = ModuleSupport();
  support().liveBlocks = liveBlocks;
}

}  // namespace zqsim

using zqsim::recordEvent;
using zqsim::support;

OdRxClass* OdRxObject::desc() {
  static OdRxClass cls(L"OdRxObject");
  return &cls;
}

OdRxClass* OdRxModule::desc() {
  static OdRxClass cls(L"OdRxModule");
  return &cls;
}

void* odrxAlloc(std::size_t size) {
  recordEvent("odrxAlloc", std::to_wstring(size));
  if (zqsim::faultNow("odrxAlloc")) return nullptr;
  void* memory = std::malloc(size);
  if (memory != nullptr) ++support().liveBlocks;
  return memory;
}

void odrxFree(void* memory) {
  recordEvent("odrxFree");
  if (memory == nullptr) return;
  std::free(memory);
  --support().liveBlocks;
}

void onLoadArxApp(const OdString& path) { recordEvent("onLoadArxApp", path.c_str()); }
void onUnloadArxApp(const OdString& path) { recordEvent("onUnloadArxApp", path.c_str()); }

int brxOdApiVersion(int* major, int* minor, int* build) {
  recordEvent("brxOdApiVersion");
  *major = zqsim::kOdApiMajor;
  *minor = zqsim::kOdApiMinor;
  *build = zqsim::kOdApiBuild;
  return zqsim::kOdApiMajor * 10000 + zqsim::kOdApiMinor * 100 + zqsim::kOdApiBuild;
}

void InitAcUiDLL() { recordEvent("InitAcUiDLL"); }

AFX_MODULE_STATE* AfxGetModuleState() {
  recordEvent("AfxGetModuleState");
  return &support().moduleState;
}

// The module's own classes, collected since the raw step, go to its record;
// the lists set aside before are restored.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
  recordEvent("AfxInitExtensionModule", std::wstring(), module);
  if (zqsim::faultNow("AfxInitExtensionModule")) return FALSE;
  AFX_MODULE_STATE& moduleState = support().moduleState;
  state.hModule = module;
  state.hResource = module;
  state.pFirstSharedClass = moduleState.m_classList;
  state.pFirstSharedFactory = moduleState.m_factoryList;
  moduleState.m_classList = moduleState.m_pClassInit;
  moduleState.m_factoryList = moduleState.m_pFactoryInit;
  state.bInitialized = TRUE;
  return TRUE;
}

// Ends the libraries made for the module; the class library owns them.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all) {
  recordEvent("AfxTermExtensionModule", all ? L"all" : L"");
  std::vector<CDynLinkLibrary*> ending;
  for (CDynLinkLibrary* library : zqsim::dynLinkLibraries())
    if (library->m_hModule == state.hModule) ending.push_back(library);
  for (CDynLinkLibrary* library : ending) delete library;
  state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system)
    : m_hModule(state.hModule), m_bSystem(system) {
  recordEvent("CDynLinkLibrary", system ? L"system" : L"");
  zqsim::dynLinkLibraries().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
  std::vector<CDynLinkLibrary*>& libraries = zqsim::dynLinkLibraries();
  libraries.erase(std::remove(libraries.begin(), libraries.end(), this), libraries.end());
}

void* CDynLinkLibrary::operator new(std::size_t size) noexcept { return std::malloc(size); }
void CDynLinkLibrary::operator delete(void* memory) { std::free(memory); }
