// What the console's string functions cost as the string grows: strlen
// is constant time and substr costs the part it takes, whatever the
// string's length. Each runs at 1 K to 1 M characters (not ASCII, so the
// character index is in use); the fitted complexity at the end of each
// family says whether the cost grows with the length: (1) it does not.
// wcmatch of a pattern made only of '[' against as many of them grows with
// the length, (N) or (NlgN), from 1 K to 64 K characters (it grew as the
// square, 900 times as slow at 64 K; with stars, as the cube).
#include <benchmark/benchmark.h>

#include <string>

#include "builtins.h"
#include "eval.h"
#include "reader.h"

namespace {

// A string of `characters` characters, one in three beyond ASCII, bound to S.
void bindString(long characters) {
  std::string text;
  for (long i = 0; i < characters; ++i) text += (i % 3 == 0) ? "\xE6\x97\xA5" : "a";
  lisp::as<lisp::Symbol>(lisp::intern("S")).value = lisp::makeString(text);
}

// S and P both `characters` unclosed brackets.
void bindBrackets(long characters) {
  const lisp::Value brackets = lisp::makeString(std::string(static_cast<std::size_t>(characters), '['));
  lisp::as<lisp::Symbol>(lisp::intern("S")).value = brackets;
  lisp::as<lisp::Symbol>(lisp::intern("P")).value = brackets;
}

void run(benchmark::State& state, const char* expression, void (*bind)(long) = bindString) {
  bind(state.range(0));
  lisp::TextSource source(expression);
  lisp::Value form;
  lisp::readExpression(source, form);
  lisp::eval(form);  // the first call makes the index
  for (auto _ : state) benchmark::DoNotOptimize(lisp::eval(form));
  state.SetComplexityN(state.range(0));
}

void Strlen(benchmark::State& state) { run(state, "(strlen s)"); }
void SubstrOfTenInTheMiddle(benchmark::State& state) { run(state, "(substr s (/ (strlen s) 2) 10)"); }
void SubstrOfTenAtTheEnd(benchmark::State& state) { run(state, "(substr s (- (strlen s) 10))"); }
void WcmatchOfBrackets(benchmark::State& state) { run(state, "(wcmatch s p)", bindBrackets); }

}  // namespace

int main(int argc, char** argv) {
  lisp::registerCoreBuiltins();
  for (auto* b : {benchmark::RegisterBenchmark("Strlen", Strlen),
                  benchmark::RegisterBenchmark("SubstrOfTenInTheMiddle", SubstrOfTenInTheMiddle),
                  benchmark::RegisterBenchmark("SubstrOfTenAtTheEnd", SubstrOfTenAtTheEnd)})
    b->RangeMultiplier(32)->Range(1 << 10, 1 << 20)->Complexity();
  benchmark::RegisterBenchmark("WcmatchOfBrackets", WcmatchOfBrackets)
      ->RangeMultiplier(4)
      ->Range(1 << 10, 1 << 16)
      ->Complexity();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
