// A LINE drawn through (command ...) against the same line made by
// entmake, in drawings of two sizes, with the ratios of this one run: the
// cost of the command line and of UNDO's checkpoints (which read the
// drawing once each, twice a command) over entmake's, and how each grows
// with the drawing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/ratio_reporter.h"
#include "console/builtins.h"
#include "console/commands/command_line.h"
#include "console/interpreter.h"
#include "console/sysvars.h"
#include "console/value.h"
#include "sim/sim.h"

namespace {

void drawing(long entities) {
  zqsim::reset();
  lisp::resetSystemVariables();
  lisp::commands::resetCommandLine();
  lisp::setSystemVariable("CMDECHO", lisp::makeInt(0));
  lisp::evalText("(setq i 0) (repeat " + std::to_string(entities) +
                 " (entmake (list '(0 . \"LINE\") (list 10 i 0) (list 11 i 1))) (setq i (1+ i)))");
  lisp::evalText("(command \"_.LINE\" '(0 0) '(1 1) \"\")");  // the history's first image of the drawing
}

void run(benchmark::State& state, const char* script) {
  drawing(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(lisp::evalText(script));
}

void LineCommand(benchmark::State& state) { run(state, "(command \"_.LINE\" '(0 0) '(1 1) \"\")"); }
void Entmake(benchmark::State& state) { run(state, "(entmake '((0 . \"LINE\") (10 0 0) (11 1 1)))"); }

}  // namespace

int main(int argc, char** argv) {
  // --smoke: small drawings and few calls, to prove the benchmark runs.
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  const long small = smoke ? 100 : 1000, large = smoke ? 1000 : 100000;
  lisp::registerCoreBuiltins();
  lisp::registerEntityBuiltins();
  lisp::commands::registerCommandBuiltins();
  for (auto [name, fn] : {std::make_pair("LineCommand", LineCommand), std::make_pair("Entmake", Entmake)}) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, fn)->Arg(small)->Arg(large);
    b->Unit(benchmark::kMicrosecond);
    b->Iterations(smoke ? 5 : 200);
  }
  RatioReporter reporter;
  int benchmarkArgc = 1;
  benchmark::Initialize(&benchmarkArgc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (long size : {small, large}) {
    std::string suffix = "/" + std::to_string(size);
    double command = reporter.time("LineCommand" + suffix), entmake = reporter.time("Entmake" + suffix);
    std::printf("\n%ld entities: LINE by command %.1f us, entmake %.1f us, command / entmake %.1f", size, command,
                entmake, entmake > 0 ? command / entmake : 0.0);
  }
  std::printf("\ntime at %ld entities / time at %ld: LINE by command %.1f, entmake %.1f (size ratio %ld)\n", large,
              small, reporter.ratio("LineCommand", large, small), reporter.ratio("Entmake", large, small),
              large / small);
  return 0;
}
