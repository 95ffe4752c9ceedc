#include "group_table.h"

#include <cstdio>

namespace {

long axisValue(const Sweep& sweep, const DrawingSize& size) {
  switch (sweep.axis[0]) {
    case 'G': return size.groups;
    case 'M': return size.members;
    default: return size.selected;
  }
}

// A figure in ten columns, with the precision its size deserves.
void cell(double value) {
  if (value <= 0) std::printf("%10s", "-");
  else if (value >= 1000) std::printf("%10.0f", value);
  else if (value >= 10) std::printf("%10.1f", value);
  else if (value >= 0.01) std::printf("%10.2f", value);
  else std::printf("%10.1e", value);
}

void row(const char* probe, const char* what, const std::vector<double>& values, bool counts = false) {
  std::printf("  %-22s %-10s", probe, what);
  for (double value : values) counts ? (void)std::printf("%10.0f", value) : cell(value);
  std::printf("\n");
}

// Each value over the one before it; none for the first.
std::vector<double> growth(const std::vector<double>& values) {
  std::vector<double> out(values.size(), 0.0);
  for (std::size_t i = 1; i < values.size(); ++i) out[i] = values[i - 1] > 0 ? values[i] / values[i - 1] : 0.0;
  return out;
}

}  // namespace

std::string runName(const Sweep& sweep, const GroupProbe& probe, const DrawingSize& size) {
  return std::string(sweep.axis) + "/" + probeName(probe) + "/G=" + std::to_string(size.groups) +
         ",M=" + std::to_string(size.members) +
         ",S=" + (size.selected == 0 ? std::string("all") : std::to_string(size.selected));
}

void printSweep(const RatioReporter& reporter, const Sweep& sweep) {
  std::printf("\n%s\n  %-33s", sweep.title, sweep.axis);
  std::vector<double> axis;
  for (const DrawingSize& size : sweep.sizes) {
    axis.push_back(static_cast<double>(axisValue(sweep, size)));
    std::printf("%10ld", axisValue(sweep, size));
  }
  std::printf("\n");
  row("", "step", growth(axis));

  std::vector<double> limitTime, limitOperations;
  for (const DrawingSize& size : sweep.sizes) {
    limitTime.push_back(reporter.counter(runName(sweep, kGroupProbes[0], size), "best_us"));
    limitOperations.push_back(reporter.counter(runName(sweep, kGroupProbes[0], size), "host_ops"));
  }
  for (int p = 0; p < kGroupProbeCount; ++p) {
    const GroupProbe& probe = kGroupProbes[p];
    std::vector<double> time, overLimit, overGroup, operations, fewest, opsOverLimit;
    for (std::size_t i = 0; i < sweep.sizes.size(); ++i) {
      const std::string name = runName(sweep, probe, sweep.sizes[i]);
      // A probe that reaches one group is set against one group's share of the walk.
      const double share = probe.oneGroup ? static_cast<double>(sweep.sizes[i].groups) : 1.0;
      time.push_back(reporter.counter(name, "best_us"));
      operations.push_back(reporter.counter(name, "host_ops"));
      fewest.push_back(reporter.counter(name, "fewest"));
      // Timed beside the function's own calls where it walks the whole dictionary.
      const double besideIt = reporter.counter(name, "limit_us");
      const double limit = besideIt > 0 ? besideIt : limitTime[i];
      overLimit.push_back(limit > 0 ? time.back() / limit : 0.0);
      overGroup.push_back(overLimit.back() * share);
      opsOverLimit.push_back(limitOperations[i] > 0 ? operations.back() / limitOperations[i] * share : 0.0);
    }
    row(probeName(probe).c_str(), "us/call", time);
    if (p > 0) row("", "x limit", overLimit);
    if (probe.oneGroup) row("", "x group", overGroup);
    row("", "growth", growth(time));
    row("", "host ops", operations, true);
    row("", "fewest", fewest, true);
    if (p > 0) row("", probe.oneGroup ? "ops x group" : "ops x limit", opsOverLimit);
    row("", "ops growth", growth(operations));
  }
}
