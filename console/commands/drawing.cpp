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
  double whole = std::round(value) + 0.0;  // no negative zero
  return std::fabs(value - whole) < 1e-9 * std::max(1.0, std::fabs(value)) ? whole : value;
}

double normalAngle(double radians) {
  const double turn = 2 * 3.14159265358979323846;
  double angle = cleaned(std::fmod(radians, turn));
  if (angle < 0) angle = cleaned(angle + turn);
  return std::fabs(angle - turn) < 1e-9 ? 0.0 : angle;  // a whole turn short of rounding is none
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
  for (const zqsim::DataGroup& group : zqsim::objectData(id))  // a file's block entities too
    if (group.code != 5 && group.code != 102 && group.code != 330 && group.code != 360 && group.code >= 0)
      data.push_back(group);
  return data;
}

std::vector<AcDbObjectId> polylineParts(AcDbObjectId id) {
  std::vector<AcDbObjectId> parts;
  if (entityType(id) != "POLYLINE") return parts;
  for (AcDbObjectId part = zqsim::nextEntity(id); !part.isNull(); part = zqsim::nextEntity(part)) {
    std::string type = entityType(part);
    if (type != "VERTEX" && type != "SEQEND") break;
    parts.push_back(part);
    if (type == "SEQEND") break;
  }
  return parts;
}

// An insert's attributes are copied after it, and a SEQEND ends them; a
// type entmake does not make is the host's copy.
AcDbObjectId copyEntity(AcDbObjectId id) {
  Data data = copyData(id);
  AcDbObjectId copy = drawEntity(data);
  if (copy.isNull()) return zqsim::cloneEntity(id);
  if (groupValue(data, 66).integer != 1) return copy;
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
