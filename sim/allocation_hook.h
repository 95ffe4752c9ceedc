// What the program's global operator new (program_new.cpp) asks of the
// host: memory for one allocation, which fails with std::bad_alloc when
// it is the module's and a fault is due. `caller` is where the program's
// operator new returns to.
#pragma once

#include <cstddef>

#include "../host/hostapi.h"
#include "host_side.h"

namespace zqsim {

ZQ_HOST_API void* allocate(std::size_t size, void* caller);

}  // namespace zqsim
