// The library entry: what the module does when the system loader attaches
// it to the host process and detaches it again.
//
// Attach: the class library's raw step, static initialisation, then DllMain
// (instance handle, extension module once, the user-interface library).
// Detach: DllMain (extension module), then static destruction.

#include "../host/afx.h"
#include "../host/odrx.h"
#include "app.h"
#include "export.h"

namespace {

AFX_EXTENSION_MODULE extensionModule = {};
BOOL extensionAttached = FALSE;

void attach(HINSTANCE instance) {
  storeModuleInstance(instance);
  if (!extensionAttached) {
    extensionAttached = AfxInitExtensionModule(extensionModule, instance);
    // The class library keeps the object and ends it; so no pointer here.
    if (extensionAttached) new CDynLinkLibrary(extensionModule, FALSE);
  }
  InitAcUiDLL();
}

void detach() {
  if (!extensionAttached) return;
  AfxTermExtensionModule(extensionModule, FALSE);
  extensionAttached = FALSE;
}

BOOL enter(HINSTANCE instance, DWORD reason) {
  if (reason == DLL_PROCESS_ATTACH) attach(instance);
  if (reason == DLL_PROCESS_DETACH) detach();
  return TRUE;
}

}  // namespace

#if defined(_WIN32)

// The runtime's own entry, which builds the static objects and then calls
// DllMain; at detach it calls DllMain and then destroys them.
extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE instance, DWORD reason, LPVOID reserved);

// The library's entry point (the linker is told so): the raw step must come
// before any static object of the module is built.
extern "C" BOOL WINAPI ZQ_LibraryEntry(HANDLE instance, DWORD reason, LPVOID reserved) {
  AfxExtensionRawDllMain(reason);
  return DllMainCRTStartup(instance, reason, reserved);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) { return enter(instance, reason); }

#else

// Loading builds the static objects in priority order, so this runs first.
__attribute__((constructor(101))) static void rawEntryAtLoad() { AfxExtensionRawDllMain(DLL_PROCESS_ATTACH); }

// No system loader calls this here: the host's loader does, right after the
// library is mapped and right before it is unmapped.
ZQ_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) { return enter(instance, reason); }

#endif
