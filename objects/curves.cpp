// A curve as the vlax-curve- functions measure it: a chain of straight and
// circular segments, each over its own range of the curve's parameter.
// The parameter is the host's: a line's runs over its length, an arc's and
// a circle's over their angle in radians, a lightweight polyline's from 0
// at its first vertex by 1 a segment (its closing segment included).
//
//   (vlax-curve-getStartParam c) (vlax-curve-getEndParam c) (vlax-curve-isClosed c)
//   (vlax-curve-getStartPoint c) (vlax-curve-getEndPoint c) (vlax-curve-getArea c)
//   (vlax-curve-getPointAtParam c param) (vlax-curve-getDistAtParam c param)
//   (vlax-curve-getFirstDeriv c param) (vlax-curve-getParamAtPoint c pt)
//   (vlax-curve-getDistAtPoint c pt) (vlax-curve-getPointAtDist c dist)
//   (vlax-curve-getParamAtDist c dist) (vlax-curve-getClosestPointTo c pt [extend])
//
// c is an entity name or its VLA-object; what is no curve here, or a
// parameter, distance or point off the curve, answers nil.
#include "curves.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "automation.h"
#include "console/builtins.h"
#include "console/host_values.h"

namespace lisp::objects {
namespace {

const double kPi = 3.14159265358979323846;
// How far from a curve a point may lie and still be on it.
const double kOnCurve = 1e-8;

struct Point {
  double x, y, z;
};

// A straight segment, or an arc about `center` from `start` by `sweep`
// radians (counterclockwise when positive); `from`..`to` is its parameter.
struct Segment {
  Point start, end;
  bool arc = false;
  Point center{};
  double radius = 0, startAngle = 0, sweep = 0;
  double from = 0, to = 0;

  double length() const {
    return arc ? radius * std::fabs(sweep) : std::hypot(std::hypot(end.x - start.x, end.y - start.y), end.z - start.z);
  }
  // The point a fraction t of the way along.
  Point at(double t) const {
    if (!arc) return {start.x + t * (end.x - start.x), start.y + t * (end.y - start.y), start.z + t * (end.z - start.z)};
    double angle = startAngle + t * sweep;
    return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), center.z};
  }
  // The derivative by the parameter at a fraction t.
  Point derivative(double t) const {
    double span = to - from;
    if (!arc) return {(end.x - start.x) / span, (end.y - start.y) / span, (end.z - start.z) / span};
    double angle = startAngle + t * sweep, rate = radius * sweep / span;
    return {-rate * std::sin(angle), rate * std::cos(angle), 0};
  }
  // The fraction of the way to the point of the segment nearest p.
  double nearest(const Point& p) const {
    if (!arc) {
      double dx = end.x - start.x, dy = end.y - start.y, dz = end.z - start.z;
      double squared = dx * dx + dy * dy + dz * dz;
      if (squared == 0) return 0;
      return std::clamp(((p.x - start.x) * dx + (p.y - start.y) * dy + (p.z - start.z) * dz) / squared, 0.0, 1.0);
    }
    double turn = std::atan2(p.y - center.y, p.x - center.x) - startAngle;
    if (sweep < 0) turn = -turn;
    turn = std::fmod(turn, 2 * kPi);
    if (turn < 0) turn += 2 * kPi;
    double extent = std::fabs(sweep);
    if (turn <= extent) return turn / extent;
    return (turn - extent) < (2 * kPi - turn) ? 1.0 : 0.0;  // past the end: the nearer end
  }
};

struct Curve {
  std::vector<Segment> segments;
  bool closed = false;
};

double distance(const Point& a, const Point& b) { return std::hypot(std::hypot(a.x - b.x, a.y - b.y), a.z - b.z); }

Segment straight(const Point& a, const Point& b, double from, double to) {
  Segment s{a, b};
  s.from = from, s.to = to;
  return s;
}

Segment circular(const Point& center, double radius, double startAngle, double sweep, double from, double to) {
  Segment s{};
  s.arc = true, s.center = center, s.radius = radius, s.startAngle = startAngle, s.sweep = sweep;
  s.from = from, s.to = to;
  s.start = s.at(0), s.end = s.at(1);
  return s;
}

