// Loads ZQ_Group.brx as the CAD host does, with LoadLibraryW, and checks
// what only the real library shows: the order of its start-up and shut-down
// steps, its file path, resources and export table, and the message
// protocol and LISP functions through the loaded file.
//
// Usage: host_check [path-of-ZQ_Group.brx]; by default the file next to
// this program. Ends with "N passed, N failed" and fails on any failure.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "frame/function_codes.h"
#include "host/odrx.h"
#include "sim/module_support.h"
#include "sim/sim.h"

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const char* what) {
  ++(ok ? passed : failed);
  if (!ok) std::printf("FAILED: %s\n", what);
}

std::string narrow(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size : 1, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &utf8[0], size, nullptr, nullptr);
  utf8.resize(utf8.size() - 1);
  return utf8;
}

void checkValue(const zqsim::Value& got, const zqsim::Value& expected, const char* what) {
  check(got == expected, what);
  if (!(got == expected))
    std::printf("  got %s, expected %s\n", narrow(zqsim::print(got)).c_str(), narrow(zqsim::print(expected)).c_str());
}

template <class T>
T entry(HMODULE module, const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::wstring directoryOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L"\\/") + 1); }

// The file's path as Windows reports it; null names this program.
std::wstring modulePath(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  return path;
}

// Where in the host's call record the first call of `name` stands; the
// record's length when there is none.
std::size_t hostCallIndex(const std::string& name) {
  const std::vector<zqsim::HostCall> calls = zqsim::hostCalls();
  std::size_t i = 0;
  while (i < calls.size() && calls[i].name != name) ++i;
  return i;
}

const zqsim::LibraryEvent* findEvent(const std::vector<zqsim::LibraryEvent>& events, const std::string& name) {
  for (const zqsim::LibraryEvent& event : events)
    if (event.name == name) return &event;
  return nullptr;
}

// The names in the file's export table, as the loader sees them.
std::vector<std::string> exportedNames(HMODULE module) {
  const BYTE* base = reinterpret_cast<const BYTE*>(module);
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const IMAGE_NT_HEADERS64* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  std::vector<std::string> names;
  if (directory.VirtualAddress == 0) return names;
  const IMAGE_EXPORT_DIRECTORY* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const DWORD* nameTable = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i)
    names.push_back(reinterpret_cast<const char*>(base + nameTable[i]));
  check(exports->NumberOfFunctions == exports->NumberOfNames, "every export has a name");
  return names;
}

void checkVersionResource(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<BYTE> block(size);
  check(size > 0 && GetFileVersionInfoW(path.c_str(), 0, size, block.data()), "version block read");
  if (size == 0) return;

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  check(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) &&
            fixed->dwFileVersionMS == MAKELONG(0, 1) && fixed->dwFileVersionLS == MAKELONG(0, 3),
        "file version 1.0.3.0");

  struct Translation {
    WORD language;
    WORD codePage;
  }* translation = nullptr;
  check(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) &&
            length >= sizeof *translation,
        "version block has a translation");
  if (translation == nullptr) return;
  wchar_t key[64];
  std::swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
  const auto value = [&](const wchar_t* name) {
    wchar_t* text = nullptr;
    UINT chars = 0;
    if (!VerQueryValueW(block.data(), (std::wstring(key) + name).c_str(), reinterpret_cast<void**>(&text), &chars))
      return std::wstring();
    return std::wstring(text);
  };
  check(value(L"OriginalFilename") == L"ZQ_Group.brx", "original file name ZQ_Group.brx");
  check(value(L"FileVersion") == L"1.0.3.0", "file version text 1.0.3.0");
}

void checkResources(HMODULE module) {
  wchar_t text[133] = {};
  check(LoadStringW(module, 100, text, 132) == 8 && std::wstring(text) == L"ZQ_Group", "string 100 is ZQ_Group");

  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24));
  check(found != nullptr, "a library manifest under id 2");
  if (found == nullptr) return;
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  const std::string manifest(bytes, SizeofResource(module, found));
  check(manifest.find("level=\"asInvoker\"") != std::string::npos, "manifest asks for asInvoker");
  check(manifest.find(">true</dpiAware>") != std::string::npos, "manifest declares DPI awareness");
}

