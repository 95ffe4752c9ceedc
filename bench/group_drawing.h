// The drawings the group benchmarks run on: G groups of M lines, each group
// sharing about half its members with the next (group g holds the lines
// g*h to g*h+M-1, h = ceil(M/2), counted round the drawing), and a selection
// set of the first S lines. The figures say how much work each group
// function has on it.
#pragma once

#include <string>
#include <vector>

#include "sim/sim.h"

struct DrawingSize {
  long groups = 0;
  long members = 0;
  long selected = 0;  // 0: every line
};

// What the documented work of each function depends on.
struct DrawingFigures {
  long groups = 0;
  long members = 0;  // of each group
  long lines = 0;
  long selected = 0;  // the set's length
  long tested = 0;    // ids a membership report converts: each group's up to its first selected one
  long hits = 0;      // groups holding a selected line
  long removals = 0;  // selected lines summed over the groups holding them
  long emptied = 0;   // groups whose every member is selected
};

struct GroupDrawing {
  DrawingSize size;
  DrawingFigures figures;
  std::vector<AcDbObjectId> lines;
  std::vector<AcDbObjectId> groupIds;
  std::vector<std::wstring> groupNames;
  zqsim::Value selection;  // the set of the first S lines

  long firstLineOf(long group) const;  // index in `lines` of the group's first member
};

// A fresh host holding the drawing of `size`.
void buildGroupDrawing(const DrawingSize& size, GroupDrawing& drawing);
// A new selection of the first `selected` lines (0: every line) of the
// drawing, with the figures that follow from it.
void selectLines(GroupDrawing& drawing, long selected);

zqsim::Value enameOf(AcDbObjectId id);
