// Memory that runs out on demand, for programs that show what happens then
// (the interpreter's tests, its fuzzer): this is the program's global
// operator new, and an allocation fails (std::bad_alloc, or null for the
// nothrow forms) while it would take the bytes in use past the limit;
// freed blocks give their bytes back. A program that links it and the
// host sets ZQ_OWN_OPERATOR_NEW, so as not to meet the host's.
#pragma once

#include <cstddef>

namespace limited_heap {

const std::size_t kNoLimit = static_cast<std::size_t>(-1);
extern std::size_t bytesInUse;
extern std::size_t byteLimit;  // kNoLimit: allocations fail only as malloc does

}  // namespace limited_heap
