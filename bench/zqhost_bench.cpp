// The console as a user meets it.
//
// One LISP call into the module, (zq_regentitytogrp) with no arguments,
// which the module answers nil at once, against a call of a built-in that
// does nothing, both evaluated in this process by the console's library
// with the module loaded as zqhost loads it.
//
// A user's script of ordinary AutoLISP at 1,000, 10,000 and 100,000 lines:
// groups of 5 lines made with entmake, entlast, zq_makeunnamedgrp and
// zq_regentitytogrp, each line also in a shared group of ten, then
// (zq_explodegroupall (ssget "X")) once. zqhost runs it as a child process,
// once building only and once building and releasing, and the child's peak
// resident size comes from wait4. That peak starts from this process's own
// size when it forks, so the table also gives it over the peak of an empty
// session, per line. The release alone is timed in this process, after
// the children: the script builds the drawing here, and only the release's
// call is timed.
//
//   zqhost_bench [--smoke] [Google Benchmark's own options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/builtins.h"
#include "console/eval.h"
#include "console/interpreter.h"
#include "console/session.h"
#include "lisp_forms.h"
#include "ratio_reporter.h"

extern char** environ;

namespace {

// ---- One call ----

lisp::Value nothing(lisp::Args&) { return nullptr; }
const lisp::BuiltinReg kNothing[] = {{"nothing", nothing, 0, -1}, {nullptr, nullptr, 0, 0}};

// ---- The script ----

std::string buildingScript(long lines) {
  return "(setq i 0)\n"
         "(while (< i " +
         std::to_string(lines) +
         ")\n"
         "  (if (= (rem i 10) 0) (setq shared (zq_makeunnamedgrp)))\n"
         "  (if (= (rem i 5) 0) (setq own (zq_makeunnamedgrp)))\n"
         "  (entmake (list '(0 . \"LINE\") (list 10 (* 1.0 i) 0.0 0.0) (list 11 (* 1.0 i) 1.0 0.0)))\n"
         "  (setq line (entlast))\n"
         "  (zq_regentitytogrp line own)\n"
         "  (zq_regentitytogrp line shared)\n"
         "  (setq i (1+ i)))\n";
}
const char* const kRelease = "(zq_explodegroupall (ssget \"X\"))\n";
const char* const kReleaseShown = "(princ (zq_explodegroupall (ssget \"X\")))\n";

struct ChildRun {
  bool ok = false;
  double seconds = 0;
  double peakBytes = 0;
  std::string output;
};

// Runs zqhost on the script as a child, its output in a file beside it.
ChildRun runZqhost(const std::string& script) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string scriptPath = (dir / ("zqhost_bench_" + std::to_string(getpid()) + ".lsp")).string();
  const std::string outputPath = scriptPath + ".out";
  std::ofstream(scriptPath) << script;

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string program = ZQ_HOST_PATH;
  char* args[] = {program.data(), const_cast<char*>(scriptPath.c_str()), nullptr};
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), &files, nullptr, args, environ) == 0) {
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  posix_spawn_file_actions_destroy(&files);
  std::stringstream output;
  output << std::ifstream(outputPath).rdbuf();
  run.output = output.str();
  std::filesystem::remove(scriptPath);
  std::filesystem::remove(outputPath);
  return run;
}

// The fastest of a few runs, so that a busy machine disturbs the figure
// less; the peak is the highest.
int repeats = 5;

void RunScript(benchmark::State& state, bool release) {
  const long lines = state.range(0);
  const std::string script = buildingScript(lines) + (release ? kReleaseShown : "");
  ChildRun best;
  for (auto _ : state) {
    for (int i = 0; i < repeats; ++i) {
      const ChildRun run = runZqhost(script);
      if (!run.ok || (release && run.output.find('T') == std::string::npos)) {
        state.SkipWithError(("zqhost failed: " + run.output).c_str());
        return;
      }
      if (i == 0 || run.seconds < best.seconds) best.seconds = run.seconds;
      if (run.peakBytes > best.peakBytes) best.peakBytes = run.peakBytes;
    }
    state.SetIterationTime(best.seconds);
  }
  state.counters["peak_bytes"] = best.peakBytes;
}

