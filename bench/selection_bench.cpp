// How the console's selection-set built-ins scale with the set. Each form
// runs against a set of the whole drawing at a small and a large size; the
// report ends with the ratio of the two times measured in this one run:
//   (ssname ss i) at the last index, (ssmemb e ss) and (sslength ss) cost
//   the same whatever the set holds (ratio near 1);
//   ssdel then ssadd of an entity grows with the set at most (ssdel looks
//   for its place), and (ssget "X" filter) reads every entity once: both
//   no faster than the size ratio.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "console/builtins.h"
#include "console/eval.h"
#include "console/interpreter.h"
#include "lisp_forms.h"
#include "sim/sim.h"

namespace {

const Form kForms[] = {
    {"ssname", "(ssname ss lastIndex)"},
    {"ssmemb", "(ssmemb lastEntity ss)"},
    {"sslength", "(sslength ss)"},
    {"ssdel+ssadd", "(progn (ssdel firstEntity ss) (ssadd firstEntity ss))"},
    {"ssget_X_filter", "(ssget \"X\" '((0 . \"CIRCLE\") (-4 . \">\") (40 . 1.0)))"},
};

// A drawing of `entities` lines and circles, and in LISP: ss, the set of
// them all, with its last index, its last entity and its first.
void makeDrawing(long entities) {
  zqsim::reset();
  for (long i = 0; i < entities; ++i) {
    zqsim::addEntity({{0, zqsim::Value::of(i % 2 ? L"CIRCLE" : L"LINE")}, {40, zqsim::Value::ofReal(i % 3)}});
  }
  lisp::evalText("(setq ss (ssget \"X\") lastIndex (1- (sslength ss)) lastEntity (ssname ss lastIndex)"
                 " firstEntity (ssname ss 0))");
}

}  // namespace

int main(int argc, char** argv) {
  // --smoke: the smallest sizes, one iteration each, to prove the benchmarks run.
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  const long small = smoke ? 100 : 1000;
  const long large = smoke ? 1000 : 100000;
  lisp::registerCoreBuiltins();
  lisp::registerSelectionSetBuiltins();
  timeFormsAtTwoSizes(argv, kForms, makeDrawing, small, large, smoke);
  return 0;
}
