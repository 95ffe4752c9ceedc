#include "drawing.h"

#include <algorithm>
#include <cmath>

#include "../host_values.h"
#include "../sysvars.h"
#include "../text.h"

namespace lisp::commands {

zqsim::Value pointValue(const Point& p) {
  return zqsim::Value::list({zqsim::Value::ofReal(p.x), zqsim::Value::ofReal(p.y), zqsim::Value::ofReal(p.z)});
}

Point pointOf(const zqsim::Value& value) {
  Point p;
  double* coordinates[] = {&p.x, &p.y, &p.z};
  for (std::size_t i = 0; i < value.items.size() && i < 3; ++i) {
    const zqsim::Value& item = value.items[i];
    *coordinates[i] = item.kind == zqsim::Value::Real ? item.real : static_cast<double>(item.integer);
  }
  return p;
}

double cleaned(double value) {
  double whole = std::round(value);
  return std::fabs(value - whole) < 1e-9 * std::max(1.0, std::fabs(value)) ? whole : value;
}

double normalAngle(double radians) {
  const double turn = 2 * 3.14159265358979323846;
  double angle = std::fmod(radians, turn);
  return cleaned(angle < 0 ? angle + turn : angle);
}

zqsim::Value text(const std::string& utf8) { return zqsim::Value::of(toWide(utf8)); }
zqsim::Value real(double value) { return zqsim::Value::ofReal(value); }
zqsim::Value integer(long long value) { return zqsim::Value::of(value); }

double numberOf(const zqsim::Value& v) {
  return v.kind == zqsim::Value::Real ? v.real : static_cast<double>(v.integer);
}

namespace {

zqsim::Value nameOf(AcDbObjectId id) {
  ads_name name;
  zqsim::entityName(id, name);
  return zqsim::Value::ename(name);
}

bool hasCode(const Data& data, int code) {
  return std::any_of(data.begin(), data.end(), [&](const zqsim::DataGroup& g) { return g.code == code; });
}

}  // namespace

AcDbObjectId drawEntity(Data data) {
  if (!hasCode(data, 8)) data.push_back(zqsim::DataGroup{8, toHostValue(systemVariable("CLAYER"))});
  return zqsim::makeEntity(data);
}

bool changeEntity(AcDbObjectId id, Data changes) {
  changes.insert(changes.begin(), zqsim::DataGroup{-1, nameOf(id)});
  return zqsim::modifyEntity(changes);
}

bool eraseEntity(AcDbObjectId id) { return zqsim::eraseEntity(id); }

Data entityData(AcDbObjectId id) { return zqsim::entityData(id); }

zqsim::Value groupValue(const Data& data, int code) {
  for (const zqsim::DataGroup& group : data)
    if (group.code == code) return group.value;
  return zqsim::Value::nil();
}

std::string entityType(AcDbObjectId id) {
  zqsim::EntityInfo info;
  return zqsim::entityInfo(id, info) ? toUtf8(info.type) : std::string();
}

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

// How each code of a type maps: a point, a direction, a length, an angle.
enum class Role { None, Point, Vector, Length, Angle, Bulge };

struct TypeRoles {
  const char* type;
  struct {
    int code;
    Role role;
  } codes[5];
};

const TypeRoles kRoles[] = {
    {"LINE", {{10, Role::Point}, {11, Role::Point}}},
    {"POINT", {{10, Role::Point}}},
    {"CIRCLE", {{10, Role::Point}, {40, Role::Length}}},
    {"ARC", {{10, Role::Point}, {40, Role::Length}, {50, Role::Angle}, {51, Role::Angle}}},
    {"TEXT", {{10, Role::Point}, {11, Role::Point}, {40, Role::Length}, {50, Role::Angle}}},
    {"ATTDEF", {{10, Role::Point}, {11, Role::Point}, {40, Role::Length}, {50, Role::Angle}}},
    {"ATTRIB", {{10, Role::Point}, {11, Role::Point}, {40, Role::Length}, {50, Role::Angle}}},
    {"MTEXT", {{10, Role::Point}, {11, Role::Vector}, {40, Role::Length}}},
    {"ELLIPSE", {{10, Role::Point}, {11, Role::Vector}}},
    {"INSERT", {{10, Role::Point}, {41, Role::Length}, {42, Role::Length}, {43, Role::Length}, {50, Role::Angle}}},
    {"LWPOLYLINE", {{10, Role::Point}, {40, Role::Length}, {41, Role::Length}, {42, Role::Bulge}, {43, Role::Length}}},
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

zqsim::Value cleanReal(double value) { return zqsim::Value::ofReal(cleaned(value)); }

zqsim::Value mapped(const Transform& t, Role role, const zqsim::Value& value) {
  double det = t.m[0][0] * t.m[1][1] - t.m[0][1] * t.m[1][0];
  switch (role) {
    case Role::Point: {
      if (value.items.size() < 2) return value;
      Point p = t(pointOf(value));
      std::vector<zqsim::Value> items = {real(p.x), real(p.y)};
      if (value.items.size() > 2) items.push_back(real(p.z));
      return zqsim::Value::list(items);
    }
    case Role::Vector: {
      std::vector<zqsim::Value> items = value.items;
      if (items.size() < 2) return value;
      double x = numberOf(items[0]), y = numberOf(items[1]);
      items[0] = cleanReal(t.m[0][0] * x + t.m[0][1] * y);
      items[1] = cleanReal(t.m[1][0] * x + t.m[1][1] * y);
      return zqsim::Value::list(items);
    }
    case Role::Length: return cleanReal(numberOf(value) * std::sqrt(std::fabs(det)));
    case Role::Angle: {
      if (det < 0) return value;  // a mirror leaves text and blocks upright
      return cleanReal(numberOf(value) + std::atan2(t.m[1][0], t.m[0][0]));
    }
    case Role::Bulge: return det < 0 ? cleanReal(-numberOf(value)) : value;
    case Role::None: break;
  }
  return value;
}

// A mirrored arc runs the other way: its start and end angles trade places
// as their mirror images.
void mirrorArc(const Transform& t, Data& changes) {
  double axis = std::atan2(t.m[1][0], t.m[0][0]) / 2;
  zqsim::Value start = real(0), end = real(0);
  for (zqsim::DataGroup& g : changes)
    if (g.code == 50) start = real(2 * axis - numberOf(g.value));
    else if (g.code == 51) end = real(2 * axis - numberOf(g.value));
  for (zqsim::DataGroup& g : changes)
    if (g.code == 50) g.value = end;
    else if (g.code == 51) g.value = start;
}

}  // namespace

bool transformEntity(AcDbObjectId id, const Transform& map) {
  std::string type = entityType(id);
  const TypeRoles* roles = rolesOf(type);
  if (roles == nullptr) return false;
  Data changes;
  for (const zqsim::DataGroup& group : entityData(id)) {
    Role role = roleOf(*roles, group.code);
    if (role != Role::None) changes.push_back(zqsim::DataGroup{group.code, mapped(map, role, group.value)});
  }
  bool mirrored = map.m[0][0] * map.m[1][1] - map.m[0][1] * map.m[1][0] < 0;
  if (mirrored && type == "ARC") mirrorArc(map, changes);
  if (!changeEntity(id, changes)) return false;
  for (AcDbObjectId attribute : attributesOf(id)) transformEntity(attribute, map);
  return true;
}

std::vector<AcDbObjectId> attributesOf(AcDbObjectId insert) {
  std::vector<AcDbObjectId> attributes;
  if (entityType(insert) != "INSERT") return attributes;
  for (AcDbObjectId id = zqsim::nextEntity(insert); !id.isNull() && entityType(id) == "ATTRIB";
       id = zqsim::nextEntity(id))
    attributes.push_back(id);
  return attributes;
}

Data copyData(AcDbObjectId id) {
  Data data;
  for (const zqsim::DataGroup& group : entityData(id))
    if (group.code != 5 && group.code != 102 && group.code != 330 && group.code != 360 && group.code >= 0)
      data.push_back(group);
  return data;
}

// An insert's attributes are copied after it, and a SEQEND ends them.
AcDbObjectId copyEntity(AcDbObjectId id) {
  Data data = copyData(id);
  AcDbObjectId copy = drawEntity(data);
  if (copy.isNull() || groupValue(data, 66).integer != 1) return copy;
  for (AcDbObjectId attribute : attributesOf(id)) drawEntity(copyData(attribute));
  return drawEntity({{0, text("SEQEND")}, {8, groupValue(data, 8)}}).isNull() ? AcDbObjectId() : copy;
}

std::string recordNamed(const wchar_t* table, const std::string& name) {
  AcDbObjectId record = zqsim::tableRecord(table, toWide(name));
  return record.isNull() ? std::string() : toUtf8(groupValue(zqsim::tableRecordData(record), 2).text);
}

bool defineBlock(const std::string& name, const Point& base, const std::vector<AcDbObjectId>& entities) {
  if (zqsim::makeEntity({{0, text("BLOCK")}, {2, text(name)}, {70, integer(0)}, {10, pointValue(base)}}).isNull())
    return false;
  for (AcDbObjectId id : entities)
    if (drawEntity(copyData(id)).isNull()) return false;  // the definition is given up
  return !zqsim::makeEntity({{0, text("ENDBLK")}}).isNull();
}

}  // namespace lisp::commands
