// Google Benchmark's console report, keeping each run's time per iteration
// and its counters so that a benchmark can end with ratios measured in this
// one run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& args = run.run_name.args;
      Kept& kept = m_runs[run.run_name.function_name + (args.empty() ? "" : "/" + args)];
      kept.time = run.GetAdjustedRealTime();
      for (const auto& [counter, value] : run.counters) kept.counters[counter] = value.value;
    }
  }
  // The time per iteration of the run named `name` (with its arguments,
  // "ssname/1000"), in the run's unit; 0 when it did not run.
  double time(const std::string& name) const {
    auto found = m_runs.find(name);
    return found == m_runs.end() ? 0.0 : found->second.time;
  }
  double counter(const std::string& name, const std::string& counter) const {
    auto found = m_runs.find(name);
    if (found == m_runs.end()) return 0.0;
    auto value = found->second.counters.find(counter);
    return value == found->second.counters.end() ? 0.0 : value->second;
  }
  // The time of `name` at argument `large` over its time at `small`; 0 when
  // either is missing.
  double ratio(const std::string& name, long large, long small) const {
    const double a = time(name + "/" + std::to_string(large));
    const double b = time(name + "/" + std::to_string(small));
    return b <= 0 ? 0.0 : a / b;
  }

 private:
  struct Kept {
    double time = 0;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Kept> m_runs;
};

// Runs the registered benchmarks, then prints for each name its time with
// `large` entities over its time with `small`.
inline void runAndReportRatios(char** argv, const std::vector<std::string>& names, long small, long large) {
  int benchmarkArgc = 1;
  benchmark::Initialize(&benchmarkArgc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\ntime at %ld entities / time at %ld entities (size ratio %ld):\n", large, small, large / small);
  for (const std::string& name : names)
    std::printf("  %-16s %8.2f\n", name.c_str(), reporter.ratio(name, large, small));
}
