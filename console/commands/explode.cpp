// EXPLODE: a polyline into its lines and arcs, on its layer; a block
// reference into copies of its block's entities, placed as the reference
// places them: its attributes go with it, and the block's attribute
// definitions come out as definitions again, as the host's EXPLODE leaves them.
//   Select objects:  (one answer: an entity, a set, "L" ...; no "" after it)
// Other objects, and references scaled unequally in X and Y, are not
// exploded here: the command says how many.
#include "../text.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

struct Vertex {
  Point point;
  double bulge = 0;
};

// A segment from a to b with its bulge: a line, or an arc (bulge: the
// tangent of a quarter of its included angle, positive counterclockwise).
void drawSegment(const Vertex& a, const Point& b, const zqsim::Value& layer) {
  if (a.bulge == 0) {
    drawEntity({{0, text("LINE")}, {8, layer}, {10, pointValue(a.point)}, {11, pointValue(b)}});
    return;
  }
  double included = 4 * std::atan(a.bulge);
  double chord = distanceTo(a.point, b), direction = angleTo(a.point, b);
  double offset = chord / 2 / std::tan(included / 2);  // from the chord's middle, to its left
  Point center{cleaned((a.point.x + b.x) / 2 - offset * std::sin(direction)),
               cleaned((a.point.y + b.y) / 2 + offset * std::cos(direction)), a.point.z};
  double radius = chord / (2 * std::sin(std::fabs(included) / 2));
  double start = angleTo(center, a.point), end = angleTo(center, b);
  if (a.bulge < 0) std::swap(start, end);
  drawEntity({{0, text("ARC")},
              {8, layer},
              {10, pointValue(center)},
              {40, real(cleaned(radius))},
              {50, real(normalAngle(start))},
              {51, real(normalAngle(end))}});
}

bool explodePolyline(AcDbObjectId id) {
  Data data = entityData(id);
  std::vector<Vertex> vertices;
  double elevation = numberOf(groupValue(data, 38));
  for (const zqsim::DataGroup& group : data) {
    if (group.code == 10)
      vertices.push_back(Vertex{Point{numberOf(group.value.items[0]), numberOf(group.value.items[1]), elevation}, 0});
    if (group.code == 42 && !vertices.empty()) vertices.back().bulge = numberOf(group.value);
  }
  bool closed = (groupValue(data, 70).integer & 1) != 0;
  zqsim::Value layer = groupValue(data, 8);
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) drawSegment(vertices[i], vertices[i + 1].point, layer);
  if (closed && vertices.size() > 2) drawSegment(vertices.back(), vertices.front().point, layer);
  return eraseEntity(id);
}

bool explodeReference(AcDbObjectId id) {
  Data data = entityData(id);
  std::string name = toUtf8(groupValue(data, 2).text);
  auto scale = [&](int code) {
    zqsim::Value v = groupValue(data, code);
    return v.kind == zqsim::Value::Nil ? 1.0 : numberOf(v);
  };
  double x = scale(41), y = scale(42), rotation = numberOf(groupValue(data, 50));
  if (x != y || x == 0) return false;
  Point base = pointOf(groupValue(zqsim::tableRecordData(zqsim::tableRecord(L"BLOCK", toWide(name))), 10));
  Transform placed = Transform::placed(base, pointOf(groupValue(data, 10)), x, y, rotation);
  for (AcDbObjectId part : zqsim::blockEntities(toWide(name))) {
    AcDbObjectId copy = copyEntity(part);
    if (!copy.isNull()) transformEntity(copy, placed);
  }
  return eraseEntity(id);
}

class Explode : public SelectingCommand {
 public:
  // As the host's EXPLODE takes it from a script: one answer, no Enter after it.
  Ask ask() const override { return Ask{"Select objects", kObjects | kOnePick, {}}; }
  Outcome take(const Input& input) override {
    int refused = 0;
    for (AcDbObjectId id : input.objects) {
      std::string type = entityType(id);
      bool exploded = type == "LWPOLYLINE" ? explodePolyline(id) : type == "INSERT" && explodeReference(id);
      if (!exploded) ++refused;
    }
    if (refused > 0) say(std::to_string(refused) + (refused == 1 ? " was" : " were") + " not able to be exploded.");
    return Outcome::Done;
  }
};

}  // namespace

std::unique_ptr<Command> makeExplode() { return std::make_unique<Explode>(); }

}  // namespace lisp::commands
