#include "tests/common/limited_heap.h"

#include <cstdlib>
#include <new>

namespace limited_heap {

std::size_t bytesInUse = 0;
std::size_t byteLimit = kNoLimit;

namespace {

// Each block carries its size in front, so that a release gives it back.
const std::size_t kHeader = alignof(std::max_align_t);

void* allocate(std::size_t size) {
  if (byteLimit != kNoLimit && (size > byteLimit || bytesInUse > byteLimit - size)) throw std::bad_alloc();
  char* block = static_cast<char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  bytesInUse += size;
  return block + kHeader;
}

void release(void* memory) noexcept {
  if (memory == nullptr) return;
  char* block = static_cast<char*>(memory) - kHeader;
  bytesInUse -= *reinterpret_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace
}  // namespace limited_heap

using limited_heap::allocate;
using limited_heap::release;

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept { release(memory); }
void operator delete[](void* memory) noexcept { release(memory); }
void operator delete(void* memory, std::size_t) noexcept { release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { release(memory); }
