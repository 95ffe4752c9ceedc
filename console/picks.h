// Where a point or a typed answer picks in the drawing: the one place
// ssget, entsel, the command line and the module's selection prompts
// find what the user points at.
#pragma once

#include <string>
#include <vector>

#include "../sim/sim.h"

namespace lisp {

// The topmost entity (the last drawn) within PICKBOX of the point that
// passes the filter; null for none.
AcDbObjectId entityAt(const double point[3], const resbuf* filter = nullptr);

// The snap point of the modes ("end,mid,cen,...", three letters each)
// nearest `pick` on the entities within APERTURE of it; false for none.
bool snapNear(const double pick[3], const std::string& modes, double snapped[3]);

// The pick-first set sssetfirst made, its erased entities left out, taken:
// the set is empty afterwards, as after a command that used it.
std::vector<AcDbObjectId> takeImpliedSelection();

// The entities a line typed at a selection prompt picks, each once: entity
// handles, points x,y[,z] (the entity there), "*" or ALL, L, P, and W or C
// with two corners. What names nothing is reported and skipped.
std::vector<AcDbObjectId> picksOfAnswer(const std::string& line);

}  // namespace lisp
