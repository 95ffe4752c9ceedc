// The picture and the report against reading the drawing: a drawing of
// lines in groups of ten, at 10,000 and 100,000 lines. `x read` is a
// picture's (or report's) time over the time of reading every entity's
// data as the picture reads it, in this run; `growth` its time at the
// larger size over the smaller (10 for a cost that grows with the lines
// alone); bytes/line the picture's size over the lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "bench/ratio_reporter.h"
#include "picture/drawing.h"
#include "picture/picture.h"
#include "sim/sim.h"

namespace {

using zqsim::DataGroup;
using zqsim::Value;

Value point(double x, double y) { return Value::list({Value::ofReal(x), Value::ofReal(y), Value::ofReal(0)}); }

void groupedLines(long lines) {
  zqsim::reset();
  std::vector<AcDbObjectId> members;
  for (long i = 0; i < lines; ++i) {
    double x = static_cast<double>(i % 300) * 1.37, y = static_cast<double>(i / 300) * 2.11;
    members.push_back(zqsim::makeEntity({DataGroup{0, Value::of(L"LINE")}, DataGroup{8, Value::of(L"WALLS")},
                                         DataGroup{10, point(x, y)}, DataGroup{11, point(x + 1, y + 1.5)}}));
    if (members.size() == 10) {
      zqsim::addGroup(L"*", members, true);
      members.clear();
    }
  }
}

void Read(benchmark::State& state) {
  groupedLines(state.range(0));
  for (auto _ : state) {
    long count = 0;
    picture::forEachModelEntity([&](const picture::Entity& entity) { count += static_cast<long>(entity.tags.size()); });
    benchmark::DoNotOptimize(count);
  }
}

void Svg(benchmark::State& state) {
  groupedLines(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = picture::svgPicture().size();
  state.counters["bytes/line"] = static_cast<double>(bytes) / static_cast<double>(state.range(0));
}

void Json(benchmark::State& state) {
  groupedLines(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(picture::jsonReport().size());
}

}  // namespace

int main(int argc, char** argv) {
  // --smoke: small drawings, to prove the benchmarks run.
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  const long small = smoke ? 100 : 10000, large = smoke ? 1000 : 100000;
  for (auto [name, fn] : {std::make_pair("Read", Read), std::make_pair("Svg", Svg), std::make_pair("Json", Json)}) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, fn)->Arg(small)->Arg(large);
    b->Unit(benchmark::kMillisecond);
    b->Iterations(smoke ? 1 : 3);
  }
  int benchmarkArgc = 1;
  benchmark::Initialize(&benchmarkArgc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (long lines : {small, large}) {
    std::string size = "/" + std::to_string(lines);
    double read = reporter.time("Read" + size);
    std::printf("%ld lines: svg %.1f x read (%.0f bytes/line), json %.1f x read\n", lines,
                reporter.time("Svg" + size) / read, reporter.counter("Svg" + size, "bytes/line"),
                reporter.time("Json" + size) / read);
  }
  std::printf("growth from %ld to %ld lines: read %.1f, svg %.1f, json %.1f\n", small, large,
              reporter.ratio("Read", large, small), reporter.ratio("Svg", large, small),
              reporter.ratio("Json", large, small));
  return 0;
}
