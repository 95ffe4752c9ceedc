// Drawing files at the size of real ones: loading and saving a large
// drawing (lines in groups of ten, each line naming its group) against
// the limits of the same work, measured in the same run: a plain read of
// the file into memory (x_read), the file read and split into its
// code/value pairs (x_split, a load's limit), and the pairs split and
// written out again to a file that is then synced (x_reemit, a save's
// limit: a save syncs its file too). MB/s is the throughput; mem_x the
// memory the loaded drawing takes as a multiple of the file's size. The
// same drawing as binary DXF: x_ascii is its load's ratio to the ASCII
// file's, measured beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "bench/resident.h"
#include "dxf/dxf.h"
#include "sim/sim.h"

namespace {

std::string g_path, g_binaryPath;
double g_fileBytes = 0;

std::string tag(int code, const std::string& value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%3d\n", code);
  return buffer + value + "\n";
}

std::string hex(long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%lX", value);
  return buffer;
}

// A drawing of about `megabytes` MB.
void writeDrawing(const std::string& path, long megabytes) {
  const long groups = megabytes * 1000000 / 2900, size = 10;
  const long firstLine = 0x100, firstGroup = firstLine + groups * size;
  std::ofstream out(path, std::ios::binary);
  out << tag(0, "SECTION") << tag(2, "HEADER") << tag(9, "$ACADVER") << tag(1, "AC1027") << tag(9, "$HANDSEED")
      << tag(5, hex(firstGroup + groups + 1)) << tag(0, "ENDSEC") << tag(0, "SECTION") << tag(2, "ENTITIES");
  for (long i = 0; i < groups * size; ++i)
    out << tag(0, "LINE") << tag(5, hex(firstLine + i)) << tag(102, "{ACAD_REACTORS")
        << tag(330, hex(firstGroup + i / size)) << tag(102, "}") << tag(330, "1F") << tag(100, "AcDbEntity")
        << tag(8, "LAYER" + std::to_string(i % 7)) << tag(100, "AcDbLine") << tag(10, std::to_string(i * 0.5))
        << tag(20, "12.75") << tag(30, "0.0") << tag(11, std::to_string(i * 0.5 + 3)) << tag(21, "-4.125")
        << tag(31, "0.0");
  out << tag(0, "ENDSEC") << tag(0, "SECTION") << tag(2, "OBJECTS") << tag(0, "DICTIONARY") << tag(5, "C")
      << tag(330, "0") << tag(100, "AcDbDictionary") << tag(3, "ACAD_GROUP") << tag(350, "D") << tag(0, "DICTIONARY")
      << tag(5, "D") << tag(330, "C") << tag(100, "AcDbDictionary");
  char name[32];
  for (long g = 0; g < groups; ++g) {
    std::snprintf(name, sizeof name, "G%08ld", g);
    out << tag(3, name) << tag(350, hex(firstGroup + g));
  }
  for (long g = 0; g < groups; ++g) {
    out << tag(0, "GROUP") << tag(5, hex(firstGroup + g)) << tag(330, "D") << tag(100, "AcDbGroup") << tag(300, "")
        << tag(70, "     0") << tag(71, "     1");
    for (long m = 0; m < size; ++m) out << tag(340, hex(firstLine + g * size + m));
  }
  out << tag(0, "ENDSEC") << tag(0, "EOF");
}

double seconds(const std::function<void()>& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void plainRead() {
  std::ifstream in(g_path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  benchmark::DoNotOptimize(bytes.str().size());
}

// The file read whole, then each pair's code read as a number and its
// value found: what any reader of the file does before it makes anything.
template <typename PairSink>
void splitTags(const PairSink& sink) {
  std::string bytes;
  std::FILE* in = std::fopen(g_path.c_str(), "rb");
  bytes.resize(static_cast<std::size_t>(g_fileBytes));
  if (in == nullptr || std::fread(&bytes[0], 1, bytes.size(), in) != bytes.size()) std::abort();
  std::fclose(in);
  const char* at = bytes.data();
  const char* end = at + bytes.size();
  while (at < end) {
    const char* codeEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (codeEnd == nullptr) break;
    while (at < codeEnd && *at == ' ') ++at;
    int code = 0;
    std::from_chars(at, codeEnd, code);
    const char* value = codeEnd + 1;
    const char* valueEnd = static_cast<const char*>(std::memchr(value, '\n', static_cast<std::size_t>(end - value)));
    if (valueEnd == nullptr) valueEnd = end;
    sink(code, std::string_view(value, static_cast<std::size_t>(valueEnd - value)));
    at = valueEnd + 1;
  }
}

void tagSplit() {
  std::size_t sum = 0;
  splitTags([&](int code, std::string_view value) { sum += static_cast<std::size_t>(code) + value.size(); });
  benchmark::DoNotOptimize(sum);
}

// Each pair written out again as a file holds it, through one buffered
// stream, and the file synced as a save syncs it.
void splitAndReemit() {
  std::string target = g_path + ".reemitted";
  std::FILE* out = std::fopen(target.c_str(), "wb");
  if (out == nullptr) std::abort();
  splitTags([&](int code, std::string_view value) {
    char digits[12], line[16];
    std::size_t size = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, code).ptr - digits);
    std::size_t pad = size < 3 ? 3 - size : 0;
    std::memset(line, ' ', pad);
    std::memcpy(line + pad, digits, size);
    line[pad + size] = '\n';
    std::fwrite(line, 1, pad + size + 1, out);
    std::fwrite(value.data(), 1, value.size(), out);
    std::fputc('\n', out);
  });
  std::fflush(out);
  fsync(fileno(out));
  std::fclose(out);
  std::filesystem::remove(target);
}

void report(benchmark::State& state, double total, double read, const char* limitName, double limit) {
  state.counters["x_read"] = total / read;
  state.counters[limitName] = total / limit;
  state.counters["MB/s"] = g_fileBytes * static_cast<double>(state.iterations()) / total / 1e6;
}

void PlainRead(benchmark::State& state) {
  for (auto _ : state) plainRead();
}

void TagSplit(benchmark::State& state) {
  for (auto _ : state) tagSplit();
}

void SplitAndReemit(benchmark::State& state) {
  for (auto _ : state) splitAndReemit();
}

void Load(benchmark::State& state) {
  double total = 0, read = 0, split = 0;
  for (auto _ : state) {
    state.PauseTiming();
    zqsim::reset();
    read += seconds(plainRead);
    split += seconds(tagSplit);
    long before = residentBytes();
    state.ResumeTiming();
    std::string error;
    total += seconds([&] {
      if (!zqsim::openDrawing(g_path, error)) state.SkipWithError(error.c_str());
    });
    // The first load alone: later ones reuse what the previous drawing freed.
    if (state.counters.count("mem_x") == 0)
      state.counters["mem_x"] = static_cast<double>(residentBytes() - before) / g_fileBytes;
  }
  report(state, total, read, "x_split", split);
}

void LoadBinary(benchmark::State& state) {
  double total = 0, ascii = 0;
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    zqsim::reset();
    ascii += seconds([&] { zqsim::openDrawing(g_path, error); });
    zqsim::reset();
    state.ResumeTiming();
    total += seconds([&] {
      if (!zqsim::openDrawing(g_binaryPath, error)) state.SkipWithError(error.c_str());
    });
  }
  state.counters["x_ascii"] = total / ascii;
}

