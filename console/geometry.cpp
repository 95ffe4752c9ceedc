// The drawing's coordinate systems and object snaps, as a console without
// a view has them: the UCS is the world's, the view a plan view of it, so
// that only an entity's own (ECS) or an extrusion's coordinates differ.
//
//   (trans pt from to [disp])  from, to: 0 WCS, 1 UCS, 2 DCS, 3 PSDCS, an
//                              entity (its ECS) or an extrusion vector
//   (osnap pt modes)           "end,mid,cen,nod,qua,int,ins,nea": the
//                              snap point nearest pt of the entities
//                              within APERTURE of it; nil for none
#include <array>
#include <cmath>
#include <sstream>

#include "builtins.h"
#include "eval.h"
#include "host_values.h"
#include "picks.h"
#include "printer.h"
#include "sysvars.h"
#include "text.h"
#include "units.h"

namespace lisp {
namespace {

using Vector = std::array<double, 3>;

Vector cross(const Vector& a, const Vector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vector unit(const Vector& v) {
  double length = std::sqrt(dot(v, v));
  return {v[0] / length, v[1] / length, v[2] / length};
}

Value pointValue(const Vector& p) { return makeList({makeReal(p[0]), makeReal(p[1]), makeReal(p[2])}); }

bool readVector(const Value& value, Vector& v) { return pointOf(value, v.data()); }

// The axes of an object coordinate system, by the arbitrary axis rule.
struct Axes {
  Vector x, y, z;
};

Axes axesOf(const Vector& normal) {
  Vector z = unit(normal);
  const double kNearPole = 1.0 / 64;
  Vector x = std::fabs(z[0]) < kNearPole && std::fabs(z[1]) < kNearPole ? cross({0, 1, 0}, z) : cross({0, 0, 1}, z);
  x = unit(x);
  return {x, unit(cross(z, x)), z};
}

// A system trans names: the world's (and the UCS, DCS and PSDCS, the
// same here), or the axes of an extrusion.
bool systemOf(const Value& from, bool& world, Axes& axes) {
  world = false;
  if (from.isInteger()) {
    if (from.integer() < 0 || from.integer() > 3) throw LispError("bad argument value: " + printed(from));
    world = true;
    return true;
  }
  Vector normal = {0, 0, 1};
  if (is(from, Type::Ename)) {
    AcDbObjectId entity = zqsim::entityByName(as<HostName>(from).words);
    if (entity.isNull()) return false;
    for (const zqsim::DataGroup& group : zqsim::entityData(entity))
      if (group.code == 210 && group.value.kind == zqsim::Value::List && group.value.items.size() == 3)
        for (std::size_t i = 0; i < 3; ++i) normal[i] = group.value.items[i].real;
  } else if (!readVector(from, normal) || dot(normal, normal) == 0) {
    throw LispError("bad argument type: " + printed(from));
  }
  axes = axesOf(normal);
  return true;
}

// Only the axes turn: a displacement converts as a point does.
Value trans(Args& a) {
  Vector p;
  if (!readVector(a[0], p)) throw LispError("bad argument type: 2D/3D point: " + printed(a[0]));
  bool fromWorld = false, toWorld = false;
  Axes from, to;
  if (!systemOf(a[1], fromWorld, from) || !systemOf(a[2], toWorld, to)) return nullptr;
  Vector world = p;
  if (!fromWorld)
    for (std::size_t i = 0; i < 3; ++i) world[i] = p[0] * from.x[i] + p[1] * from.y[i] + p[2] * from.z[i];
  if (toWorld) return pointValue(world);
  return pointValue({dot(world, to.x), dot(world, to.y), dot(world, to.z)});
}

// ---- Object snaps ----

Vector vectorOf(const zqsim::Value& point) {
  Vector v = {0, 0, 0};
  for (std::size_t i = 0; i < point.items.size() && i < 3; ++i) v[i] = point.items[i].real;
  return v;
}

double distanceBetween(const Vector& a, const Vector& b) {
  Vector d = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(dot(d, d));
}

// What osnap reads of an entity: its type and its points and measures.
struct Shape {
  std::wstring type;
  std::vector<Vector> points;  // 10 (and a line's 11; a polyline's vertices)
  double radius = 0, start = 0, end = 0;
};

Shape shapeOf(AcDbObjectId id) {
  Shape shape;
  double elevation = 0;
  for (const zqsim::DataGroup& group : zqsim::entityData(id)) {
    const zqsim::Value& v = group.value;
    if (group.code == 0) shape.type = v.text;
    if ((group.code == 10 || (group.code == 11 && shape.type == L"LINE")) && v.kind == zqsim::Value::List)
      shape.points.push_back(vectorOf(v));
    if (group.code == 38 && v.kind == zqsim::Value::Real) elevation = v.real;
    if (group.code == 40 && v.kind == zqsim::Value::Real) shape.radius = v.real;
    if (group.code == 50 && v.kind == zqsim::Value::Real) shape.start = v.real;
    if (group.code == 51 && v.kind == zqsim::Value::Real) shape.end = v.real;
  }
  if (shape.type == L"LWPOLYLINE")
    for (Vector& p : shape.points) p[2] = elevation;
  return shape;
}

Vector onCircle(const Shape& s, double angle) {
  const Vector& c = s.points[0];
  return {c[0] + s.radius * std::cos(angle), c[1] + s.radius * std::sin(angle), c[2]};
}

Vector nearestOnSegment(const Vector& a, const Vector& b, const Vector& p) {
  Vector ab = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, ap = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  double length = dot(ab, ab);
  double t = length == 0 ? 0 : std::fmax(0, std::fmin(1, dot(ap, ab) / length));
  return {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
}

// The snap points of one mode on one entity, near `pick`.
void snapPoints(const std::string& mode, const Shape& s, const Vector& pick, std::vector<Vector>& out) {
  bool line = s.type == L"LINE" && s.points.size() == 2, polyline = s.type == L"LWPOLYLINE";
  bool circle = (s.type == L"CIRCLE" || s.type == L"ARC") && !s.points.empty();
  const std::vector<Vector>& p = s.points;
  if (mode == "END") {
    if (line || polyline) out.insert(out.end(), p.begin(), p.end());
    if (s.type == L"ARC" && circle) out.push_back(onCircle(s, s.start)), out.push_back(onCircle(s, s.end));
  } else if (mode == "MID") {
    for (std::size_t i = 0; (line || polyline) && i + 1 < p.size(); ++i)
      out.push_back({(p[i][0] + p[i + 1][0]) / 2, (p[i][1] + p[i + 1][1]) / 2, (p[i][2] + p[i + 1][2]) / 2});
    double sweep = std::fmod(s.end - s.start + 4 * kPi, 2 * kPi);
    if (s.type == L"ARC" && circle) out.push_back(onCircle(s, s.start + sweep / 2));
  } else if (mode == "CEN") {
    if (circle) out.push_back(p[0]);
  } else if (mode == "QUA") {
    for (int q = 0; circle && s.type == L"CIRCLE" && q < 4; ++q) out.push_back(onCircle(s, q * kPi / 2));
  } else if (mode == "NOD") {
    if (s.type == L"POINT" && !p.empty()) out.push_back(p[0]);
  } else if (mode == "INS") {
    bool placed = s.type == L"TEXT" || s.type == L"MTEXT" || s.type == L"INSERT";
    if (placed && !p.empty()) out.push_back(p[0]);
  } else if (mode == "NEA") {
    for (std::size_t i = 0; (line || polyline) && i + 1 < p.size(); ++i)
      out.push_back(nearestOnSegment(p[i], p[i + 1], pick));
    if (s.type == L"CIRCLE" && circle) out.push_back(onCircle(s, std::atan2(pick[1] - p[0][1], pick[0] - p[0][0])));
    if (s.type == L"POINT" && !p.empty()) out.push_back(p[0]);
  }
}

// Where two lines cross, within both.
void intersections(const std::vector<Shape>& shapes, std::vector<Vector>& out) {
  for (std::size_t i = 0; i < shapes.size(); ++i)
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      const Shape &a = shapes[i], &b = shapes[j];
      if (a.type != L"LINE" || b.type != L"LINE" || a.points.size() != 2 || b.points.size() != 2) continue;
      const Vector &p = a.points[0], &q = a.points[1], &r = b.points[0], &t = b.points[1];
      double d = (q[0] - p[0]) * (t[1] - r[1]) - (q[1] - p[1]) * (t[0] - r[0]);
      if (d == 0) continue;
      double u = ((r[0] - p[0]) * (t[1] - r[1]) - (r[1] - p[1]) * (t[0] - r[0])) / d;
      double v = ((r[0] - p[0]) * (q[1] - p[1]) - (r[1] - p[1]) * (q[0] - p[0])) / d;
      if (u >= 0 && u <= 1 && v >= 0 && v <= 1)
        out.push_back({p[0] + u * (q[0] - p[0]), p[1] + u * (q[1] - p[1]), p[2] + u * (q[2] - p[2])});
    }
}

Value osnap(Args& a) {
  Vector pick, snapped;
  if (!readVector(a[0], pick)) throw LispError("bad argument type: 2D/3D point: " + printed(a[0]));
  return snapNear(pick.data(), a.string(1), snapped.data()) ? pointValue(snapped) : nullptr;
}

const BuiltinReg kGeometry[] = {
    {"trans", trans, 3, 4},
    {"osnap", osnap, 2, 2},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

bool snapNear(const double at[3], const std::string& modeList, double snapped[3]) {
  Vector pick = {at[0], at[1], at[2]};
  std::vector<std::string> modes;
  std::stringstream words(upperAscii(modeList));
  for (std::string mode; std::getline(words, mode, ',');) {
    std::size_t first = mode.find_first_not_of(" _"), last = mode.find_last_not_of(' ');
    if (first != std::string::npos) modes.push_back(mode.substr(first, std::min<std::size_t>(3, last - first + 1)));
  }
  double reach = integerVariable("APERTURE") * numberValue(systemVariable("VIEWSIZE")) / 1000.0;
  ads_point low = {pick[0] - reach, pick[1] - reach, 0}, high = {pick[0] + reach, pick[1] + reach, 0};
  ads_name set;
  if (zqsim::selectEntities(L"C", low, high, nullptr, set) != RTNORM) return false;
  std::vector<AcDbObjectId> nearby;
  zqsim::selectionMembers(set, nearby);
  zqsim::releaseSelectionSet(set);
  std::vector<Shape> shapes;
  for (AcDbObjectId id : nearby) shapes.push_back(shapeOf(id));
  std::vector<Vector> candidates;
  for (const std::string& mode : modes) {
    if (mode == "INT") intersections(shapes, candidates);
    for (const Shape& shape : shapes) snapPoints(mode, shape, pick, candidates);
  }
  if (candidates.empty()) return false;
  const Vector* best = &candidates[0];
  for (const Vector& c : candidates)
    if (distanceBetween(c, pick) < distanceBetween(*best, pick)) best = &c;
  for (std::size_t i = 0; i < 3; ++i) snapped[i] = (*best)[i];
  return true;
}

void registerGeometryBuiltins() { registerBuiltins(kGeometry); }

}  // namespace lisp
