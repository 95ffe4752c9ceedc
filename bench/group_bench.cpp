// The group functions against the limit: for drawings of G groups of M
// members and selections of S lines, each function's time per call beside
// that of a bare walk of the group dictionary (bare_walk_module.cpp) in the
// same run, and the host operations each call makes beside the fewest its
// work needs. Three sweeps double one of G, M and S at a time, so that the
// growth from one size to the next shows whether a cost is linear.
//
//   group_bench [--smoke] [--once] [--sweep G|M|S] [Google Benchmark's own options]
//
// --smoke: small sizes, one call each, to prove the benchmarks run.
// --sweep: that sweep only.
// --once: the full sizes, one timed call each, as instruction counts under
// callgrind want them (valgrind --tool=callgrind
// --toggle-collect='*timedInvoke*').
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "group_probes.h"
#include "group_table.h"
#include "ratio_reporter.h"

namespace {

std::unique_ptr<zqsim::Module> module;
std::unique_ptr<zqsim::Module> bareWalk;

// The drawing the last probe left, reused while probes leave it as it was:
// the sizes of one sweep that differ in S only share one drawing.
GroupDrawing current;
bool currentIntact = false;

const GroupDrawing& drawingOf(const DrawingSize& size, bool fresh) {
  const DrawingSize& built = current.size;
  const bool same = built.groups == size.groups && built.members == size.members;
  if (fresh || !currentIntact || !same) buildGroupDrawing(size, current);
  else if (built.selected != size.selected) selectLines(current, size.selected);
  currentIntact = true;
  return current;
}

// One call, timed, as zqhost makes it (a list result comes back as the
// host's copy of its chain, which zqhost reads into its own values); apart
// so that callgrind can count it alone.
__attribute__((noinline)) zqsim::CallResult timedInvoke(zqsim::Module& target, int code,
                                                        const std::vector<zqsim::Value>& args, double& seconds) {
  const auto start = std::chrono::steady_clock::now();
  zqsim::CallResult result = zqsim::invokeReadingChain(target, code, args);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

// The mean time of the fastest of five equal batches of calls: another
// process's use of the machine slows some batches, seldom all.
class FastestBatch {
 public:
  explicit FastestBatch(long calls) : m_size(std::max(1L, calls / 5)) {}
  void add(double seconds) {
    m_sum += seconds;
    if (++m_count < m_size) return;
    const double mean = m_sum / static_cast<double>(m_count);
    if (m_best < 0 || mean < m_best) m_best = mean;
    m_sum = 0;
    m_count = 0;
  }
  double seconds() const { return m_best; }

 private:
  long m_size;
  long m_count = 0;
  double m_sum = 0;
  double m_best = -1;
};

// The limit's time on the drawing as it stands, taken just before a call
// of a function that walks the whole dictionary: the ratio of the two then
// compares calls made moments apart, whatever else the machine is doing.
double limitNow() {
  const auto start = std::chrono::steady_clock::now();
  zqsim::invokeReadingChain(*bareWalk, -1, std::vector<zqsim::Value>());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times each call alone (the drawing is built and each change undone
// outside the timing) and counts the host operations of the last one. A
// first call, untimed, warms what the host keeps between calls.
void measure(benchmark::State& state, const GroupProbe* probe, DrawingSize size) {
  zqsim::Module& target = probe->code < 0 ? *bareWalk : *module;
  const bool besideLimit = probe->code >= 0 && !probe->oneGroup;
  long call = 0;
  long long operations = 0;
  FastestBatch fastest(static_cast<long>(state.max_iterations));
  FastestBatch limit(static_cast<long>(state.max_iterations));
  if (!probe->destroysDrawing) {
    const GroupDrawing& drawing = drawingOf(size, false);
    const zqsim::CallResult result = zqsim::invokeReadingChain(target, probe->code, probe->arguments(drawing, call));
    if (probe->undo != nullptr) probe->undo(drawing, call, result);
    ++call;
  }
  for (auto _ : state) {
    const GroupDrawing& drawing = drawingOf(size, probe->destroysDrawing);
    const std::vector<zqsim::Value> args = probe->arguments(drawing, call);
    if (besideLimit) limit.add(limitNow());
    const long long before = zqsim::hostOperations();
    double seconds = 0;
    const zqsim::CallResult result = timedInvoke(target, probe->code, args, seconds);
    operations = zqsim::hostOperations() - before;
    state.SetIterationTime(seconds);
    fastest.add(seconds);
    if (probe->undo != nullptr) probe->undo(drawing, call, result);
    if (probe->destroysDrawing) currentIntact = false;
    ++call;
  }
  state.counters["best_us"] = fastest.seconds() * 1e6;
  if (besideLimit) state.counters["limit_us"] = limit.seconds() * 1e6;
  state.counters["host_ops"] = static_cast<double>(operations);
  state.counters["fewest"] = static_cast<double>(probe->fewestOperations(current.figures));
  if (!zqsim::breaches().empty()) state.SkipWithError(zqsim::breaches().front().c_str());
}

std::vector<Sweep> sweeps(bool smoke) {
  if (smoke)
    return {{"G", "doubling G (M = 4, every line selected)", {{100, 4, 0}, {200, 4, 0}}},
            {"M", "doubling M (G = 100, every line selected)", {{100, 1, 0}, {100, 2, 0}}},
            {"S", "doubling S (G = 100, M = 4: 200 lines)", {{100, 4, 100}, {100, 4, 200}}}};
  return {{"G",
           "doubling G (M = 10, every line selected)",
           {{12500, 10, 0}, {25000, 10, 0}, {50000, 10, 0}, {100000, 10, 0}}},
          {"M",
           "doubling M (G = 5,000, every line selected)",
           {{5000, 1, 0},
            {5000, 2, 0},
            {5000, 4, 0},
            {5000, 8, 0},
            {5000, 16, 0},
            {5000, 32, 0},
            {5000, 64, 0},
            {5000, 100, 0}}},
          {"S",
           "doubling S (G = 20,000, M = 10: 100,000 lines)",
           {{20000, 10, 12500}, {20000, 10, 25000}, {20000, 10, 50000}, {20000, 10, 100000}}}};
}

bool loadModules() {
  std::string error;
  module = zqsim::Module::load(ZQ_MODULE_PATH, error);
  if (module) bareWalk = zqsim::Module::load(ZQ_BARE_WALK_PATH, error);
  if (bareWalk) return true;
  std::fprintf(stderr, "cannot load a module: %s\n", error.c_str());
  return false;
}

// Runs the sweep's benchmarks and prints its table; false on a breach.
bool runSweep(const Sweep& sweep, bool once, std::vector<char*> benchmarkArgs) {
  if (!loadModules()) return false;
  for (const DrawingSize& size : sweep.sizes)
    for (int p = 0; p < kGroupProbeCount; ++p) {
      const GroupProbe* probe = &kGroupProbes[p];
      benchmark::internal::Benchmark* b =
          benchmark::RegisterBenchmark(runName(sweep, *probe, size).c_str(), measure, probe, size);
      b->UseManualTime()->Unit(benchmark::kMicrosecond);
      if (once) b->Iterations(1);
      // A call that spends its drawing is timed a few times only: each needs a new one.
      else if (probe->destroysDrawing) b->Iterations(size.groups * size.members > 200000 ? 2 : 5);
    }
  int benchmarkArgc = static_cast<int>(benchmarkArgs.size());
  benchmarkArgs.push_back(nullptr);
  benchmark::Initialize(&benchmarkArgc, benchmarkArgs.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printSweep(reporter, sweep);
  std::fflush(stdout);
  const bool clean = zqsim::breaches().empty();
  module.reset();
  bareWalk.reset();
  return clean;
}

}  // namespace

int main(int argc, char** argv) {
  bool smoke = false;
  bool once = false;
  const char* only = nullptr;
  std::vector<char*> benchmarkArgs = {argv[0]};  // the rest are Google Benchmark's own
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) smoke = once = true;
    else if (std::strcmp(argv[i], "--once") == 0) once = true;
    else if (std::strcmp(argv[i], "--sweep") == 0 && i + 1 < argc) only = argv[++i];
    else benchmarkArgs.push_back(argv[i]);
  }
  // Each sweep runs in a process of its own, so that no sweep meets the
  // heap another left behind: a drawing built into the freed remains of a
  // bigger one lies scattered, and its walks slow for that alone.
  int failures = 0;
  for (const Sweep& sweep : sweeps(smoke)) {
    if (only != nullptr && std::strcmp(only, sweep.axis) != 0) continue;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) _exit(runSweep(sweep, once, benchmarkArgs) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