// A polyline segment from a to b bulging by `bulge` (the tangent of a
// quarter of its arc's angle, positive counterclockwise).
Segment bulged(const Point& a, const Point& b, double bulge, double from) {
  if (bulge == 0) return straight(a, b, from, from + 1);
  double sweep = 4 * std::atan(bulge), chord = std::hypot(b.x - a.x, b.y - a.y);
  double radius = chord / (2 * std::sin(std::fabs(sweep) / 2));
  // The center lies off the chord's middle, on the side the bulge turns to.
  double toCenter = radius * std::cos(sweep / 2) * (sweep > 0 ? 1 : -1);
  double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, ux = (b.x - a.x) / chord, uy = (b.y - a.y) / chord;
  Point center{mx - uy * toCenter, my + ux * toCenter, a.z};
  Segment s = circular(center, radius, std::atan2(a.y - center.y, a.x - center.x), sweep, from, from + 1);
  s.start = a, s.end = b;
  return s;
}

double realAt(const std::vector<zqsim::DataGroup>& data, int code, double fallback = 0) {
  for (const zqsim::DataGroup& group : data)
    if (group.code == code) return group.value.kind == zqsim::Value::Int ? group.value.integer : group.value.real;
  return fallback;
}

Point pointAt(const std::vector<zqsim::DataGroup>& data, int code) {
  for (const zqsim::DataGroup& group : data)
    if (group.code == code && group.value.kind == zqsim::Value::List) {
      const auto& xyz = group.value.items;
      return {xyz[0].real, xyz[1].real, xyz.size() > 2 ? xyz[2].real : 0};
    }
  return {0, 0, 0};
}

std::optional<Curve> polyline(const std::vector<zqsim::DataGroup>& data) {
  double elevation = realAt(data, 38);
  std::vector<Point> vertices;
  std::vector<double> bulges;
  for (const zqsim::DataGroup& group : data) {
    if (group.code == 10) {
      vertices.push_back({group.value.items[0].real, group.value.items[1].real, elevation});
      bulges.push_back(0);
    }
    if (group.code == 42 && !bulges.empty()) bulges.back() = group.value.real;
  }
  if (vertices.size() < 2) return std::nullopt;
  Curve curve;
  curve.closed = (static_cast<long long>(realAt(data, 70)) & 1) != 0;
  std::size_t count = curve.closed ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < count; ++i)
    curve.segments.push_back(bulged(vertices[i], vertices[(i + 1) % vertices.size()], bulges[i], static_cast<double>(i)));
  return curve;
}

std::optional<Curve> curveOf(AcDbObjectId id) {
  std::vector<zqsim::DataGroup> data = zqsim::objectData(id);
  std::wstring type;
  for (const zqsim::DataGroup& group : data)
    if (group.code == 0) type = group.value.text;
  Curve curve;
  if (type == L"LINE") {
    Point a = pointAt(data, 10), b = pointAt(data, 11);
    curve.segments.push_back(straight(a, b, 0, distance(a, b)));
  } else if (type == L"ARC") {
    double start = realAt(data, 50), sweep = std::fmod(realAt(data, 51) - start, 2 * kPi);
    if (sweep <= 0) sweep += 2 * kPi;
    curve.segments.push_back(circular(pointAt(data, 10), realAt(data, 40), start, sweep, start, start + sweep));
  } else if (type == L"CIRCLE") {
    curve.segments.push_back(circular(pointAt(data, 10), realAt(data, 40), 0, 2 * kPi, 0, 2 * kPi));
    curve.closed = true;
  } else if (type == L"LWPOLYLINE") {
    return polyline(data);
  } else {
    return std::nullopt;
  }
  return curve;
}

// How far along its segment a parameter is, 0 to 1 (0 on a segment of no length).
double fraction(const Segment& s, double param) {
  return s.to == s.from ? 0 : std::clamp((param - s.from) / (s.to - s.from), 0.0, 1.0);
}

// The segment a parameter falls on and the fraction along it; none off the curve.
std::optional<std::pair<const Segment*, double>> atParam(const Curve& curve, double param) {
  const double slack = 1e-12 * std::max(1.0, std::fabs(param));
  for (const Segment& s : curve.segments)
    if (param >= s.from - slack && param <= s.to + slack) return std::make_pair(&s, fraction(s, param));
  return std::nullopt;
}