// Saves of the working drawing, each beside a plain read of the file.
void timeSaves(benchmark::State& state) {
  std::string target = g_path + ".saved", error;
  double total = 0, read = 0, reemit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    read += seconds(plainRead);
    reemit += seconds(splitAndReemit);
    state.ResumeTiming();
    total += seconds([&] {
      if (!zqsim::saveDrawing(target, error)) state.SkipWithError(error.c_str());
    });
  }
  report(state, total, read, "x_reemit", reemit);
  std::filesystem::remove(target);
}

void SaveUnchanged(benchmark::State& state) {
  std::string error;
  zqsim::reset();
  if (!zqsim::openDrawing(g_path, error)) state.SkipWithError(error.c_str());
  timeSaves(state);
}

void SaveUnchangedBinary(benchmark::State& state) {
  std::string error;
  zqsim::reset();
  if (!zqsim::openDrawing(g_binaryPath, error)) state.SkipWithError(error.c_str());
  timeSaves(state);
}

// Every group loses its first member: each group and each of those lines
// is written anew.
void SaveRegrouped(benchmark::State& state) {
  std::string error;
  zqsim::reset();
  if (!zqsim::openDrawing(g_path, error)) state.SkipWithError(error.c_str());
  for (const zqsim::GroupInfo& group : zqsim::groups()) {
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, group.id, AcDb::kForWrite, AcDbGroup::desc()) != Acad::eOk) continue;
    static_cast<AcDbGroup*>(object)->remove(group.members.front());
    object->close();
  }
  timeSaves(state);
}

}  // namespace

int main(int argc, char** argv) {
  // --smoke: a drawing of 1 MB, one iteration each, to prove the benchmarks run.
  // Without it, Google Benchmark's own options (--benchmark_format=json, say).
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  const long megabytes = smoke ? 1 : 100;
  g_path = (std::filesystem::temp_directory_path() / ("zq_dxf_bench_" + std::to_string(megabytes) + ".dxf")).string();
  if (!std::filesystem::exists(g_path)) writeDrawing(g_path, megabytes);
  g_fileBytes = static_cast<double>(std::filesystem::file_size(g_path));
  g_binaryPath = g_path + ".binary";
  std::string error;
  if (!std::filesystem::exists(g_binaryPath) &&
      !(zqsim::openDrawing(g_path, error) && zqsim::saveDrawing(g_binaryPath, error, zqsim::FileFormat::Binary))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("drawing: %s, %.1f MB\n", g_path.c_str(), g_fileBytes / 1e6);
  for (auto* b :
       {benchmark::RegisterBenchmark("PlainRead", PlainRead), benchmark::RegisterBenchmark("TagSplit", TagSplit),
        benchmark::RegisterBenchmark("SplitAndReemit", SplitAndReemit), benchmark::RegisterBenchmark("Load", Load),
        benchmark::RegisterBenchmark("SaveUnchanged", SaveUnchanged),
        benchmark::RegisterBenchmark("LoadBinary", LoadBinary),
        benchmark::RegisterBenchmark("SaveUnchangedBinary", SaveUnchangedBinary),
        benchmark::RegisterBenchmark("SaveRegrouped", SaveRegrouped)}) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
    b->Iterations(smoke ? 1 : 3);
  }
  int benchmarkArgc = smoke ? 1 : argc;
  benchmark::Initialize(&benchmarkArgc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
