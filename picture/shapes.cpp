// One drawing function for each entity type the picture shows, bound by
// one table. Each reads the entity's tags and strokes it in the entity's
// own coordinates; the sketch maps them to the plan.
#include <cstring>

#include "pen.h"
#include "plain_text.h"

namespace picture {
namespace {

const Point kUp{0, 0, 1};

Affine objectSystemOf(const Entity& entity, double elevation = 0) {
  return objectSystem(entity.point(210, kUp), elevation);
}

Plan plan(Point p) { return {p.x, p.y}; }

// Where an arc from `start` ends that runs on to `end` the short way
// round in its direction (anticlockwise: up to a whole turn past start),
// whatever turns the angles hold; at start for an angle that is no number.
double sweepTo(double start, double end, bool anticlockwise = true) {
  double turn = std::fmod(end - start, 2 * kPi);
  if (!std::isfinite(turn)) return start;
  if (anticlockwise && turn <= 0) turn += 2 * kPi;
  if (!anticlockwise && turn >= 0) turn -= 2 * kPi;
  return start + turn;
}

// The segment from `from` to `to` that bulges by `bulge` (the tangent of a
// quarter of its angle, positive turning left), as a circular arc.
void bulgedTo(Sketch& sketch, Point from, Point to, double bulge) {
  if (bulge == 0) {
    sketch.lineTo(to);
    return;
  }
  double angle = 4 * std::atan(bulge);
  double dx = to.x - from.x, dy = to.y - from.y, chord = std::hypot(dx, dy);
  if (chord == 0) return;
  double offset = chord / 2 / std::tan(angle / 2);
  Plan centre{(from.x + to.x) / 2 - dy / chord * offset, (from.y + to.y) / 2 + dx / chord * offset};
  double radius = std::hypot(from.x - centre.x, from.y - centre.y);
  double start = std::atan2(from.y - centre.y, from.x - centre.x);
  sketch.arc(centre, {radius, 0}, {0, radius}, start, start + angle, true);
}

struct Vertex {
  Point at;
  double bulge = 0;
};

void polyline(Sketch& sketch, const std::vector<Vertex>& vertices, bool closed) {
  if (vertices.empty()) return;
  sketch.moveTo(vertices[0].at);
  if (vertices.size() == 1) sketch.lineTo(vertices[0].at);
  for (std::size_t i = 1; i < vertices.size(); ++i)
    bulgedTo(sketch, vertices[i - 1].at, vertices[i].at, vertices[i - 1].bulge);
  if (closed && vertices.size() > 2) {
    bulgedTo(sketch, vertices.back().at, vertices[0].at, vertices.back().bulge);
    sketch.close();
  }
}

std::vector<Point> pointsUnder(const Entity& entity, int code) {
  std::vector<Point> points;
  for (const Tag& tag : entity.tags)
    if (tag.code == code && tag.kind == Tag::Coordinates) points.push_back(tag.point);
  return points;
}

void drawLine(const Entity& e, Sketch& s) {
  s.moveTo(e.point(10));
  s.lineTo(e.point(11));
}

void drawCircle(const Entity& e, Sketch& s) {
  Sketch::Placed ocs(s, objectSystemOf(e, e.point(10).z));
  double r = e.real(40);
  s.arc(plan(e.point(10)), {r, 0}, {0, r}, 0, 2 * kPi, false);
}

void drawArc(const Entity& e, Sketch& s) {
  Sketch::Placed ocs(s, objectSystemOf(e, e.point(10).z));
  double r = e.real(40), start = e.real(50);
  s.arc(plan(e.point(10)), {r, 0}, {0, r}, start, sweepTo(start, e.real(51, 2 * kPi)), false);
}

// The minor axis is the normal across the major one, at the ratio's length.
void drawEllipse(const Entity& e, Sketch& s) {
  Point major = e.point(11), n = e.point(210, kUp);
  double ratio = e.real(40, 1), start = e.real(41), end = sweepTo(start, e.real(42, 2 * kPi));
  Plan minor{ratio * (n.y * major.z - n.z * major.y), ratio * (n.z * major.x - n.x * major.z)};
  s.arc(plan(e.point(10)), plan(major), minor, start, end, false);
}

void drawLightweightPolyline(const Entity& e, Sketch& s) {
  Sketch::Placed ocs(s, objectSystemOf(e, e.real(38)));
  std::vector<Vertex> vertices;
  for (const Tag& tag : e.tags) {
    if (tag.code == 10 && tag.kind == Tag::Coordinates) vertices.push_back({tag.point, 0});
    if (tag.code == 42 && !vertices.empty()) vertices.back().bulge = tag.real;
  }
  polyline(s, vertices, (e.integer(70) & 1) != 0);
}

// A polyface mesh's faces: each names up to four of the mesh's vertices
// (1 the first; a negative index hides the edge that starts there).
void drawPolyface(const Entity& e, Sketch& s) {
  std::vector<Point> positions;
  for (const Entity& v : e.parts)
    if ((v.integer(70) & 64) != 0) positions.push_back(v.point(10));
  for (const Entity& face : e.parts) {
    if ((face.integer(70) & 192) != 128) continue;
    std::vector<long long> corners;
    for (int code = 71; code <= 74; ++code)
      if (long long index = face.integer(code)) corners.push_back(index);
    for (std::size_t i = 0; i < corners.size(); ++i) {
      long long from = corners[i], to = std::llabs(corners[(i + 1) % corners.size()]);
      if (from < 0 || from > static_cast<long long>(positions.size()) || to > static_cast<long long>(positions.size()))
        continue;
      s.moveTo(positions[from - 1]);
      s.lineTo(positions[to - 1]);
    }
  }
}

// A polygon mesh: M rows of N vertices, each row and each column a line.
void drawPolygonMesh(const Entity& e, Sketch& s) {
  std::vector<Point> points;
  for (const Entity& v : e.parts) points.push_back(v.point(10));
  long long rows = e.integer(71), columns = e.integer(72);
  long long count = static_cast<long long>(points.size());
  if (rows < 1 || columns < 1 || rows > count || columns > count || rows * columns > count) return;
  bool closedRows = (e.integer(70) & 32) != 0, closedColumns = (e.integer(70) & 1) != 0;
  for (long long m = 0; m < rows; ++m) {
    std::vector<Vertex> row;
    for (long long n = 0; n < columns; ++n) row.push_back({points[m * columns + n], 0});
    polyline(s, row, closedRows);
  }
  for (long long n = 0; n < columns; ++n) {
    std::vector<Vertex> column;
    for (long long m = 0; m < rows; ++m) column.push_back({points[m * columns + n], 0});
    polyline(s, column, closedColumns);
  }
}

// A 2-D polyline lies in its object system at its elevation; a 3-D one in
// the world. Frame points of a spline fit are not on the curve.
void drawPolyline(const Entity& e, Sketch& s) {
  long long flags = e.integer(70);
  if ((flags & 64) != 0) return drawPolyface(e, s);
  if ((flags & 16) != 0) return drawPolygonMesh(e, s);
  bool plane = (flags & 8) == 0;
  Sketch::Placed ocs(s, plane ? objectSystemOf(e, e.point(10).z) : Affine());
  std::vector<Vertex> vertices;
  for (const Entity& v : e.parts)
    if ((v.integer(70) & 16) == 0) vertices.push_back({v.point(10), plane ? v.real(42) : 0});
  polyline(s, vertices, (flags & 1) != 0);
}

void drawSpline(const Entity& e, Sketch& s) {
  std::vector<Point> points = pointsUnder(e, 11);
  if (points.empty()) points = pointsUnder(e, 10);
  std::vector<Vertex> vertices;
  for (const Point& p : points) vertices.push_back({p, 0});
  polyline(s, vertices, (e.integer(70) & 1) != 0);
}

void drawPoint(const Entity& e, Sketch& s) { s.dot(e.point(10)); }

// TEXT, and an ATTRIB that is not hidden: placed by its first point, or,
// when it is aligned, by its second.
void drawText(const Entity& e, Sketch& s) {
  bool attribute = e.type() == "ATTRIB";
  if (attribute && (e.integer(70) & 1) != 0) return;
  Sketch::Placed ocs(s, objectSystemOf(e));
  long long horizontal = e.integer(72), vertical = e.integer(attribute ? 74 : 73);
  Point first = e.point(10), second = e.point(11, first);
  Label label;
  label.lines = {singleLineText(e.text(1))};
  label.height = e.real(40, 1);
  label.angle = e.real(50);
  Point at = horizontal == 0 && vertical == 0 ? first : second;
  if (horizontal == 3 || horizontal == 5) {  // aligned and fit: between the two points
    at = {(first.x + second.x) / 2, (first.y + second.y) / 2, 0};
    label.angle = std::atan2(second.y - first.y, second.x - first.x);
  }
  label.at = plan(at);
  label.anchor = horizontal == 1 || horizontal == 3 || horizontal == 4 || horizontal == 5 ? Label::Middle
                 : horizontal == 2                                                        ? Label::End
                                                                                          : Label::Start;
  label.drop = horizontal == 4 || vertical == 2 ? 0.5 : vertical == 3 ? 1 : 0;
  s.label(label);
}

// MTEXT: attached to its point by the corner or side that 71 names (1 top
// left, ..., 9 bottom right); its direction is 11 when given, else 50.
void drawParagraph(const Entity& e, Sketch& s) {
  Label label;
  std::string text;
  for (const Tag& tag : e.tags)
    if (tag.code == 3 && tag.kind == Tag::Text) text += tag.text;
  label.lines = paragraphText(text + e.text(1));
  label.height = e.real(40, 1);
  label.at = plan(e.point(10));
  Point direction = e.point(11, Point{std::cos(e.real(50)), std::sin(e.real(50)), 0});
  label.angle = std::atan2(direction.y, direction.x);
  long long attachment = e.integer(71, 1);
  if (attachment < 1 || attachment > 9) attachment = 1;
  long long column = (attachment - 1) % 3, row = (attachment - 1) / 3;
  label.anchor = column == 0 ? Label::Start : column == 1 ? Label::Middle : Label::End;
  double below = (label.lines.size() - 1) * kLineSpacing;  // from the first baseline to the last
  label.drop = row == 0 ? 1 : row == 1 ? (1 - below) / 2 : -below;
  s.label(label);
}

// SOLID and TRACE: the third and fourth corners are swapped on the way round.
void drawSolid(const Entity& e, Sketch& s) {
  Sketch::Placed ocs(s, objectSystemOf(e, e.point(10).z));
  Point third = e.point(12);
  s.moveTo(e.point(10));
  s.lineTo(e.point(11));
  s.lineTo(e.point(13, third));
  s.lineTo(third);
  s.close();
}

void drawFace(const Entity& e, Sketch& s) {
  Point third = e.point(12);
  s.moveTo(e.point(10));
  s.lineTo(e.point(11));
  s.lineTo(third);
  s.lineTo(e.point(13, third));
  s.close();
}

// A block reference: its block placed at 10, scaled by 41 and 42, turned
// by 50, repeated over 70 columns and 71 rows 44 and 45 apart; its
// attributes after.
void drawInsert(const Entity& e, Sketch& s) {
  const long long kMostCopies = 10000;
  long long columns = std::max(1LL, e.integer(70, 1)), rows = std::max(1LL, e.integer(71, 1));
  if (columns > kMostCopies || rows > kMostCopies || columns * rows > kMostCopies) columns = rows = 1;
  {
    Sketch::Placed ocs(s, objectSystemOf(e));
    Point at = e.point(10);
    Affine turned = Affine::translation(at.x, at.y).after(Affine::rotation(e.real(50)));
    Affine scaled = Affine::scaling(e.real(41, 1), e.real(42, 1));
    for (long long row = 0; row < rows; ++row)
      for (long long column = 0; column < columns; ++column) {
        Affine copy = turned.after(Affine::translation(column * e.real(44), row * e.real(45))).after(scaled);
        s.drawBlock(e.text(2), copy, e);
      }
  }
  for (const Entity& attribute : e.parts) s.draw(attribute);
}

// A dimension draws the block it names, made where the world is.
void drawDimension(const Entity& e, Sketch& s) { s.drawBlock(e.text(2), Affine(), e); }

// HATCH: the outlines of its boundary paths, read in their order from 91.
class HatchReader {
 public:
  HatchReader(const std::vector<Tag>& tags, Sketch& sketch) : m_tags(tags), m_sketch(sketch) {}

