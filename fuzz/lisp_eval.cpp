// The console's reader and evaluator on any text, run as a script is run.
// With the interpreter's bounds on evaluation steps and depth, and memory
// bounded here, every input ends, in its values or in an AutoLISP error;
// a crash, a leak or any other way out is a finding. Each input starts
// from the same bindings, those of the built-ins. The built-ins that read or write files or wait
// for the user are refused here: a fuzzer must neither touch the disk nor
// wait on its input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "builtins.h"
#include "eval.h"
#include "interpreter.h"
#include "sysvars.h"
#include "tests/common/limited_heap.h"
#include "value.h"

namespace {

const std::size_t kMemoryPerInput = 32u << 20;

lisp::Value refused(lisp::Args&) { throw lisp::LispError("not available while fuzzing"); }

const lisp::BuiltinReg kRefused[] = {
    {"load", refused, 0, -1},
    {"open", refused, 0, -1},
    {"read-line", refused, 0, -1},
    {"findfile", refused, 0, -1},
    {"getstring", refused, 0, -1},
    {"getint", refused, 0, -1},
    {"getreal", refused, 0, -1},
    {"getdist", refused, 0, -1},
    {"getpoint", refused, 0, -1},
    {"getkword", refused, 0, -1},
    {"getangle", refused, 0, -1},
    {"getorient", refused, 0, -1},
    {"getcorner", refused, 0, -1},
    {"getfiled", refused, 0, -1},
    {"grread", refused, 0, -1},
    {"vl-file-copy", refused, 0, -1},
    {"vl-file-delete", refused, 0, -1},
    {"vl-file-rename", refused, 0, -1},
    {"vl-file-size", refused, 0, -1},
    {"vl-file-systime", refused, 0, -1},
    {"vl-file-directory-p", refused, 0, -1},
    {"vl-directory-files", refused, 0, -1},
    {"vl-mkdir", refused, 0, -1},
    {"vl-filename-mktemp", refused, 0, -1},
    {"load_dialog", refused, 0, -1},
    {"start_dialog", refused, 0, -1},
    {nullptr, nullptr, 0, 0},
};

// The built-ins' bindings, taken once.
const lisp::Bindings& builtins() {
  static const lisp::Bindings bound = [] {
    lisp::registerCoreBuiltins();
    lisp::registerBuiltins(kRefused);
    return lisp::currentBindings();
  }();
  return bound;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lisp::Limits limits;
  limits.maxDepth = 1000;
  limits.maxSteps = 10000;
  lisp::setLimits(limits);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lisp::restoreBindings(builtins());
  lisp::resetSystemVariables();
  limited_heap::byteLimit = limited_heap::bytesInUse + kMemoryPerInput;
  lisp::runScript(std::string(reinterpret_cast<const char*>(data), size));
  limited_heap::byteLimit = limited_heap::kNoLimit;
  lisp::restoreBindings(builtins());  // what the script made is freed before the next
  return 0;
}
