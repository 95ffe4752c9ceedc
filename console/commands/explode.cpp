// EXPLODE: a polyline (lightweight, or a heavy 2-D or 3-D one) into its
// lines and arcs, on its layer; a block reference into copies of its
// block's entities, placed as the reference places them: its attributes
// go with it, and the block's attribute definitions come out as
// definitions again, as the host's EXPLODE leaves them; a dimension into
// copies of the entities of its block.
//   Select objects:  (one answer: an entity, a set, "L" ...; no "" after it)
// Other objects (meshes among them), and references scaled unequally in X
// and Y, are not exploded here: the command says how many.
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

// The polyline's segments drawn, and the polyline erased.
bool replaceBySegments(AcDbObjectId id, const Data& data, const std::vector<Vertex>& vertices) {
  bool closed = (groupValue(data, 70).integer & 1) != 0;
  zqsim::Value layer = groupValue(data, 8);
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) drawSegment(vertices[i], vertices[i + 1].point, layer);
  if (closed && vertices.size() > 2) drawSegment(vertices.back(), vertices.front().point, layer);
  return eraseEntity(id);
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
  return replaceBySegments(id, data, vertices);
}

// A heavy polyline's vertices (its 70: 8 a 3-D one, 16 and 64 meshes, which
// are not exploded here; a vertex's 70 16: a spline's frame, no vertex of
// the curve). A 2-D one's vertices stand at its elevation.
bool explodeHeavyPolyline(AcDbObjectId id) {
  Data data = entityData(id);
  long long flags = groupValue(data, 70).integer;
  if ((flags & (16 | 64)) != 0) return false;
  double elevation = pointOf(groupValue(data, 10)).z;
  std::vector<Vertex> vertices;
  for (AcDbObjectId part : polylineParts(id)) {
    Data vertex = entityData(part);
    if (entityType(part) != "VERTEX" || (groupValue(vertex, 70).integer & 16) != 0) continue;
    Point point = pointOf(groupValue(vertex, 10));
    if ((flags & 8) == 0) point.z = elevation;
    vertices.push_back(Vertex{point, numberOf(groupValue(vertex, 42))});
  }
  return replaceBySegments(id, data, vertices);
}

// Copies of the block's entities, placed, for the entity, which goes; the
// entity stays, and no copy, when any of them cannot be copied or placed.
bool replaceByBlock(AcDbObjectId id, const std::wstring& block, const Transform* placed) {
  std::vector<AcDbObjectId> made;
  for (AcDbObjectId part : zqsim::blockEntities(block)) {
    AcDbObjectId copy = copyEntity(part);
    bool placedWell = !copy.isNull() && (placed == nullptr || transformEntity(copy, *placed));
    if (!copy.isNull()) made.push_back(copy);
    if (placedWell) continue;
    for (AcDbObjectId undone : made) eraseEntity(undone);
    return false;
  }
  return eraseEntity(id);
}

// A dimension's block holds its lines, arrows and text where they stand.
bool explodeDimension(AcDbObjectId id) { return replaceByBlock(id, groupValue(entityData(id), 2).text, nullptr); }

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
  return replaceByBlock(id, toWide(name), &placed);
}

class Explode : public SelectingCommand {
 public:
  // As the host's EXPLODE takes it from a script: one answer, no Enter after it.
  Ask ask() const override { return Ask{"Select objects", kObjects | kOnePick, {}}; }
  Outcome take(const Input& input) override {
    int refused = 0;
    for (AcDbObjectId id : input.objects) {
      std::string type = entityType(id);
      bool exploded = type == "LWPOLYLINE"  ? explodePolyline(id)
                      : type == "POLYLINE"  ? explodeHeavyPolyline(id)
                      : type == "DIMENSION" ? explodeDimension(id)
                                            : type == "INSERT" && explodeReference(id);
      if (!exploded) ++refused;
    }
    if (refused > 0) say(std::to_string(refused) + (refused == 1 ? " was" : " were") + " not able to be exploded.");
    return Outcome::Done;
  }
};

}  // namespace

std::unique_ptr<Command> makeExplode() { return std::make_unique<Explode>(); }

}  // namespace lisp::commands