  void draw() {
    while (m_at < m_tags.size() && m_tags[m_at].code != 91) ++m_at;
    long long paths = integer(91);
    for (long long i = 0; i < paths && m_at < m_tags.size(); ++i) path();
  }

 private:
  const Tag* take(int code) {
    if (m_at >= m_tags.size() || m_tags[m_at].code != code) return nullptr;
    return &m_tags[m_at++];
  }
  long long integer(int code) {
    const Tag* tag = take(code);
    return tag != nullptr && tag->kind == Tag::Integer ? tag->integer : 0;
  }
  double real(int code) {
    const Tag* tag = take(code);
    return tag == nullptr ? 0 : tag->kind == Tag::Real ? tag->real : static_cast<double>(tag->integer);
  }
  Point point(int code) {
    const Tag* tag = take(code);
    return tag != nullptr ? tag->point : Point();
  }
  // Passes over what the path holds past its edges: up to its next code 92 or 97.
  void skipTo(std::initializer_list<int> codes) {
    while (m_at < m_tags.size() && std::find(codes.begin(), codes.end(), m_tags[m_at].code) == codes.end()) ++m_at;
  }

  void path() {
    skipTo({92});
    long long flags = integer(92);
    if ((flags & 2) != 0) {
      bool bulged = integer(72) != 0, closed = integer(73) != 0;
      long long count = integer(93);
      std::vector<Vertex> vertices;
      for (long long i = 0; i < count && m_at < m_tags.size(); ++i) {
        Vertex v{point(10), 0};
        if (bulged) v.bulge = real(42);
        vertices.push_back(v);
      }
      polyline(m_sketch, vertices, closed || vertices.size() > 2);
    } else {
      long long edges = integer(93);
      bool first = true;
      for (long long i = 0; i < edges && m_at < m_tags.size(); ++i) edge(first);
      if (!first) m_sketch.close();
    }
    skipTo({92, 97});
    for (long long sources = integer(97); sources > 0 && take(330) != nullptr; --sources) {
    }
  }