double distAtParam(const Curve& curve, double param) {
  double before = 0;
  for (const Segment& s : curve.segments) {
    if (param <= s.to) return before + s.length() * fraction(s, param);
    before += s.length();
  }
  return before;
}

double totalLength(const Curve& curve) { return distAtParam(curve, curve.segments.back().to); }

// The parameter a distance along the curve from its start; none past its ends.
std::optional<double> paramAtDist(const Curve& curve, double dist) {
  if (dist < 0 || dist > totalLength(curve) * (1 + 1e-12)) return std::nullopt;
  for (const Segment& s : curve.segments) {
    double length = s.length();
    if (dist <= length || &s == &curve.segments.back())
      return s.from + (s.to - s.from) * (length == 0 ? 0 : std::min(dist / length, 1.0));
    dist -= length;
  }
  return std::nullopt;
}

// The parameter of the curve's point nearest p.
double nearestParam(const Curve& curve, const Point& p) {
  double best = 0, bestDistance = HUGE_VAL;
  for (const Segment& s : curve.segments) {
    double t = s.nearest(p), d = distance(s.at(t), p);
    if (d < bestDistance) bestDistance = d, best = s.from + t * (s.to - s.from);
  }
  return best;
}

// The outline's polygon (the shoelace sum, back to the start) and, for each
// arc, the circular segment between its chord and its arc.
double area(const Curve& curve) {
  double twice = 0, arcs = 0;
  const Point& first = curve.segments.front().start;
  for (const Segment& s : curve.segments) {
    twice += s.start.x * s.end.y - s.end.x * s.start.y;
    if (s.arc) arcs += s.radius * s.radius * (s.sweep - std::sin(s.sweep)) / 2;
  }
  const Point& last = curve.segments.back().end;
  twice += last.x * first.y - first.x * last.y;
  return std::fabs(twice / 2 + arcs);
}

// Widens the box by the segment: its ends, and an arc's points at the
// angles of the axes that its sweep passes.
void addToBox(const Segment& s, double low[3], double high[3]) {
  static const double kAxes[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};  // exact: no sine of pi
  std::vector<Point> reached = {s.start, s.end};
  for (int quarter = 0; s.arc && quarter < 4; ++quarter) {
    double angle = quarter * kPi / 2, turn = std::fmod((angle - s.startAngle) * (s.sweep < 0 ? -1 : 1), 2 * kPi);
    if (turn < 0) turn += 2 * kPi;
    if (turn <= std::fabs(s.sweep))
      reached.push_back(
          {s.center.x + s.radius * kAxes[quarter][0], s.center.y + s.radius * kAxes[quarter][1], s.center.z});
  }
  for (const Point& p : reached) {
    const double xyz[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) low[i] = std::min(low[i], xyz[i]), high[i] = std::max(high[i], xyz[i]);
  }
}

// ---- The functions ----

AcDbObjectId curveArg(const Args& a) {
  if (is(a[0], Type::VlaObject)) return objectArg(a, 0).id;
  return zqsim::objectByName(a.ename(0).words);
}

Point pointArg(const Args& a, std::size_t i) {
  double xyz[3];
  if (!pointOf(a[i], xyz)) badArgument("2D/3D point", a[i]);
  return {xyz[0], xyz[1], xyz[2]};
}

// + 0.0: no -0.0 where a sine of nothing is negated.
Value pointValue(const Point& p) { return makeList({makeReal(p.x + 0.0), makeReal(p.y + 0.0), makeReal(p.z + 0.0)}); }

template <Value (*Measure)(const Curve&, const Args&)>
Value measured(Args& a) {
  std::optional<Curve> curve = curveOf(curveArg(a));
  return curve ? Measure(*curve, a) : nullptr;
}

Value startParam(const Curve& c, const Args&) { return makeReal(c.segments.front().from); }
Value endParam(const Curve& c, const Args&) { return makeReal(c.segments.back().to); }
Value startPoint(const Curve& c, const Args&) { return pointValue(c.segments.front().start); }
Value endPoint(const Curve& c, const Args&) { return pointValue(c.segments.back().end); }
Value isClosed(const Curve& c, const Args&) { return boolean(c.closed); }
Value getArea(const Curve& c, const Args&) { return makeReal(area(c)); }

