// PLINE: a lightweight polyline of line and arc segments.
//   Specify start point:
//   Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]:  ("" ends)
//   Arc: Specify endpoint of arc or [CLose/Halfwidth/Line/Undo/Width]:  (tangent arcs)
//   Width: Specify starting width <w>:  Specify ending width <w>:
//   Halfwidth the same at half; Length: Specify length of line: (along the last segment)
#include "../sysvars.h"
#include "../value.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

struct Vertex {
  Point point;
  double startWidth = 0, endWidth = 0, bulge = 0;
};

class Pline : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::Start: return Ask{"Specify start point", kPoint, {}};
      case Stage::Next:
        if (m_arcs)
          return Ask{"Specify endpoint of arc or [CLose/Halfwidth/Line/Undo/Width]",
                     kPoint | kEnter,
                     {"CLose", "Halfwidth", "Line", "Undo", "Width"}};
        return Ask{m_vertices.size() < 2 ? "Specify next point or [Arc/Halfwidth/Length/Undo/Width]"
                                         : "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]",
                   kPoint | kEnter,
                   m_vertices.size() < 2
                       ? std::vector<std::string>{"Arc", "Halfwidth", "Length", "Undo", "Width"}
                       : std::vector<std::string>{"Arc", "Close", "Halfwidth", "Length", "Undo", "Width"}};
      case Stage::StartWidth:
        return Ask{std::string(m_half ? "Specify starting half-width <" : "Specify starting width <") +
                       distanceText(m_half ? m_width / 2 : m_width) + ">",
                   kPoint | kNumber | kEnter,
                   {}};
      case Stage::EndWidth:
        return Ask{std::string(m_half ? "Specify ending half-width <" : "Specify ending width <") +
                       distanceText(m_half ? m_pendingStart / 2 : m_pendingStart) + ">",
                   kPoint | kNumber | kEnter,
                   {}};
      case Stage::Length: return Ask{"Specify length of line", kPoint | kNumber, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::Start:
        m_vertices.push_back(Vertex{input.point, m_width, m_width, 0});
        say("Current line-width is " + distanceText(m_width));
        m_stage = Stage::Next;
        return Outcome::More;
      case Stage::Next: return next(input);
      case Stage::StartWidth:
        m_pendingStart = widthOf(input, m_width);
        m_stage = Stage::EndWidth;
        return Outcome::More;
      case Stage::EndWidth:
        m_width = widthOf(input, m_pendingStart);
        m_vertices.back().startWidth = m_pendingStart;
        m_vertices.back().endWidth = m_width;
        m_stage = Stage::Next;
        return Outcome::More;
      case Stage::Length: {
        double length = input.kind == Input::Number ? input.number : distanceTo(m_vertices.back().point, input.point);
        double direction =
            m_vertices.size() > 1 ? angleTo(m_vertices[m_vertices.size() - 2].point, m_vertices.back().point) : 0;
        Point p = m_vertices.back().point;
        p.x += length * std::cos(direction), p.y += length * std::sin(direction);
        add(p);
        m_stage = Stage::Next;
        return Outcome::More;
      }
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Start, Next, StartWidth, EndWidth, Length };

  double widthOf(const Input& input, double otherwise) const {
    double w = input.kind == Input::Number  ? input.number
               : input.kind == Input::Point ? distanceTo(m_vertices.back().point, input.point)
                                            : (m_half ? otherwise / 2 : otherwise);
    return m_half ? 2 * w : w;
  }

  Outcome next(const Input& input) {
    if (input.kind == Input::Enter) return finish(false);
    if (input.kind == Input::Point) {
      add(input.point);
      return Outcome::More;
    }
    const std::string& option = input.text;
    if (option == "Close" || option == "CLose") {
      if (m_vertices.size() < 2) return refuse("Cannot close a polyline of one point.");
      if (m_arcs) m_vertices.back().bulge = tangentBulge(m_vertices.front().point);
      return finish(true);
    }
    if (option == "Arc" || option == "Line") m_arcs = option == "Arc";
    if (option == "Undo" && m_vertices.size() > 1) m_vertices.pop_back(), m_vertices.back().bulge = 0;
    if (option == "Width" || option == "Halfwidth") m_half = option == "Halfwidth", m_stage = Stage::StartWidth;
    if (option == "Length") m_stage = Stage::Length;
    return Outcome::More;
  }

  // The bulge of an arc from the last vertex to `to`, tangent to the
  // segment before it (to the X axis for the first).
  double tangentBulge(const Point& to) const {
    std::size_t n = m_vertices.size();
    double direction = 0;
    if (n > 1) {
      const Vertex& before = m_vertices[n - 2];
      direction = angleTo(before.point, m_vertices.back().point);
      if (before.bulge != 0) direction += 2 * std::atan(before.bulge);
    }
    double chord = angleTo(m_vertices.back().point, to);
    double turn = std::remainder(chord - direction, 2 * kPi);
    return std::tan(turn / 2);
  }

  void add(const Point& p) {
    if (m_arcs) m_vertices.back().bulge = tangentBulge(p);
    m_vertices.push_back(Vertex{p, m_width, m_width, 0});
  }

  Outcome finish(bool closed) {
    if (m_vertices.size() < 2) return Outcome::Done;
    Data data = {{0, text("LWPOLYLINE")},
                 {100, text("AcDbEntity")},
                 {100, text("AcDbPolyline")},
                 {70, integer(closed ? 1 : 0)},
                 {38, real(m_vertices.front().point.z)}};
    for (const Vertex& v : m_vertices) {
      data.push_back({10, zqsim::Value::list({real(v.point.x), real(v.point.y)})});
      data.push_back({40, real(v.startWidth)});
      data.push_back({41, real(v.endWidth)});
      data.push_back({42, real(v.bulge)});
    }
    drawEntity(data);
    setSystemVariable("PLINEWID", makeReal(m_width));
    return Outcome::Done;
  }

  Stage m_stage = Stage::Start;
  std::vector<Vertex> m_vertices;
  bool m_arcs = false, m_half = false;
  double m_width = numberValue(systemVariable("PLINEWID"));
  double m_pendingStart = 0;
};

}  // namespace

std::unique_ptr<Command> makePline() { return std::make_unique<Pline>(); }

}  // namespace lisp::commands