  // Edges: 1 a line, 2 a circular arc, 3 an elliptic arc (angles in
  // degrees, 73 0 for clockwise), 4 a spline, drawn through its points.
  void edge(bool& first) {
    long long type = integer(72);
    auto join = [&](Point p) {
      if (first) m_sketch.moveTo(p);
      else m_sketch.lineTo(p);
      first = false;
    };
    if (type == 1) {
      join(point(10));
      m_sketch.lineTo(point(11));
    } else if (type == 2 || type == 3) {
      Point centre = point(10);
      Point major = type == 3 ? point(11) : Point{1, 0, 0};
      double size = real(40), start = real(50) * kPi / 180, end = real(51) * kPi / 180;
      bool anticlockwise = integer(73) != 0;
      Plan u = type == 3 ? Plan{major.x, major.y} : Plan{size, 0};
      Plan v = type == 3 ? Plan{-major.y * size, major.x * size} : Plan{0, size};
      if (!anticlockwise) start = -start, end = -end;
      m_sketch.arc({centre.x, centre.y}, u, v, start, sweepTo(start, end, anticlockwise), !first);
      first = false;
    } else if (type == 4) {
      std::vector<Point> points;
      while (m_at < m_tags.size() && m_tags[m_at].code != 72 && m_tags[m_at].code != 97 && m_tags[m_at].code != 92) {
        if (m_tags[m_at].code == 10 && m_tags[m_at].kind == Tag::Coordinates) points.push_back(m_tags[m_at].point);
        ++m_at;
      }
      for (const Point& p : points) join(p);
    }
  }

