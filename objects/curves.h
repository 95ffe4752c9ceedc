// The vlax-curve- functions, over the curves the console draws (lines,
// arcs, circles and lightweight polylines), and the length and area the
// object model's properties read from the same geometry.
#pragma once

#include "sim/sim.h"

namespace lisp::objects {

void registerCurveBuiltins();
// The curve's length and the area its outline encloses (closed or not);
// false for an entity that is no curve.
bool curveLength(AcDbObjectId id, double& length);
bool curveArea(AcDbObjectId id, double& area);
// The corners of the smallest box, edges along the axes, that holds the
// curve; false for an entity that is no curve.
bool curveBox(AcDbObjectId id, double low[3], double high[3]);

}  // namespace lisp::objects
