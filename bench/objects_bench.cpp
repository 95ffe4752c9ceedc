// The object model against the size of the drawing. Each form runs on a
// drawing of lines at a small and a large size; the report ends with the
// ratio of the two times measured in this one run, all near 1: a
// property read or written, an entity added and the walk of model space
// by index ((vla-item ms i), as scripts loop over (vla-get-count ms)) cost
// the same whatever the drawing holds, and so does entget beside them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "console/builtins.h"
#include "console/interpreter.h"
#include "lisp_forms.h"
#include "objects/builtins.h"
#include "sim/sim.h"

namespace {

const Form kForms[] = {
    {"vla-get-layer", "(vla-get-layer last)"},   {"entget", "(entget lastName)"},
    {"vla-put-color", "(vla-put-color last 3)"}, {"vla-item_ms_i", "(vla-item ms (setq i (rem (1+ i) n)))"},
    {"vla-addline", "(vla-addline ms from to)"},
};

// A drawing of `entities` lines, and in LISP: ms, n its count, the last
// line as an object and as a name, two points.
void makeDrawing(long entities) {
  zqsim::reset();
  for (long i = 0; i < entities; ++i)
    zqsim::makeEntity({{0, zqsim::Value::of(L"LINE")},
                       {10, zqsim::Value::list({zqsim::Value::ofReal(0), zqsim::Value::ofReal(0)})},
                       {11, zqsim::Value::list({zqsim::Value::ofReal(1), zqsim::Value::ofReal(i)})}});
  lisp::evalText(
      "(setq ms (vla-get-modelspace (vla-get-activedocument (vlax-get-acad-object))) n (vla-get-count ms) i 0"
      " lastName (entlast) last (vlax-ename->vla-object lastName)"
      " from (vlax-3d-point 0 0 0) to (vlax-3d-point 1 1 0))");
}

}  // namespace

int main(int argc, char** argv) {
  // --smoke: the smallest sizes, one iteration each, to prove the benchmarks run.
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  const long small = smoke ? 100 : 10000;
  const long large = smoke ? 1000 : 100000;
  lisp::registerCoreBuiltins();
  lisp::registerEntityBuiltins();
  lisp::objects::registerObjectModelBuiltins();
  lisp::evalText("(vl-load-com)");
  timeFormsAtTwoSizes(argv, kForms, makeDrawing, small, large, smoke);
  return 0;
}
