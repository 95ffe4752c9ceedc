#include "tangent.h"

#include <cmath>
#include <limits>

#include "../host_values.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

// The point of the curve nearest p: where a circle about p would touch it.
Point contact(const Curve& c, const Point& p) {
  if (c.circle) {
    double d = distanceTo(c.point, p);
    if (d == 0) return Point{c.point.x + c.radius, c.point.y, c.point.z};
    return Point{c.point.x + (p.x - c.point.x) * c.radius / d, c.point.y + (p.y - c.point.y) * c.radius / d, p.z};
  }
  double t = (p.x - c.point.x) * c.dx + (p.y - c.point.y) * c.dy;
  return Point{c.point.x + t * c.dx, c.point.y + t * c.dy, p.z};
}

// The places a centre may be at to touch the curve with the radius: two
// lines beside a line, two circles about a circle (one when the radii are
// the same).
std::vector<Curve> offsets(const Curve& c, double r) {
  if (!c.circle)
    return {Curve{false, Point{c.point.x - r * c.dy, c.point.y + r * c.dx, c.point.z}, c.dx, c.dy, 0},
            Curve{false, Point{c.point.x + r * c.dy, c.point.y - r * c.dx, c.point.z}, c.dx, c.dy, 0}};
  std::vector<Curve> rings = {Curve{true, c.point, 0, 0, c.radius + r}};
  if (std::fabs(c.radius - r) > 1e-12) rings.push_back(Curve{true, c.point, 0, 0, std::fabs(c.radius - r)});
  return rings;
}

void lineLine(const Curve& a, const Curve& b, std::vector<Point>& out) {
  double det = a.dx * b.dy - a.dy * b.dx;
  if (std::fabs(det) < 1e-12) return;
  double t = ((b.point.x - a.point.x) * b.dy - (b.point.y - a.point.y) * b.dx) / det;
  out.push_back(Point{a.point.x + t * a.dx, a.point.y + t * a.dy, a.point.z});
}

void lineCircle(const Curve& line, const Curve& ring, std::vector<Point>& out) {
  Point foot = contact(line, ring.point);
  double d = distanceTo(foot, ring.point);
  if (d > ring.radius + 1e-9) return;
  double half = std::sqrt(std::max(0.0, ring.radius * ring.radius - d * d));
  out.push_back(Point{foot.x + half * line.dx, foot.y + half * line.dy, foot.z});
  if (half > 0) out.push_back(Point{foot.x - half * line.dx, foot.y - half * line.dy, foot.z});
}

void circleCircle(const Curve& a, const Curve& b, std::vector<Point>& out) {
  double d = distanceTo(a.point, b.point);
  if (d == 0 || d > a.radius + b.radius + 1e-9 || d < std::fabs(a.radius - b.radius) - 1e-9) return;
  double along = (d * d + a.radius * a.radius - b.radius * b.radius) / (2 * d);
  double half = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
  double ux = (b.point.x - a.point.x) / d, uy = (b.point.y - a.point.y) / d;
  Point mid{a.point.x + along * ux, a.point.y + along * uy, a.point.z};
  out.push_back(Point{mid.x - half * uy, mid.y + half * ux, mid.z});
  if (half > 0) out.push_back(Point{mid.x + half * uy, mid.y - half * ux, mid.z});
}

void meet(const Curve& a, const Curve& b, std::vector<Point>& out) {
  if (!a.circle && !b.circle) lineLine(a, b, out);
  else if (!a.circle) lineCircle(a, b, out);
  else if (!b.circle) lineCircle(b, a, out);
  else circleCircle(a, b, out);
}

}  // namespace

std::optional<Curve> curveOf(AcDbObjectId id) {
  std::string type = entityType(id);
  Data data = entityData(id);
  if (type == "CIRCLE" || type == "ARC")
    return Curve{true, pointOf(groupValue(data, 10)), 0, 0, number(groupValue(data, 40))};
  if (type != "LINE") return std::nullopt;
  Point start = pointOf(groupValue(data, 10)), end = pointOf(groupValue(data, 11));
  double length = distanceTo(start, end);
  if (length == 0) return std::nullopt;
  return Curve{false, start, (end.x - start.x) / length, (end.y - start.y) / length, 0};
}

AcDbObjectId curveNear(const Point& p) {
  AcDbObjectId nearest;
  double best = std::numeric_limits<double>::infinity();
  for (AcDbObjectId id : liveEntityIds()) {
    std::optional<Curve> curve = curveOf(id);
    if (!curve) continue;
    double d = distanceTo(contact(*curve, p), p);
    if (!curve->circle) {  // a line by its segment: the nearest of its points, ends included
      Data data = entityData(id);
      Point start = pointOf(groupValue(data, 10)), end = pointOf(groupValue(data, 11));
      double t = (p.x - start.x) * curve->dx + (p.y - start.y) * curve->dy, length = distanceTo(start, end);
      d = t < 0 ? distanceTo(start, p) : t > length ? distanceTo(end, p) : d;
    }
    if (d < best) best = d, nearest = id;
  }
  return nearest;
}

std::optional<Point> tangentCenter(const Curve& a, const Point& pickA, const Curve& b, const Point& pickB,
                                   double radius) {
  std::vector<Point> centers;
  for (const Curve& near : offsets(a, radius))
    for (const Curve& other : offsets(b, radius)) meet(near, other, centers);
  std::optional<Point> best;
  double score = std::numeric_limits<double>::infinity();
  for (const Point& c : centers) {
    double s = distanceTo(contact(a, c), pickA) + distanceTo(contact(b, c), pickB);
    if (s < score - 1e-12) score = s, best = c;
  }
  return best;
}

}  // namespace lisp::commands
