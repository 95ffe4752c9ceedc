// LISP values as the simulated host passes them, and back.
#pragma once

#include "../sim/sim.h"
#include "value.h"

namespace lisp {

// Throws "bad argument type" for what the host cannot carry (a symbol, a
// function, a list with a dotted end longer than a pair).
zqsim::Value toHostValue(const Value& value);
Value fromHostValue(const zqsim::Value& value);

}  // namespace lisp