// Attach, the module object, the exports and the resources of the loaded
// file, and detach: the library taken as the system and host take it.
void checkLibrary(const std::wstring& path) {
  zqsim::reset();
  zqsim::setRecording(true);
  // Classes registered before the library came; the raw step must set them
  // aside and the extension module's attach bring them back.
  CRuntimeClass* const earlier = reinterpret_cast<CRuntimeClass*>(&passed);
  zqsim::classLibraryState().m_classList = earlier;

  HMODULE module = LoadLibraryW(path.c_str());
  check(module != nullptr, "LoadLibraryW loads the module");
  if (module == nullptr) return;

  // Attach: the raw step, static initialisation (the data manager joins the
  // document manager), then the library entry's own steps.
  const std::vector<std::string> attach = {"AfxGetModuleState", "AfxInitExtensionModule", "CDynLinkLibrary",
                                           "InitAcUiDLL"};
  check(zqsim::libraryEventNames() == attach, "attach: raw step, extension module once, InitAcUiDLL");
  const std::vector<zqsim::LibraryEvent> events = zqsim::libraryEvents();
  const std::size_t addReactor = hostCallIndex("addReactor");
  check(addReactor < zqsim::hostCalls().size(), "static initialisation adds the data manager");
  check(events.size() == attach.size() && events[0].hostCallsBefore <= addReactor &&
            events[1].hostCallsBefore > addReactor,
        "the raw step precedes static initialisation, the library entry follows it");
  check(events.size() > 1 && events[1].handle == module, "the extension module is attached with the module's instance");
  check(zqsim::classLibraryState().m_pClassInit == earlier && zqsim::classLibraryState().m_classList == earlier,
        "the class lists were set aside and brought back");
  check(zqsim::liveDynLinkLibraries() == 1, "one CDynLinkLibrary");

  // A second load of a loaded library attaches nothing again.
  zqsim::resetModuleSupport();
  HMODULE again = LoadLibraryW(path.c_str());
  check(again == module && zqsim::libraryEvents().empty(), "a second LoadLibraryW attaches nothing");
  FreeLibrary(again);

  std::vector<std::string> names = exportedNames(module);
  std::sort(names.begin(), names.end());
  check(names == std::vector<std::string>(
                     {"acrxEntryPoint", "acrxGetApiVersion", "odrxCreateModuleObject", "odrxGetAPIVersion"}),
        "exactly the four exports, undecorated");
  checkVersionResource(path);
  checkResources(module);

  const auto getApiVersion = entry<void (*)(int*, int*, int*, int*)>(module, "acrxGetApiVersion");
  int version[4] = {-1, -1, -1, -1};
  if (getApiVersion) getApiVersion(&version[0], &version[1], &version[2], &version[3]);
  check(version[0] == 25 && version[1] == 1 && version[2] == 5 && version[3] == 0, "acrxGetApiVersion 25.1.5.0");
  const auto getOdApiVersion = entry<int (*)(int*, int*, int*)>(module, "odrxGetAPIVersion");
  int od[3] = {};
  const int odAnswer = getOdApiVersion ? getOdApiVersion(&od[0], &od[1], &od[2]) : 0;
  int host[3] = {};
  check(odAnswer == brxOdApiVersion(&host[0], &host[1], &host[2]) && std::equal(od, od + 3, host),
        "odrxGetAPIVersion answers the host's version");

  // The module object: its path is the file's as Windows reports it.
  const auto create = entry<OdRxModule* (*)(HMODULE*)>(module, "odrxCreateModuleObject");
  zqsim::failNext("odrxAlloc");
  HMODULE handle = module;
  bool thrown = false;
  try {
    if (create) create(&handle);
  } catch (const std::bad_alloc&) {
    thrown = true;
  }
  check(thrown && handle == module, "a failed allocation throws std::bad_alloc across the library's edge");

  zqsim::resetModuleSupport();
  OdRxModule* object = create ? create(&handle) : nullptr;
  check(object != nullptr && handle == nullptr && object->sysData() == module, "the module object takes the handle");
  if (object != nullptr) {
    const std::wstring reported = modulePath(module);
    check(lstrcmpiW(reported.c_str(), path.c_str()) == 0, "Windows reports the full path it was loaded from");
    check(object->moduleName().c_str() == reported, "moduleName is the path Windows reports");
    object->initApp();
    object->uninitApp();
    const std::vector<zqsim::LibraryEvent> started = zqsim::libraryEvents();
    const zqsim::LibraryEvent* load = findEvent(started, "onLoadArxApp");
    const zqsim::LibraryEvent* unload = findEvent(started, "onUnloadArxApp");
    check(load && load->arg == reported && unload && unload->arg == reported,
          "initApp and uninitApp hand the path to the host");
    object->deleteModuleObject();
    check(zqsim::liveOdrxBlocks() == 0, "deleteModuleObject returns the memory to the host");
  }

  // Detach: the extension module first, then static destruction.
  zqsim::resetModuleSupport();
  zqsim::clearHostCalls();
  check(FreeLibrary(module) != 0, "FreeLibrary");
  const std::vector<zqsim::LibraryEvent> detach = zqsim::libraryEvents();
  const std::size_t removeReactor = hostCallIndex("removeReactor");
  check(detach.size() == 1 && detach[0].name == "AfxTermExtensionModule", "detach terminates the extension module");
  check(removeReactor < zqsim::hostCalls().size() && !detach.empty() && detach[0].hostCallsBefore <= removeReactor,
        "the extension module ends before the data manager leaves");
  check(zqsim::liveDynLinkLibraries() == 0, "the class library ended its CDynLinkLibrary");
  check(GetModuleHandleW(path.c_str()) == nullptr, "the library is unloaded");
}

