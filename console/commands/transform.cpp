// Entities moved, turned, scaled and mirrored: what each type's groups
// mean (a place, a displacement, a length, an angle), by the DXF
// reference, mapped through one affine map of the plan and given back
// through entmod. Types the host does not model (from a file) change in
// place, group for group; an insert's attributes and a polyline's
// vertices follow it.
#include <cmath>
#include <optional>
#include <set>

#include "../units.h"
#include "drawing.h"

namespace lisp::commands {

Transform Transform::moved(const Point& from, const Point& to) {
  Transform t;
  t.from = from;
  t.base = to;
  return t;
}

Transform Transform::rotated(const Point& base, double radians) {
  Transform t;
  t.from = t.base = base;
  t.m[0][0] = std::cos(radians), t.m[0][1] = -std::sin(radians);
  t.m[1][0] = std::sin(radians), t.m[1][1] = std::cos(radians);
  return t;
}

Transform Transform::scaled(const Point& base, double factor) {
  Transform t;
  t.from = t.base = base;
  t.m[0][0] = t.m[1][1] = factor;
  return t;
}

Transform Transform::mirrored(const Point& a, const Point& b) {
  Transform t;
  t.from = t.base = a;
  double angle = std::atan2(b.y - a.y, b.x - a.x);
  t.m[0][0] = std::cos(2 * angle), t.m[0][1] = std::sin(2 * angle);
  t.m[1][0] = std::sin(2 * angle), t.m[1][1] = -std::cos(2 * angle);
  return t;
}

Transform Transform::placed(const Point& base, const Point& at, double x, double y, double radians) {
  Transform t = rotated(at, radians);
  t.from = base;
  t.m[0][0] *= x, t.m[1][0] *= x;
  t.m[0][1] *= y, t.m[1][1] *= y;
  return t;
}

Point Transform::operator()(const Point& p) const {
  double x = p.x - from.x, y = p.y - from.y;
  return Point{cleaned(base.x + m[0][0] * x + m[0][1] * y), cleaned(base.y + m[1][0] * x + m[1][1] * y),
               cleaned(p.z + base.z - from.z)};
}

namespace {

const double kDegree = kPi / 180;

// Point: a place. Vector: a displacement. Direction: a unit vector.
// Length: scaled. Angle: the rotation of text or a block, which a mirror
// leaves upright. Heading: the angle of a direction, which a mirror
// reflects. Bulge: a polyline segment's, whose sign a mirror turns.
enum class Role { None, Point, Vector, Direction, Length, Angle, Heading, Bulge };

struct TypeRoles {
  const char* type;
  struct {
    int code;
    Role role;
  } codes[8];
};

const TypeRoles kRoles[] = {
    {"LINE", {{10, Role::Point}, {11, Role::Point}}},
    {"POINT", {{10, Role::Point}, {50, Role::Heading}}},
    {"CIRCLE", {{10, Role::Point}, {40, Role::Length}}},
    {"ARC", {{10, Role::Point}, {40, Role::Length}, {50, Role::Angle}, {51, Role::Angle}}},
    {"TEXT", {{10, Role::Point}, {11, Role::Point}, {40, Role::Length}, {50, Role::Angle}}},
    {"ATTDEF", {{10, Role::Point}, {11, Role::Point}, {40, Role::Length}, {50, Role::Angle}}},
    {"ATTRIB", {{10, Role::Point}, {11, Role::Point}, {40, Role::Length}, {50, Role::Angle}}},
    {"MTEXT", {{10, Role::Point}, {11, Role::Direction}, {40, Role::Length}, {41, Role::Length}}},
    {"ELLIPSE", {{10, Role::Point}, {11, Role::Vector}}},
    {"INSERT", {{10, Role::Point}, {41, Role::Length}, {42, Role::Length}, {43, Role::Length}, {50, Role::Angle}}},
    {"LWPOLYLINE", {{10, Role::Point}, {40, Role::Length}, {41, Role::Length}, {42, Role::Bulge}, {43, Role::Length}}},
    {"RAY", {{10, Role::Point}, {11, Role::Direction}}},
    {"XLINE", {{10, Role::Point}, {11, Role::Direction}}},
    {"SOLID", {{10, Role::Point}, {11, Role::Point}, {12, Role::Point}, {13, Role::Point}}},
    {"TRACE", {{10, Role::Point}, {11, Role::Point}, {12, Role::Point}, {13, Role::Point}}},
    {"3DFACE", {{10, Role::Point}, {11, Role::Point}, {12, Role::Point}, {13, Role::Point}}},
    {"SPLINE", {{10, Role::Point}, {11, Role::Point}, {12, Role::Vector}, {13, Role::Vector}}},
    {"LEADER",
     {{10, Role::Point},
      {40, Role::Length},
      {41, Role::Length},
      {211, Role::Direction},
      {212, Role::Vector},
      {213, Role::Vector}}},
    {"DIMENSION",
     {{10, Role::Point},
      {11, Role::Point},
      {12, Role::Point},
      {13, Role::Point},
      {14, Role::Point},
      {15, Role::Point},
      {16, Role::Point},
      {50, Role::Heading}}},
    {"SHAPE", {{10, Role::Point}, {40, Role::Length}, {50, Role::Angle}}},
    {"TOLERANCE", {{10, Role::Point}, {11, Role::Direction}}},
    // An image's 11 and 12 are a pixel's sides; its clip boundary is in pixels.
    {"IMAGE", {{10, Role::Point}, {11, Role::Vector}, {12, Role::Vector}}},
    {"WIPEOUT", {{10, Role::Point}, {11, Role::Vector}, {12, Role::Vector}}},
    {"PDFUNDERLAY", {{10, Role::Point}, {41, Role::Length}, {42, Role::Length}, {43, Role::Length}, {50, Role::Angle}}},
    {"MLINE",
     {{10, Role::Point},
      {11, Role::Point},
      {12, Role::Direction},
      {13, Role::Direction},
      {40, Role::Length},
      {41, Role::Length},
      {42, Role::Length}}},
    {"MESH", {{10, Role::Point}}},
    {"ACAD_TABLE", {{10, Role::Point}, {11, Role::Direction}, {141, Role::Length}, {142, Role::Length}}},
    // A heavy polyline's own 10 is its elevation (0, 0, z): its vertices hold its points.
    {"POLYLINE", {{40, Role::Length}, {41, Role::Length}}},
    {"VERTEX", {{10, Role::Point}, {40, Role::Length}, {41, Role::Length}, {42, Role::Bulge}, {50, Role::Heading}}},
    {"HATCH", {}},  // by mapHatch
};

const TypeRoles* rolesOf(const std::string& type) {
  for (const TypeRoles& roles : kRoles)
    if (type == roles.type) return &roles;
  return nullptr;
}

Role roleOf(const TypeRoles& roles, int code) {
  for (const auto& entry : roles.codes)
    if (entry.code == code && entry.role != Role::None) return entry.role;
  return Role::None;
}

double determinant(const Transform& t) { return t.m[0][0] * t.m[1][1] - t.m[0][1] * t.m[1][0]; }
bool mirrors(const Transform& t) { return determinant(t) < 0; }
double lengthFactor(const Transform& t) { return std::sqrt(std::fabs(determinant(t))); }
// The angle the map turns the X axis to; for a mirror, twice its line's angle.
double turn(const Transform& t) { return std::atan2(t.m[1][0], t.m[0][0]); }

// The angle of a direction, mapped.
double heading(const Transform& t, double angle) {
  if (turn(t) == 0 && !mirrors(t)) return angle;
  double x = std::cos(angle), y = std::sin(angle);
  return normalAngle(std::atan2(t.m[1][0] * x + t.m[1][1] * y, t.m[0][0] * x + t.m[0][1] * y));
}

zqsim::Value cleanReal(double value) { return zqsim::Value::ofReal(cleaned(value)); }

zqsim::Value mapped(const Transform& t, Role role, const zqsim::Value& value) {
  switch (role) {
    case Role::Point:
    case Role::Vector:
    case Role::Direction: {
      std::vector<zqsim::Value> items = value.items;
      if (items.size() < 2) return value;
      double x = numberOf(items[0]), y = numberOf(items[1]);
      if (role == Role::Direction && std::hypot(x, y) == 0) return value;
      if (role == Role::Point) x -= t.from.x, y -= t.from.y;
      double nx = t.m[0][0] * x + t.m[0][1] * y, ny = t.m[1][0] * x + t.m[1][1] * y;
      if (role == Role::Point) nx += t.base.x, ny += t.base.y;
      double norm = role == Role::Direction ? std::hypot(nx, ny) / std::hypot(x, y) : 1;
      items[0] = cleanReal(nx / norm);
      items[1] = cleanReal(ny / norm);
      if (role == Role::Point && items.size() > 2) items[2] = cleanReal(numberOf(items[2]) + t.base.z - t.from.z);
      return zqsim::Value::list(items);
    }
    case Role::Length: return cleanReal(numberOf(value) * lengthFactor(t));
    case Role::Angle: return mirrors(t) ? value : cleanReal(numberOf(value) + turn(t));
    case Role::Heading: return zqsim::Value::ofReal(heading(t, numberOf(value)));
    case Role::Bulge: return mirrors(t) ? cleanReal(-numberOf(value)) : value;
    case Role::None: break;
  }
  return value;
}

// New values for the data's groups, index by index; none where a group stays.
using Values = std::vector<std::optional<zqsim::Value>>;

// A mirrored arc runs the other way: its start and end angles trade places
// as their mirror images. An ellipse's parameters, measured from its
// major axis, do the same about that axis, and its end stays above its
// start (a whole ellipse ends at 2 pi).
void mirrorEnds(const Data& data, int startCode, double axis, Values& values, bool endAfterStart) {
  std::optional<std::size_t> start, end;
  for (std::size_t i = 0; i < data.size(); ++i)
    if (data[i].code == startCode) start = i;
    else if (data[i].code == startCode + 1) end = i;
  if (!start || !end) return;
  double first = numberOf(data[*start].value), last = numberOf(data[*end].value);
  double from = normalAngle(2 * axis - last), to = normalAngle(2 * axis - first);
  values[*start] = zqsim::Value::ofReal(from);
  values[*end] = zqsim::Value::ofReal(endAfterStart && to <= from ? to + 2 * kPi : to);
}

// A hatch's arc and ellipse edges keep their angles (degrees) counter
// clockwise, or negated when the edge runs clockwise (73 0). A mirror
// turns the way an edge runs; an ellipse's parameters stay with its axis.
void mapEdgeAngles(const Data& data, std::size_t at, bool ellipse, const Transform& t, Values& values) {
  std::size_t way = at + 2;
  if (way >= data.size() || data[at + 1].code != 51 || data[way].code != 73) return;
  bool counter = data[way].value.integer != 0;
  bool nowCounter = mirrors(t) ? !counter : counter;
  for (std::size_t i = at; i < at + 2; ++i) {
    double real = (counter ? 1 : -1) * numberOf(data[i].value) * kDegree;
    double now = ellipse ? (mirrors(t) ? -real : real) : heading(t, real);
    values[i] = cleanReal(normalAngle((nowCounter ? 1 : -1) * now) / kDegree);
  }
  if (nowCounter != counter) values[way] = zqsim::Value::of(static_cast<long long>(nowCounter ? 1 : 0));
}

// Two reals that are one point or displacement (a pattern line's base 43
// and 44, its offset 45 and 46).
void mapPair(const Data& data, std::size_t at, Role role, const Transform& t, Values& values) {
  if (at + 1 >= data.size() || data[at + 1].code != data[at].code + 1) return;
  zqsim::Value pair = mapped(t, role, zqsim::Value::list({data[at].value, data[at + 1].value}));
  values[at] = pair.items[0];
  values[at + 1] = pair.items[1];
}

// A hatch's groups by where they stand: its elevation point first, then
// each boundary path (a polyline's vertices and bulges, or edges by their
// type 72: lines, arcs, ellipses, splines), the pattern (its angle 52 and
// scale 41, each line's angle 53, base, offset and dashes 49), and the
// seed points after 98.
void mapHatch(const Data& data, const Transform& t, Values& values) {
  enum class Part { Head, Paths, Pattern, Seeds } part = Part::Head;
  bool polyline = false;
  long long edge = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    int code = data[i].code;
    const zqsim::Value& value = data[i].value;
    if (code == 91) part = Part::Paths;
    else if (code == 75 && part == Part::Paths) part = Part::Pattern;
    else if (code == 98) part = Part::Seeds;
    if (part == Part::Paths) {
      if (code == 92) polyline = (value.integer & 2) != 0, edge = 0;
      else if (code == 72 && !polyline) edge = value.integer;
      else if (code == 10) values[i] = mapped(t, Role::Point, value);
      else if (code == 11) values[i] = mapped(t, edge == 3 ? Role::Vector : Role::Point, value);
      else if (code == 12 || code == 13) values[i] = mapped(t, Role::Vector, value);
      else if (code == 42 && polyline) values[i] = mapped(t, Role::Bulge, value);
      else if (code == 40 && edge == 2) values[i] = mapped(t, Role::Length, value);
      else if (code == 50 && (edge == 2 || edge == 3)) mapEdgeAngles(data, i, edge == 3, t, values);
    } else if (part == Part::Pattern) {
      if (code == 52 || code == 53) values[i] = mapped(t, Role::Heading, value);
      else if (code == 41 || code == 49) values[i] = mapped(t, Role::Length, value);
      else if (code == 43) mapPair(data, i, Role::Point, t, values);
      else if (code == 45) mapPair(data, i, Role::Vector, t, values);
    } else if (part == Part::Seeds && code == 10) {
      values[i] = mapped(t, Role::Point, value);
    }
  }
}

// A dimension's measurement (42) is a length but for angular and ordinate
// dimensions (types 2, 5 and 6).
void scaleMeasurement(const Data& data, const Transform& t, Values& values) {
  long long kind = groupValue(data, 70).integer & 7;
  if (kind == 2 || kind == 5 || kind == 6) return;
  for (std::size_t i = 0; i < data.size(); ++i)
    if (data[i].code == 42) values[i] = mapped(t, Role::Length, data[i].value);
}

// The changes entmod is given: every group of each code that changes, in
// the entity's order, so that the n-th given stands for its n-th.
Data changesOf(const Data& data, const Values& values) {
  std::set<int> codes;
  for (std::size_t i = 0; i < data.size(); ++i)
    if (values[i]) codes.insert(data[i].code);
  Data changes;
  for (std::size_t i = 0; i < data.size(); ++i)
    if (codes.count(data[i].code) != 0)
      changes.push_back(zqsim::DataGroup{data[i].code, values[i] ? *values[i] : data[i].value});
  return changes;
}

// A polyface mesh's face record names its vertices; its point is none.
bool isFaceRecord(AcDbObjectId vertex) {
  long long flags = groupValue(entityData(vertex), 70).integer;
  return (flags & 128) != 0 && (flags & 64) == 0;
}

bool transformOne(AcDbObjectId id, const std::string& type, const Transform& map) {
  const TypeRoles* roles = rolesOf(type);
  if (roles == nullptr) return false;
  Data data = entityData(id);
  Values values(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    Role role = roleOf(*roles, data[i].code);
    if (role != Role::None) values[i] = mapped(map, role, data[i].value);
  }
  if (type == "HATCH") mapHatch(data, map, values);
  if (type == "DIMENSION") scaleMeasurement(data, map, values);
  if (mirrors(map) && type == "ARC") mirrorEnds(data, 50, turn(map) / 2, values, false);
  if (mirrors(map) && type == "ELLIPSE") mirrorEnds(data, 41, 0, values, true);
  return changeEntity(id, changesOf(data, values));
}

}  // namespace

bool transformEntity(AcDbObjectId id, const Transform& map) {
  if (!transformOne(id, entityType(id), map)) return false;
  for (AcDbObjectId attribute : attributesOf(id)) transformOne(attribute, "ATTRIB", map);
  for (AcDbObjectId part : polylineParts(id))
    if (entityType(part) == "VERTEX" && !isFaceRecord(part)) transformOne(part, "VERTEX", map);
  return true;
}

}  // namespace lisp::commands
