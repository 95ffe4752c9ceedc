// What the group benchmarks call: each group function of the module, and
// the limit they are measured against, with the arguments of the n-th call
// on a drawing, how to undo what a call changed (outside the timing), and
// the fewest host operations its documented work needs there.
#pragma once

#include <string>

#include "group_drawing.h"

struct GroupProbe {
  int code;              // the module's function code; -1 for the limit
  bool destroysDrawing;  // each call needs a drawing of its own
  bool oneGroup;         // reaches one group, not the whole dictionary
  std::vector<zqsim::Value> (*arguments)(const GroupDrawing& drawing, long call);
  void (*undo)(const GroupDrawing& drawing, long call, const zqsim::CallResult& result);
  long long (*fewestOperations)(const DrawingFigures& figures);
};

// The limit first, then the six group functions.
extern const GroupProbe kGroupProbes[];
extern const int kGroupProbeCount;

// "limit", or the function's LISP name.
std::string probeName(const GroupProbe& probe);
