// The global operator new of every program that links the host, compiled
// into the program itself: a program's own definition is the one the whole
// process uses, ahead of the C++ runtime's and of a sanitizer's (whose
// heap still serves it through malloc), so that the host sees each of a
// module's allocations and can make one fail. Each one returns to its
// caller directly (noinline), so that the host is told who asked.
#include <cstdlib>
#include <new>

#include "allocation_hook.h"

__attribute__((noinline)) void* operator new(std::size_t size) {
  return zqsim::allocate(size, __builtin_return_address(0));
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
  return zqsim::allocate(size, __builtin_return_address(0));
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return zqsim::allocate(size, __builtin_return_address(0));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return zqsim::allocate(size, __builtin_return_address(0));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
