// Timing one LISP form of the console's library, read once and evaluated
// at every iteration.
#pragma once

#include <benchmark/benchmark.h>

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