Value pointAtParam(const Curve& c, const Args& a) {
  auto on = atParam(c, a.number(1));
  return on ? pointValue(on->first->at(on->second)) : nullptr;
}

Value distAtParamFn(const Curve& c, const Args& a) {
  return atParam(c, a.number(1)) ? makeReal(distAtParam(c, a.number(1))) : nullptr;
}

Value firstDeriv(const Curve& c, const Args& a) {
  auto on = atParam(c, a.number(1));
  return on ? pointValue(on->first->derivative(on->second)) : nullptr;
}

// The parameter of a point on the curve; none for a point off it.
std::optional<double> paramAtPoint(const Curve& c, const Point& p) {
  double param = nearestParam(c, p);
  auto on = atParam(c, param);
  if (!on || distance(on->first->at(on->second), p) > kOnCurve * std::max(1.0, totalLength(c))) return std::nullopt;
  return param;
}

Value paramAtPointFn(const Curve& c, const Args& a) {
  std::optional<double> param = paramAtPoint(c, pointArg(a, 1));
  return param ? makeReal(*param) : nullptr;
}

Value distAtPoint(const Curve& c, const Args& a) {
  std::optional<double> param = paramAtPoint(c, pointArg(a, 1));
  return param ? makeReal(distAtParam(c, *param)) : nullptr;
}

Value paramAtDistFn(const Curve& c, const Args& a) {
  std::optional<double> param = paramAtDist(c, a.number(1));
  return param ? makeReal(*param) : nullptr;
}

Value pointAtDist(const Curve& c, const Args& a) {
  std::optional<double> param = paramAtDist(c, a.number(1));
  if (!param) return nullptr;
  auto on = atParam(c, *param);
  return pointValue(on->first->at(on->second));
}

Value closestPoint(const Curve& c, const Args& a) {
  auto on = atParam(c, nearestParam(c, pointArg(a, 1)));
  return pointValue(on->first->at(on->second));
}

const BuiltinReg kCurveFunctions[] = {
    {"vlax-curve-getStartParam", measured<startParam>, 1, 1},
    {"vlax-curve-getEndParam", measured<endParam>, 1, 1},
    {"vlax-curve-getStartPoint", measured<startPoint>, 1, 1},
    {"vlax-curve-getEndPoint", measured<endPoint>, 1, 1},
    {"vlax-curve-isClosed", measured<isClosed>, 1, 1},
    {"vlax-curve-getArea", measured<getArea>, 1, 1},
    {"vlax-curve-getPointAtParam", measured<pointAtParam>, 2, 2},
    {"vlax-curve-getDistAtParam", measured<distAtParamFn>, 2, 2},
    {"vlax-curve-getFirstDeriv", measured<firstDeriv>, 2, 2},
    {"vlax-curve-getParamAtPoint", measured<paramAtPointFn>, 2, 2},
    {"vlax-curve-getDistAtPoint", measured<distAtPoint>, 2, 2},
    {"vlax-curve-getParamAtDist", measured<paramAtDistFn>, 2, 2},
    {"vlax-curve-getPointAtDist", measured<pointAtDist>, 2, 2},
    {"vlax-curve-getClosestPointTo", measured<closestPoint>, 2, 3},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerCurveBuiltins() { registerBuiltins(kCurveFunctions); }

bool curveLength(AcDbObjectId id, double& length) {
  std::optional<Curve> curve = curveOf(id);
  if (curve) length = totalLength(*curve);
  return curve.has_value();
}

bool curveArea(AcDbObjectId id, double& result) {
  std::optional<Curve> curve = curveOf(id);
  if (curve) result = area(*curve);
  return curve.has_value();
}

bool curveBox(AcDbObjectId id, double low[3], double high[3]) {
  std::optional<Curve> curve = curveOf(id);
  if (!curve) return false;
  for (int i = 0; i < 3; ++i) low[i] = HUGE_VAL, high[i] = -HUGE_VAL;
  for (const Segment& s : curve->segments) addToBox(s, low, high);
  return true;
}

}  // namespace lisp::objects