zqsim::Value str(const std::wstring& text) { return zqsim::Value::of(text); }
zqsim::Value ename(AcDbObjectId id) {
  ads_name name;
  zqsim::entityName(id, name);
  return zqsim::Value::ename(name);
}

// The messages and the nine LISP functions through the loaded library.
void checkProtocol(const std::wstring& path) {
  zqsim::reset();
  zqsim::setRecording(true);
  std::string error;
  std::unique_ptr<zqsim::Module> module = zqsim::Module::load(narrow(path), error);
  check(module != nullptr, "zqsim::Module loads the library");
  if (!module) {
    std::printf("  %s\n", error.c_str());
    return;
  }
  int appId = 0;
  check(module->send(AcRx::kInitAppMsg, &appId) == AcRx::kRetOK, "kInitAppMsg answers kRetOK");
  check(module->send(AcRx::kLoadDwgMsg) == AcRx::kRetOK && zqsim::definedFunctions().size() == 9,
        "kLoadDwgMsg defines nine functions");
  check(zqsim::definedFunctionCode(L"zq_UnRegEntityFromGrp") == kUnRegEntityFromGrp,
        "zq_UnRegEntityFromGrp under its code");

  const AcDbObjectId line = zqsim::addEntity(L"LINE");
  const AcDbObjectId circle = zqsim::addEntity(L"CIRCLE");
  const auto result = [&](const wchar_t* name, const std::vector<zqsim::Value>& args) {
    return zqsim::invoke(*module, zqsim::definedFunctionCode(name), args);
  };
  const auto call = [&](const wchar_t* name, const std::vector<zqsim::Value>& args) {
    return result(name, args).value;
  };

  const zqsim::Value group = call(L"zq_makeunnamedgrp", {});
  check(group.kind == zqsim::Value::Str && !group.text.empty(), "zq_makeunnamedgrp names a new group");
  check(result(L"zq_regentitytogrp", {ename(line), group}).isVoid &&
            result(L"zq_regentitytogrp", {ename(circle), group}).isVoid,
        "zq_regentitytogrp adds both entities, answering no value");
  checkValue(call(L"zq_getGroupEnts", {group}), zqsim::Value::list({ename(line), ename(circle)}),
             "zq_getGroupEnts lists the group in order");

  zqsim::queueUserAnswer(RTNORM, {line});
  const zqsim::Value picked = call(L"zq_pssget", {});
  check(picked.kind == zqsim::Value::Pickset, "zq_pssget answers a selection set");
  checkValue(call(L"zq_grpenamlistfrom", {picked}),
             zqsim::Value::list({zqsim::Value::list({group, zqsim::Value::list({ename(line), ename(circle)})})}),
             "zq_grpenamlistfrom reports the group of the selection");
  check(result(L"zq_UnRegEntityFromGrp", {ename(circle), group}).isVoid, "zq_UnRegEntityFromGrp takes the circle out");
  checkValue(call(L"zq_getGroupEnts", {group}), zqsim::Value::list({ename(line)}), "the line is left");
  checkValue(call(L"zq_ssfree", {picked}), zqsim::Value::t(), "zq_ssfree releases the set");

  zqsim::queueUserAnswer(RTNORM, {line, circle});
  const zqsim::Value lines =
      call(L"zq_pssgetf",
           {str(L"\nLines: "), zqsim::Value::list({zqsim::Value::dotted(zqsim::Value::of(0LL), str(L"LINE"))})});
  check(lines.kind == zqsim::Value::Pickset, "zq_pssgetf answers the filtered set");
  check(call(L"zq_explodegroupall", {lines}) == zqsim::Value::t() && zqsim::groups().empty(),
        "zq_explodegroupall empties and erases the group");
  check(call(L"zq_ssfree", {lines}) == zqsim::Value::t() && zqsim::liveSelectionSets() == 0, "every set released");

  check(module->send(AcRx::kUnloadDwgMsg) == AcRx::kRetOK && zqsim::definedFunctions().empty(),
        "kUnloadDwgMsg removes the functions");
  check(module->send(static_cast<AcRx::AppMsgCode>(17)) == AcRx::kRetOK, "an unknown message answers kRetOK");
  module.reset();
  const std::vector<std::string> breaches = zqsim::breaches();
  for (const std::string& breach : breaches) std::printf("  breach: %s\n", breach.c_str());
  check(breaches.empty(), "the host found no breach");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring path = argc > 1 ? argv[1] : directoryOf(modulePath(nullptr)) + L"ZQ_Group.brx";
  checkLibrary(path);
  checkProtocol(path);
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
