// Basic types shared by every host header, and the marker for functions the
// host library exports. The module only ever imports them.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#if defined(ZQ_BUILDING_HOST)
#define ZQ_HOST_API __declspec(dllexport)
#else
#define ZQ_HOST_API __declspec(dllimport)
#endif
#else
#define ZQ_HOST_API __attribute__((visibility("default")))
#endif

typedef wchar_t ACHAR;

namespace Adesk {
typedef std::int16_t Int16;
typedef std::int32_t Int32;
typedef std::uint32_t UInt32;
typedef std::int64_t Int64;
typedef std::intptr_t IntPtr;
typedef std::intptr_t IntDbId;
typedef bool Boolean;
}  // namespace Adesk

#if defined(_WIN32)
#include <windows.h>
#else
// The Windows names the module's frame uses; on Linux the host library
// stands in for the few system calls behind them.
typedef void* HINSTANCE;
typedef void* HMODULE;
typedef int BOOL;
typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef wchar_t* LPWSTR;
#define TRUE 1
#define FALSE 0
#define WINAPI
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
extern "C" ZQ_HOST_API int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
extern "C" ZQ_HOST_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
#endif
