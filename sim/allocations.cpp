// C++ allocations of a module as failure points: while allocations are
// watched, each one that a module's code asks for during a LISP call is
// counted as the operation "allocation" and may be made to fail
// (std::bad_alloc, or null for the nothrow forms). Watching is off until a
// test or script asks for it, and then costs nothing outside LISP calls.
//
// The host's own allocations never fail: an allocation is the module's when
// the first frame on the stack that is not the C++ runtime's lies in a
// module's code. So a string the module copies through the runtime's code
// counts, and a node the host builds for the module does not.
//
// The global operator new that asks here is the program's own
// (program_new.cpp): only a program's definition takes precedence over
// every library's, a sanitizer's included. Only where one operator new
// serves the whole process: on Linux. A Windows DLL binds its allocations
// to its own runtime, so there the module's allocations never reach the
// program's and the watch finds none.
#include <cstdlib>
#include <new>

#include "allocation_hook.h"
#include "state.h"

namespace {

bool watching = false;  // plain: operator new runs before the host exists

}  // namespace

#if defined(_WIN32)

namespace zqsim {
ZQ_HOST_API void watchAllocations(bool on) { watching = on; }
void moduleCodeChanged() {}
}  // namespace zqsim

#else

#include <dlfcn.h>
#include <link.h>
#include <unwind.h>

#include <cstdint>

namespace {

struct CodeRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
};

// The executable segments of the host and of the loaded modules, found
// again whenever a module comes or goes.
const int kMaxRanges = 64;
CodeRange hostCode[kMaxRanges];
CodeRange moduleCode[kMaxRanges];
int hostRanges = 0;
int moduleRanges = 0;
bool rangesKnown = false;
bool inHook = false;  // allocations made while the hook itself works are the host's

bool within(const CodeRange* ranges, int count, std::uintptr_t address) {
  for (int i = 0; i < count; ++i)
    if (address >= ranges[i].begin && address < ranges[i].end) return true;
  return false;
}

// Whether one of the object's executable segments holds `address`.
bool holds(const dl_phdr_info* object, std::uintptr_t address) {
  for (int i = 0; i < object->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = object->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
    const std::uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
    if (address >= begin && address < begin + segment.p_memsz) return true;
  }
  return false;
}

void addSegments(const dl_phdr_info* object, CodeRange* ranges, int& count) {
  for (int i = 0; i < object->dlpi_phnum && count < kMaxRanges; ++i) {
    const ElfW(Phdr)& segment = object->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0) continue;
    const std::uintptr_t begin = object->dlpi_addr + segment.p_vaddr;
    ranges[count++] = CodeRange{begin, begin + segment.p_memsz};
  }
}

int findRanges(dl_phdr_info* object, std::size_t, void*) {
  if (holds(object, reinterpret_cast<std::uintptr_t>(&zqsim::watchAllocations))) {
    addSegments(object, hostCode, hostRanges);
    return 0;
  }
  for (void* entry : zqsim::moduleLoader().moduleEntries)
    if (holds(object, reinterpret_cast<std::uintptr_t>(entry))) addSegments(object, moduleCode, moduleRanges);
  return 0;
}

void learnRanges() {
  hostRanges = moduleRanges = 0;
  dl_iterate_phdr(findRanges, nullptr);
  rangesKnown = true;
}

struct Frames {
  std::uintptr_t at[48];
  int count = 0;
};

_Unwind_Reason_Code collectFrame(_Unwind_Context* context, void* frames) {
  Frames& f = *static_cast<Frames*>(frames);
  if (f.count == 48) return _URC_END_OF_STACK;
  f.at[f.count++] = _Unwind_GetIP(context);
  return _URC_NO_REASON;
}

// Whether the allocation whose operator new returns to `caller` is the
// module's: from the caller on, the first frame in the host's code or a
// module's decides; the runtime's frames in between do not.
bool askedByModule(std::uintptr_t caller) {
  if (!rangesKnown) learnRanges();
  if (within(moduleCode, moduleRanges, caller)) return true;
  if (within(hostCode, hostRanges, caller)) return false;
  Frames frames;
  _Unwind_Backtrace(collectFrame, &frames);
  int i = 0;
  while (i < frames.count && frames.at[i] != caller) ++i;
  for (; i < frames.count; ++i) {
    if (within(moduleCode, moduleRanges, frames.at[i])) return true;
    if (within(hostCode, hostRanges, frames.at[i])) return false;
  }
  return false;
}

// True when this allocation is to fail.
bool failHere(void* caller) {
  if (!watching || inHook || !zqsim::lispCall().inCall) return false;
  inHook = true;
  bool fail = false;
  if (askedByModule(reinterpret_cast<std::uintptr_t>(caller))) {
    zqsim::countCall("allocation");
    fail = zqsim::faultNow("allocation");
  }
  inHook = false;
  return fail;
}

}  // namespace

namespace zqsim {

ZQ_HOST_API void watchAllocations(bool on) {
  watching = on;
  rangesKnown = false;
}

void moduleCodeChanged() { rangesKnown = false; }

ZQ_HOST_API void* allocate(std::size_t size, void* caller) {
  if (failHere(caller)) throw std::bad_alloc();
  for (;;) {
    if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

}  // namespace zqsim

#endif
