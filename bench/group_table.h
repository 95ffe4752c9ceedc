// The group benchmarks' report: for each sweep, a table with a column per
// size and, for each probe, its time per call, that time over the limit's
// at the same size, the growth from the size before, and its host
// operations beside the fewest its work needs. A probe that reaches one
// group is also set against the limit's share of one group (x group).
#pragma once

#include <string>
#include <vector>

#include "group_probes.h"
#include "ratio_reporter.h"

struct Sweep {
  const char* axis;  // "G", "M" or "S": the size that doubles
  const char* title;
  std::vector<DrawingSize> sizes;
};

// The benchmark's name for one probe at one size: "G/zq_getGroupEnts/G=100,M=4,S=all".
std::string runName(const Sweep& sweep, const GroupProbe& probe, const DrawingSize& size);

void printSweep(const RatioReporter& reporter, const Sweep& sweep);
