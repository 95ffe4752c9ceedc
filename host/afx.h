// The shared class library's support for extension modules: the record of
// an extension module, its attach and detach, the library object that links
// it into the class library's chain, and the per-module state whose lists
// the raw entry step sets aside.
#pragma once

#include "hostapi.h"

struct CRuntimeClass;     // a runtime class of the class library
class COleObjectFactory;  // a class factory of the class library

// The class library's state of the current module. Runtime classes and
// class factories link themselves into the two lists as they are built.
struct AFX_MODULE_STATE {
  CRuntimeClass* m_classList = nullptr;
  COleObjectFactory* m_factoryList = nullptr;
  // The lists as they stood before an extension module's static objects
  // were built, set aside by the raw entry step.
  CRuntimeClass* m_pClassInit = nullptr;
  COleObjectFactory* m_pFactoryInit = nullptr;
};

ZQ_HOST_API AFX_MODULE_STATE* AfxGetModuleState();

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
  CRuntimeClass* pFirstSharedClass;
  COleObjectFactory* pFirstSharedFactory;
};

// Nonzero when the extension module is attached.
ZQ_HOST_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module);
ZQ_HOST_API void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// Links an extension module into the class library's chain of resource and
// class sources. It lives on the class library's heap, and the class
// library owns it once made.
class ZQ_HOST_API CDynLinkLibrary {
 public:
  CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system = FALSE);
  virtual ~CDynLinkLibrary();
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
  // Null, with nothing constructed, when the heap is exhausted.
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* memory);

  HMODULE m_hModule;
  BOOL m_bSystem;
};

// The class library's raw entry step of an extension module, run by the
// library entry before static initialisation at attach and after static
// destruction at detach: it sets the lists built so far aside and starts
// both empty, so that the module's own classes are collected apart.
inline void AfxExtensionRawDllMain(DWORD reason) {
  if (reason != DLL_PROCESS_ATTACH) return;
  AFX_MODULE_STATE* state = AfxGetModuleState();
  state->m_pClassInit = state->m_classList;
  state->m_pFactoryInit = state->m_factoryList;
  state->m_classList = nullptr;
  state->m_factoryList = nullptr;
}