  const std::vector<Tag>& m_tags;
  Sketch& m_sketch;
  std::size_t m_at = 0;
};

void drawHatch(const Entity& e, Sketch& s) {
  Sketch::Placed ocs(s, objectSystemOf(e, e.point(10).z));
  HatchReader(e.tags, s).draw();
}

struct ShapeReg {
  const char* type;
  void (*draw)(const Entity&, Sketch&);
};

const ShapeReg kShapes[] = {
    {"LINE", drawLine},
    {"CIRCLE", drawCircle},
    {"ARC", drawArc},
    {"ELLIPSE", drawEllipse},
    {"LWPOLYLINE", drawLightweightPolyline},
    {"POLYLINE", drawPolyline},
    {"SPLINE", drawSpline},
    {"POINT", drawPoint},
    {"TEXT", drawText},
    {"ATTRIB", drawText},
    {"MTEXT", drawParagraph},
    {"INSERT", drawInsert},
    {"DIMENSION", drawDimension},
    {"SOLID", drawSolid},
    {"TRACE", drawSolid},
    {"3DFACE", drawFace},
    {"HATCH", drawHatch},
    {nullptr, nullptr},
};

}  // namespace

bool drawShape(const Entity& entity, Sketch& sketch) {
  std::string type = entity.type();
  for (const ShapeReg* shape = kShapes; shape->type != nullptr; ++shape)
    if (type == shape->type) {
      shape->draw(entity, sketch);
      return true;
    }
  return false;
}

}  // namespace picture
