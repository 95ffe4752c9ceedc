// Plane geometry for the window, crossing, polygon and fence selections.
// Touching counts: a point on the outline is inside it, a shape that meets
// the outline crosses it.
#include "pick_area.h"

#include <algorithm>
#include <cmath>

namespace zqsim {

namespace {

const double kPi = 3.14159265358979323846;
const double kTolerance = 1e-9;

// An entity's outline: a run of vertices (closed or open), or a circle.
struct Shape {
  std::vector<PlanePoint> vertices;
  bool closed = false;
  bool circle = false;
  double radius = 0;
};

PlanePoint planeOf(const Value& point) {
  PlanePoint p;
  if (point.kind != Value::List || point.items.size() < 2) return p;
  auto number = [](const Value& v) { return v.kind == Value::Int ? static_cast<double>(v.integer) : v.real; };
  p.x = number(point.items[0]);
  p.y = number(point.items[1]);
  return p;
}

bool isPoint(const Value& v) { return v.kind == Value::List && v.items.size() >= 2; }

const Value* groupValue(const std::vector<DataGroup>& data, int code) {
  for (const DataGroup& group : data)
    if (group.code == code) return &group.value;
  return nullptr;
}

double numberAt(const std::vector<DataGroup>& data, int code) {
  const Value* v = groupValue(data, code);
  if (v == nullptr) return 0;
  return v->kind == Value::Int ? static_cast<double>(v->integer) : v->kind == Value::Real ? v->real : 0;
}

// An arc, counter-clockwise from its start angle to its end angle
// (degrees), as vertices no more than a few degrees apart.
void arcVertices(PlanePoint centre, double radius, double start, double end, Shape& shape) {
  double sweep = std::fmod(end - start + 720.0, 360.0);
  if (sweep == 0) sweep = 360.0;
  int steps = std::max(1, static_cast<int>(std::ceil(sweep / 2.0)));
  for (int i = 0; i <= steps; ++i) {
    double angle = (start + sweep * i / steps) * kPi / 180.0;
    shape.vertices.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
}

bool shapeOf(const std::vector<DataGroup>& data, Shape& shape) {
  const Value* type = groupValue(data, 0);
  std::wstring name = type && type->kind == Value::Str ? type->text : L"";
  const Value* first = groupValue(data, 10);
  if (first == nullptr || !isPoint(*first)) return false;
  if (name == L"CIRCLE") {
    shape.circle = true;
    shape.vertices.push_back(planeOf(*first));
    shape.radius = numberAt(data, 40);
    return true;
  }
  if (name == L"ARC") {
    arcVertices(planeOf(*first), numberAt(data, 40), numberAt(data, 50), numberAt(data, 51), shape);
    return true;
  }
  if (name == L"LINE") {
    const Value* end = groupValue(data, 11);
    shape.vertices.push_back(planeOf(*first));
    if (end != nullptr && isPoint(*end)) shape.vertices.push_back(planeOf(*end));
    return true;
  }
  if (name == L"LWPOLYLINE") {
    for (const DataGroup& group : data)
      if (group.code == 10 && isPoint(group.value)) shape.vertices.push_back(planeOf(group.value));
    shape.closed = (static_cast<long long>(numberAt(data, 70)) & 1) != 0;
    return true;
  }
  shape.vertices.push_back(planeOf(*first));
  return true;
}

double cross(PlanePoint o, PlanePoint a, PlanePoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

double distance(PlanePoint a, PlanePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

double distanceToSegment(PlanePoint p, PlanePoint a, PlanePoint b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
  return distance(p, {a.x + t * dx, a.y + t * dy});
}

int side(double value) { return value > kTolerance ? 1 : value < -kTolerance ? -1 : 0; }

// Whether two segments meet, end points and overlaps included.
bool segmentsMeet(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
  int d1 = side(cross(c, d, a)), d2 = side(cross(c, d, b)), d3 = side(cross(a, b, c)), d4 = side(cross(a, b, d));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return distanceToSegment(a, c, d) <= kTolerance || distanceToSegment(b, c, d) <= kTolerance ||
         distanceToSegment(c, a, b) <= kTolerance || distanceToSegment(d, a, b) <= kTolerance;
}

// Whether two segments cross each other's line at a point inside both.
bool segmentsCross(PlanePoint a, PlanePoint b, PlanePoint c, PlanePoint d) {
  return side(cross(c, d, a)) * side(cross(c, d, b)) < 0 && side(cross(a, b, c)) * side(cross(a, b, d)) < 0;
}

// Whether a circle's curve meets a segment.
bool curveMeets(PlanePoint centre, double radius, PlanePoint a, PlanePoint b) {
  return distanceToSegment(centre, a, b) <= radius + kTolerance &&
         std::max(distance(centre, a), distance(centre, b)) >= radius - kTolerance;
}

// The segments of a run of vertices; a closed run ends where it began.
std::vector<std::pair<PlanePoint, PlanePoint>> segmentsOf(const std::vector<PlanePoint>& vertices, bool closed) {
  std::vector<std::pair<PlanePoint, PlanePoint>> segments;
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) segments.emplace_back(vertices[i], vertices[i + 1]);
  if (closed && vertices.size() > 2) segments.emplace_back(vertices.back(), vertices.front());
  return segments;
}

bool insidePolygon(PlanePoint p, const std::vector<PlanePoint>& polygon) {
  for (const auto& [a, b] : segmentsOf(polygon, true))
    if (distanceToSegment(p, a, b) <= kTolerance) return true;
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const PlanePoint& a = polygon[i];
    const PlanePoint& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool wholeInside(const Shape& shape, const std::vector<PlanePoint>& polygon) {
  auto edges = segmentsOf(polygon, true);
  if (shape.circle) {
    if (!insidePolygon(shape.vertices[0], polygon)) return false;
    for (const auto& [a, b] : edges)
      if (distanceToSegment(shape.vertices[0], a, b) < shape.radius - kTolerance) return false;
    return true;
  }
  for (const PlanePoint& p : shape.vertices)
    if (!insidePolygon(p, polygon)) return false;
  for (const auto& [a, b] : segmentsOf(shape.vertices, shape.closed))
    for (const auto& [c, d] : edges)
      if (segmentsCross(a, b, c, d)) return false;
  return true;
}

// Whether the shape meets any of the lines (the outline's edges, or a fence).
bool meetsLines(const Shape& shape, const std::vector<std::pair<PlanePoint, PlanePoint>>& lines) {
  for (const auto& [c, d] : lines) {
    if (shape.circle) {
      if (curveMeets(shape.vertices[0], shape.radius, c, d)) return true;
      continue;
    }
    if (shape.vertices.size() == 1 && distanceToSegment(shape.vertices[0], c, d) <= kTolerance) return true;
    for (const auto& [a, b] : segmentsOf(shape.vertices, shape.closed))
      if (segmentsMeet(a, b, c, d)) return true;
  }
  return false;
}

}  // namespace

bool pickedBy(const std::vector<DataGroup>& data, PickArea area, const std::vector<PlanePoint>& outline) {
  Shape shape;
  if (!shapeOf(data, shape)) return false;
  switch (area) {
    case PickArea::Inside: return wholeInside(shape, outline);
    case PickArea::InsideOrCrossing: return wholeInside(shape, outline) || meetsLines(shape, segmentsOf(outline, true));
    case PickArea::Fence: return meetsLines(shape, segmentsOf(outline, false));
  }
  return false;
}

}  // namespace zqsim
