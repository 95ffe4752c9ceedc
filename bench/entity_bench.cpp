// entmake and entmod in the host against the size of the drawing: one call
// with 10,000 entities and with 100,000, made by scripts or read from a
// file, as a ratio of the two times measured in this run (near 1 when a
// call costs the same whatever the drawing's size); and entget of an
// entity in a group, in a drawing whose lines are all in groups of ten,
// whose reactors name the groups that hold it. bytes/call is how much
// the process grew over the calls of the larger run: entmod over and over
// must not make the drawing grow; bytes/entity what a made line costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/ratio_reporter.h"
#include "bench/resident.h"
#include "dxf/dxf.h"
#include "sim/sim.h"

namespace {

using zqsim::DataGroup;
using zqsim::Value;

Value point(double x, double y) { return Value::list({Value::ofReal(x), Value::ofReal(y), Value::ofReal(0)}); }

std::vector<DataGroup> lineData(long i) {
  return {DataGroup{0, Value::of(L"LINE")}, DataGroup{8, Value::of(i % 2 ? L"WALLS" : L"DOORS")},
          DataGroup{10, point(static_cast<double>(i), 0)}, DataGroup{11, point(static_cast<double>(i), 1)}};
}

void madeDrawing(long entities) {
  zqsim::reset();
  for (long i = 0; i < entities; ++i) zqsim::makeEntity(lineData(i));
}

// A drawing file of `entities` lines, written once.
std::string drawingFile(long entities) {
  std::string path =
      (std::filesystem::temp_directory_path() / ("zq_entity_bench_" + std::to_string(entities) + ".dxf")).string();
  if (std::filesystem::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  auto tag = [&](int code, const std::string& value) { out << code << "\n" << value << "\n"; };
  tag(0, "SECTION"), tag(2, "HEADER"), tag(9, "$ACADVER"), tag(1, "AC1027"), tag(0, "ENDSEC");
  tag(0, "SECTION"), tag(2, "ENTITIES");
  char handle[32];
  for (long i = 0; i < entities; ++i) {
    std::snprintf(handle, sizeof handle, "%lX", 0x100 + i);
    tag(0, "LINE"), tag(5, handle), tag(100, "AcDbEntity"), tag(8, "0"), tag(100, "AcDbLine");
    tag(10, std::to_string(i)), tag(20, "0.0"), tag(30, "0.0"), tag(11, std::to_string(i)), tag(21, "1.0"),
        tag(31, "0.0");
  }
  tag(0, "ENDSEC"), tag(0, "EOF");
  return path;
}

// entmod of a hundred of the drawing's entities in turn, over and over,
// each time with a new end point and colour.
void modifyInTurn(benchmark::State& state) {
  std::vector<AcDbObjectId> ids = zqsim::entityIds();
  ids.resize(std::min<std::size_t>(ids.size(), 100));
  std::size_t next = 0;
  long calls = 0, before = residentBytes();
  for (auto _ : state) {
    ads_name name;
    zqsim::entityName(ids[next], name);
    next = (next + 1) % ids.size();
    benchmark::DoNotOptimize(
        zqsim::modifyEntity({DataGroup{-1, Value::ename(name)}, DataGroup{62, Value::of(1LL + calls % 200)},
                             DataGroup{11, point(static_cast<double>(calls), 2)}}));
    ++calls;
  }
  state.counters["bytes/call"] = static_cast<double>(residentBytes() - before) / static_cast<double>(calls);
}

// bytes/entity: how much the process grew while the drawing was made.
void MakeEntity(benchmark::State& state) {
  const long before = residentBytes();
  madeDrawing(state.range(0));
  state.counters["bytes/entity"] = static_cast<double>(residentBytes() - before) / static_cast<double>(state.range(0));
  long i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(zqsim::makeEntity(lineData(i++)));
}

void ModifyMade(benchmark::State& state) {
  madeDrawing(state.range(0));
  modifyInTurn(state);
}

void ModifyLoaded(benchmark::State& state) {
  zqsim::reset();
  std::string error;
  if (!zqsim::openDrawing(drawingFile(state.range(0)), error)) state.SkipWithError(error.c_str());
  modifyInTurn(state);
}

// entget of grouped entities in turn, with 1,000 and 10,000 groups.
void EntgetGrouped(benchmark::State& state) {
  madeDrawing(state.range(0));
  std::vector<AcDbObjectId> ids = zqsim::entityIds();
  for (std::size_t i = 0; i + 10 <= ids.size(); i += 10)
    zqsim::addGroup(L"G" + std::to_wstring(i), std::vector<AcDbObjectId>(ids.begin() + i, ids.begin() + i + 10));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zqsim::objectData(ids[next]));
    next = (next + 7919) % ids.size();
  }
}

}  // namespace

int main(int argc, char** argv) {
  // --smoke: small drawings and few calls, to prove the benchmarks run.
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  const long small = smoke ? 100 : 10000, large = smoke ? 1000 : 100000;
  for (auto [name, fn] :
       {std::make_pair("MakeEntity", MakeEntity), std::make_pair("ModifyMade", ModifyMade),
        std::make_pair("ModifyLoaded", ModifyLoaded), std::make_pair("EntgetGrouped", EntgetGrouped)}) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, fn)->Arg(small)->Arg(large);
    b->Unit(benchmark::kMicrosecond);
    b->Iterations(smoke ? 10 : 20000);
  }
  runAndReportRatios(argv, {"MakeEntity", "ModifyMade", "ModifyLoaded", "EntgetGrouped"}, small, large);
  return 0;
}
