// The host's side of a module's start-up, as tests see it: the object
// framework's allocator, the announcements of a module's start and stop,
// the user-interface library, and the class library's extension-module
// support. Each of these calls is recorded, in order, as a library event.
#pragma once

#include <string>
#include <vector>

#include "../host/afx.h"
#include "../host/odrx.h"
#include "host_side.h"

namespace zqsim {

struct LibraryEvent {
  std::string name;              // "odrxAlloc", "onLoadArxApp", "AfxInitExtensionModule", ...
  std::wstring arg;              // the argument that matters, as text (a path, a size)
  const void* handle = nullptr;  // the module handle, for calls given one
  // How many host calls (hostCalls()) had been made when this one came, so
  // that tests can place it among them.
  std::size_t hostCallsBefore = 0;
};

ZQ_HOST_API std::vector<LibraryEvent> libraryEvents();
// Only the event names, in order.
ZQ_HOST_API std::vector<std::string> libraryEventNames();

// Blocks from odrxAlloc not yet returned through odrxFree.
ZQ_HOST_API int liveOdrxBlocks();
// CDynLinkLibrary objects the class library holds.
ZQ_HOST_API int liveDynLinkLibraries();

// The state AfxGetModuleState answers, for tests to look at or prepare
// without the look itself being recorded.
ZQ_HOST_API AFX_MODULE_STATE& classLibraryState();

// What brxOdApiVersion writes and answers.
enum { kOdApiMajor = 24, kOdApiMinor = 12, kOdApiBuild = 3 };

// Empty records, no pending failures, a fresh module state. The class
// library's objects of modules still attached are kept.
ZQ_HOST_API void resetModuleSupport();

}  // namespace zqsim