// The release's call alone, on the drawing the script built in this process.
void ReleaseInProcess(benchmark::State& state) {
  const std::string building = buildingScript(state.range(0));
  double best = -1;
  for (auto _ : state) {
    for (int i = 0; i < repeats; ++i) {
      zqsim::reset();
      lisp::evalText(building);
      const auto start = std::chrono::steady_clock::now();
      const bool released = lisp::evalText(kRelease) != nullptr;
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!released) state.SkipWithError("the release answered nil");
      if (best < 0 || seconds < best) best = seconds;
    }
    state.SetIterationTime(best);
  }
  zqsim::reset();
}

void printScriptTable(const RatioReporter& reporter, const std::vector<long>& sizes, double emptyPeak) {
  std::printf("\nThe script: zqhost as a child process, building and then building and releasing;\n"
              "the release alone in this process (empty session's peak: %.1f MB)\n",
              emptyPeak / 1e6);
  std::printf("  %8s %10s %10s %10s %9s %9s %10s %10s\n", "lines", "build s", "+release s", "release s", "x build",
              "peak MB", "bytes/line", "us/line");
  for (long lines : sizes) {
    const std::string n = std::to_string(lines);
    const double build = reporter.time("build/" + n);
    const double total = reporter.time("build+release/" + n);
    const double release = reporter.time("release/" + n);
    const double peak = reporter.counter("build+release/" + n, "peak_bytes");
    std::printf("  %8ld %10.3f %10.3f %10.3f %9.2f %9.1f %10.0f %10.2f\n", lines, build, total, release,
                build > 0 ? (build + release) / build : 0.0, peak / 1e6,
                (peak - emptyPeak) / static_cast<double>(lines), total * 1e6 / static_cast<double>(lines));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
  if (smoke) repeats = 1;
  lisp::registerCoreBuiltins();
  lisp::registerEntityBuiltins();
  lisp::registerDrawingBuiltins();
  lisp::registerSelectionSetBuiltins();
  lisp::registerBuiltins(kNothing);
  std::string error;
  std::unique_ptr<lisp::HostSession> session = lisp::HostSession::start(ZQ_MODULE_PATH, error);
  if (!session) {
    std::fprintf(stderr, "cannot load the module: %s\n", error.c_str());
    return 2;
  }

  const char* const kCalls[][2] = {{"built-in", "(nothing)"}, {"module", "(zq_regentitytogrp)"}};
  for (const auto& call : kCalls) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(call[0], evalEachIteration, call[1]);
    b->Unit(benchmark::kMicrosecond);
    if (smoke) b->Iterations(1);
  }
  const std::vector<long> sizes = smoke ? std::vector<long>{100, 200} : std::vector<long>{1000, 10000, 100000};
  for (bool release : {false, true}) {
    benchmark::internal::Benchmark* b =
        benchmark::RegisterBenchmark(release ? "build+release" : "build", RunScript, release);
    for (long lines : sizes) b->Arg(lines);
    b->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
  }
  benchmark::internal::Benchmark* release = benchmark::RegisterBenchmark("release", ReleaseInProcess);
  for (long lines : sizes) release->Arg(lines);
  release->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

  // Before anything here grows: a child's peak starts from this process's size.
  const double emptyPeak = runZqhost("").peakBytes;
  if (smoke) argv[1] = argv[0];
  int benchmarkArgc = smoke ? argc - 1 : argc;
  benchmark::Initialize(&benchmarkArgc, smoke ? argv + 1 : argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  const double builtIn = reporter.time("built-in");
  std::printf("\nOne LISP call into the module: %.3f us, %.2f x a built-in that does nothing (%.3f us)\n",
              reporter.time("module"), builtIn > 0 ? reporter.time("module") / builtIn : 0.0, builtIn);
  printScriptTable(reporter, sizes, emptyPeak);
  session->stop();
  return 0;
}
