// A circle of a given radius tangent to two lines, circles, arcs or
// polyline segments, as CIRCLE's Ttr draws one: of the circles that touch
// both, the one whose points of contact lie nearest the points the objects
// were picked at.
#pragma once

#include <optional>

#include "command.h"

namespace lisp::commands {

// A line (through `point`, along `direction`) or a circle, as the tangent
// circle sees it: a line is taken as endless, an arc as its whole circle.
struct Curve {
  bool circle = false;
  Point point;  // the line's point, or the circle's centre
  double dx = 0, dy = 0, radius = 0;
};

// The curve of a LINE, CIRCLE or ARC, or of the segment of a lightweight
// polyline nearest the point; nothing for another entity.
std::optional<Curve> curveOf(AcDbObjectId id, const Point& pick);
// The line, circle, arc or lightweight polyline of the drawing nearest the
// point; null for none.
AcDbObjectId curveNear(const Point& p);
// The centre of the circle of that radius tangent to both, touching each
// nearest its pick; nothing when no such circle exists.
std::optional<Point> tangentCenter(const Curve& a, const Point& pickA, const Curve& b, const Point& pickB,
                                   double radius);

}  // namespace lisp::commands
