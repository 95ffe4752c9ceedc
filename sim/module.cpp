// The loader: brings a module in as the host's loader does, and the two
// system calls a module's frame makes of it on Linux.
#include <algorithm>
#include <exception>

#include "state.h"

#if !defined(_WIN32)
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace zqsim {

namespace {

#if !defined(_WIN32)
typedef BOOL(WINAPI* LibraryEntry)(HINSTANCE, DWORD, void*);

// Linux has no library entry: the loader calls the module's DllMain, when
// it exports one, as the system would.
void callLibraryEntry(void* handle, DWORD reason) {
  if (void* entry = dlsym(handle, "DllMain"))
    reinterpret_cast<LibraryEntry>(entry)(static_cast<HINSTANCE>(handle), reason, nullptr);
}
#endif

}  // namespace

std::unique_ptr<Module> Module::load(const std::string& path, std::string& error) {
#if defined(_WIN32)
  std::wstring widePath = fromUtf8(path);
  HMODULE handle = LoadLibraryW(widePath.c_str());
  if (handle == nullptr) {
    error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  auto entry = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(handle, "acrxEntryPoint")));
  if (entry == nullptr) {
    error = path + " does not export acrxEntryPoint";
    FreeLibrary(handle);
    return nullptr;
  }
#else
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = reason ? reason : "cannot load " + path;
    return nullptr;
  }
  auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, "acrxEntryPoint"));
  if (entry == nullptr) {
    error = path + " does not export acrxEntryPoint";
    dlclose(handle);
    return nullptr;
  }
  moduleLoader().modulePaths[handle] = path;
  callLibraryEntry(handle, DLL_PROCESS_ATTACH);
#endif
  return std::unique_ptr<Module>(new Module(handle, path, entry));
}

Module::Module(void* handle, std::string path, EntryPoint entry)
    : m_handle(handle), m_path(std::move(path)), m_entry(entry) {
  moduleLoader().moduleEntries.push_back(reinterpret_cast<void*>(entry));
  moduleCodeChanged();
}

Module::~Module() {
  std::vector<void*>& entries = moduleLoader().moduleEntries;
  entries.erase(std::find(entries.begin(), entries.end(), reinterpret_cast<void*>(m_entry)));
  moduleCodeChanged();
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(m_handle));
#else
  callLibraryEntry(m_handle, DLL_PROCESS_DETACH);
  dlclose(m_handle);
  moduleLoader().modulePaths.erase(m_handle);
#endif
}

void* Module::symbol(const char* name) const {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
#else
  return dlsym(m_handle, name);
#endif
}

// Nothing may be thrown across the host boundary; one that is, is caught
// here and reported, and the host goes on as after any message.
AcRx::AppRetCode Module::send(AcRx::AppMsgCode message, void* packet) {
  try {
    return m_entry(message, packet);
  } catch (const std::exception& thrown) {
    breach(std::string("an exception left acrxEntryPoint: ") + thrown.what());
  } catch (...) {
    breach("an exception left acrxEntryPoint");
  }
  return AcRx::kRetError;
}

}  // namespace zqsim

#if !defined(_WIN32)
using namespace zqsim;

// A module's string table lives in its Windows resources; on Linux there is
// none, so no string is ever found.
extern "C" ZQ_HOST_API int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
  record("LoadStringW", [&] { return CallText{pointerText(instance), decimal(id), decimal(size)}; });
  if (buffer != nullptr && size > 0) buffer[0] = 0;
  return 0;
}

// The path the loader loaded the handle from, truncated to the buffer as
// Windows does; null asks for the program's own path.
extern "C" ZQ_HOST_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  record("GetModuleFileNameW", [&] { return CallText{pointerText(module), decimal(size)}; });
  std::string path;
  if (module == nullptr) {
    char own[4096];
    ssize_t length = readlink("/proc/self/exe", own, sizeof own - 1);
    if (length > 0) path.assign(own, static_cast<std::size_t>(length));
  } else {
    auto found = moduleLoader().modulePaths.find(module);
    if (found != moduleLoader().modulePaths.end()) path = found->second;
  }
  if (path.empty() || buffer == nullptr || size == 0) return 0;
  std::wstring wide = fromUtf8(path);
  DWORD copied = wide.size() < size ? static_cast<DWORD>(wide.size()) : size - 1;
  wide.copy(buffer, copied);
  buffer[copied] = 0;
  return wide.size() < size ? copied : size;
}
#endif
