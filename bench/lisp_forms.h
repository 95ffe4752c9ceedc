// Timing one LISP form of the console's library, read once and evaluated
// at every iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "console/eval.h"
#include "console/reader.h"

inline lisp::Value formOf(const char* text) {
  lisp::TextSource source(text);
  lisp::Value form;
  lisp::readExpression(source, form);
  return form;
}

inline void evalEachIteration(benchmark::State& state, const char* text) {
  const lisp::Value form = formOf(text);
  for (auto _ : state) benchmark::DoNotOptimize(lisp::eval(form));
}

struct Form {
  const char* name;
  const char* text;
};

// Each form timed on the drawing `makeDrawing` builds at the small size and
// at the large one (one iteration each for a smoke run), then the ratios of
// the two times.
template <std::size_t N>
void timeFormsAtTwoSizes(char** argv, const Form (&forms)[N], void (*makeDrawing)(long), long small, long large,
                         bool smoke) {
  std::vector<std::string> names;
  for (const Form& form : forms) {
    const char* text = form.text;
    benchmark::internal::Benchmark* b =
        benchmark::RegisterBenchmark(form.name, [makeDrawing, text](benchmark::State& state) {
          makeDrawing(state.range(0));
          evalEachIteration(state, text);
        });
    b->Arg(small)->Arg(large)->Unit(benchmark::kMicrosecond);
    if (smoke) b->Iterations(1);
    names.push_back(form.name);
  }
  runAndReportRatios(argv, names, small, large);
}
