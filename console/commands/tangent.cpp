#include "tangent.h"

#include <algorithm>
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

// How far p is from the arc counterclockwise from `from` to `to` (radians)
// about the centre: to the curve where p lies in its sweep, else to the
// nearer end.
double arcDistance(const Point& center, double radius, double from, double to, const Point& p) {
  double sweep = normalAngle(to - from), at = normalAngle(angleTo(center, p) - from);
  if (sweep == 0 || at <= sweep) return std::fabs(distanceTo(center, p) - radius);
  auto end = [&](double angle) {
    return Point{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), p.z};
  };
  return std::min(distanceTo(end(from), p), distanceTo(end(to), p));
}

double segmentDistance(const Point& a, const Point& b, const Point& p) {
  double length = distanceTo(a, b);
  double t = length == 0 ? 0 : ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (length * length);
  t = std::clamp(t, 0.0, 1.0);
  return distanceTo(Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), p.z}, p);
}

std::optional<Curve> lineThrough(const Point& a, const Point& b) {
  double length = distanceTo(a, b);
  if (length == 0) return std::nullopt;
  return Curve{false, a, (b.x - a.x) / length, (b.y - a.y) / length, 0};
}

// Each curve of the entity with its distance from p: a line, circle or arc
// itself, or each segment of a lightweight polyline.
template <typename Visit>
void forEachPiece(AcDbObjectId id, const Point& p, Visit visit) {
  std::string type = entityType(id);
  Data data = entityData(id);
  if (type == "CIRCLE" || type == "ARC") {
    Curve circle{true, pointOf(groupValue(data, 10)), 0, 0, numberOf(groupValue(data, 40))};
    double distance = type == "CIRCLE" ? std::fabs(distanceTo(circle.point, p) - circle.radius)
                                       : arcDistance(circle.point, circle.radius, numberOf(groupValue(data, 50)),
                                                     numberOf(groupValue(data, 51)), p);
    visit(circle, distance);
    return;
  }
  if (type == "LINE") {
    Point a = pointOf(groupValue(data, 10)), b = pointOf(groupValue(data, 11));
    if (std::optional<Curve> line = lineThrough(a, b)) visit(*line, segmentDistance(a, b, p));
    return;
  }
  if (type != "LWPOLYLINE") return;
  std::vector<Point> points;
  std::vector<double> bulges;
  for (const zqsim::DataGroup& g : data) {
    if (g.code == 10) points.push_back(pointOf(g.value)), bulges.push_back(0);
    if (g.code == 42 && !bulges.empty()) bulges.back() = numberOf(g.value);
  }
  zqsim::Value flags = groupValue(data, 70);
  if (flags.kind == zqsim::Value::Int && (flags.integer & 1) && points.size() > 2) points.push_back(points.front());
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Point &a = points[i], &b = points[i + 1];
    if (bulges[i] == 0) {
      if (std::optional<Curve> line = lineThrough(a, b)) visit(*line, segmentDistance(a, b, p));
      continue;
    }
    double included = 4 * std::atan(bulges[i]), half = distanceTo(a, b) / 2, chord = angleTo(a, b);
    if (half == 0) continue;
    double offset = half / std::tan(included / 2);
    Point center{(a.x + b.x) / 2 - offset * std::sin(chord), (a.y + b.y) / 2 + offset * std::cos(chord), a.z};
    double radius = std::fabs(half / std::sin(included / 2));
    double from = angleTo(center, included > 0 ? a : b), to = angleTo(center, included > 0 ? b : a);
    visit(Curve{true, center, 0, 0, radius}, arcDistance(center, radius, from, to, p));
  }
}

}  // namespace

std::optional<Curve> curveOf(AcDbObjectId id, const Point& pick) {
  std::optional<Curve> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  forEachPiece(id, pick, [&](const Curve& curve, double distance) {
    if (distance < bestDistance) bestDistance = distance, best = curve;
  });
  return best;
}

AcDbObjectId curveNear(const Point& p) {
  AcDbObjectId nearest;
  double best = std::numeric_limits<double>::infinity();
  for (AcDbObjectId id : liveEntityIds())
    forEachPiece(id, p, [&](const Curve&, double distance) {
      if (distance < best) best = distance, nearest = id;
    });
  return nearest;
}

std::optional<Point> tangentCenter(const Curve& a, const Point& pickA, const Curve& b, const Point& pickB,
                                   double radius) {
  std::vector<Point> centers;
  for (const Curve& aside : offsets(a, radius))
    for (const Curve& other : offsets(b, radius)) meet(aside, other, centers);
  std::optional<Point> best;
  double score = std::numeric_limits<double>::infinity();
  for (const Point& c : centers) {
    double s = distanceTo(contact(a, c), pickA) + distanceTo(contact(b, c), pickB);
    if (s < score - 1e-12) score = s, best = c;
  }
  return best;
}

}  // namespace lisp::commands
