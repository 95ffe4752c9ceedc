// PLINE: a lightweight polyline of line and arc segments.
//   Specify start point:
//   Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]:  ("" ends)
//   Arc: Specify endpoint of arc or
//     [Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width]:  (a point: a tangent arc)
//   Angle: Specify included angle:  Specify endpoint of arc or [CEnter/Radius]:
//     (Radius: Specify radius of arc:  Specify direction of chord for arc <tangent + half the angle>:)
//   CEnter: Specify center point of arc:  Specify endpoint of arc or [Angle/Length]:
//   Direction: Specify the tangent direction for the start point of arc:  Specify endpoint of the arc:
//   Radius: Specify radius of arc:  Specify endpoint of arc or [Angle]:  (Angle as above)
//   Second pt: Specify second point on arc:  Specify end point of arc:
//   Width: Specify starting width <w>:  Specify ending width <w>:
//   Halfwidth the same at half; Length: Specify length of line: (along the last segment's end)
// Close is offered from the second vertex on. Angles are in degrees,
// counterclockwise when positive; a radius with an endpoint gives the
// minor arc counterclockwise (the major one for a negative radius).
#include "../sysvars.h"
#include "../value.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

struct Vertex {
  Point point;
  double startWidth = 0, endWidth = 0, bulge = 0;
};

const std::vector<std::string> kArcOptions = {"Angle", "CEnter", "CLose",     "Direction", "Halfwidth",
                                              "Line",  "Radius", "Second pt", "Undo",      "Width"};

Point polar(const Point& from, double angle, double distance) {
  return Point{from.x + distance * std::cos(angle), from.y + distance * std::sin(angle), from.z};
}

Point turned(const Point& p, const Point& center, double angle) {
  return polar(center, angleTo(center, p) + angle, distanceTo(center, p));
}

class Pline : public Command {
 public:
  Ask ask() const override {
    bool closable = m_vertices.size() >= 2;
    switch (m_stage) {
      case Stage::Start: return Ask{"Specify start point", kPoint, {}};
      case Stage::Next:
        if (m_arcs) {
          Ask ask{
              closable
                  ? "Specify endpoint of arc or\n[Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second "
                    "pt/Undo/Width]"
                  : "Specify endpoint of arc or\n[Angle/CEnter/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width]",
              kPoint | kEnter, kArcOptions};
          if (!closable) ask.options.erase(ask.options.begin() + 2);
          return ask;
        }
        return Ask{closable ? "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]"
                            : "Specify next point or [Arc/Halfwidth/Length/Undo/Width]",
                   kPoint | kEnter,
                   closable ? std::vector<std::string>{"Arc", "Close", "Halfwidth", "Length", "Undo", "Width"}
                            : std::vector<std::string>{"Arc", "Halfwidth", "Length", "Undo", "Width"}};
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
      case Stage::Angle: return Ask{"Specify included angle", kPoint | kNumber, {}};
      case Stage::AngleEnd: return Ask{"Specify endpoint of arc or [CEnter/Radius]", kPoint, {"CEnter", "Radius"}};
      case Stage::Center: return Ask{"Specify center point of arc", kPoint, {}};
      case Stage::CenterEnd:
        if (m_arcOption == "Angle") return Ask{"Specify center point of arc", kPoint, {}};
        return Ask{"Specify endpoint of arc or [Angle/Length]", kPoint, {"Angle", "Length"}};
      case Stage::Chord: return Ask{"Specify length of chord", kPoint | kNumber, {}};
      case Stage::Direction:
        return Ask{"Specify the tangent direction for the start point of arc", kPoint | kNumber, {}};
      case Stage::DirectionEnd: return Ask{"Specify endpoint of the arc", kPoint, {}};
      case Stage::Radius: return Ask{"Specify radius of arc", kPoint | kNumber, {}};
      case Stage::RadiusEnd: return Ask{"Specify endpoint of arc or [Angle]", kPoint, {"Angle"}};
      case Stage::ChordDirection:
        return Ask{"Specify direction of chord for arc <" + angleText(defaultChordDirection()) + ">",
                   kPoint | kNumber | kEnter,
                   {}};
      case Stage::Second: return Ask{"Specify second point on arc", kPoint, {}};
      case Stage::SecondEnd: return Ask{"Specify end point of arc", kPoint, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    const Point& last = m_vertices.empty() ? input.point : m_vertices.back().point;
    bool option = input.kind == Input::Option;
    // A number of degrees, or the direction from the last vertex to a point.
    double angle = input.kind == Input::Number ? radians(input.number) : angleTo(last, input.point);
    double distance = input.kind == Input::Number ? input.number : distanceTo(last, input.point);
    switch (m_stage) {
      case Stage::Start:
        m_vertices.push_back(Vertex{input.point, m_width, m_width, 0});
        say("Current line-width is " + distanceText(m_width));
        return next(Stage::Next);
      case Stage::Next: return nextPoint(input);
      case Stage::StartWidth: m_pendingStart = widthOf(input, m_width); return next(Stage::EndWidth);
      case Stage::EndWidth:
        m_width = widthOf(input, m_pendingStart);
        m_vertices.back().startWidth = m_pendingStart;
        m_vertices.back().endWidth = m_width;
        return next(Stage::Next);
      case Stage::Length: add(polar(last, endDirection(), distance), 0); return next(Stage::Next);
      case Stage::Angle:
        if (std::fabs(angle) < 1e-12 || std::fabs(angle) >= 2 * kPi) return refuse("Invalid included angle.");
        m_included = angle;
        if (m_arcOption == "CEnter") return arcTo(turned(last, m_center, angle), angle);
        return next(m_arcOption == "Radius" ? Stage::ChordDirection : Stage::AngleEnd);
      case Stage::AngleEnd:
        if (option) return next(input.text == "CEnter" ? Stage::CenterEnd : Stage::Radius);
        return arcTo(input.point, m_included);
      case Stage::Center:
        m_center = input.point;
        if (distanceTo(m_center, last) == 0) return refuse("Invalid arc.");
        return next(Stage::CenterEnd);
      case Stage::CenterEnd:
        if (m_arcOption == "Angle") return arcTo(turned(last, input.point, m_included), m_included);
        if (option) return next(input.text == "Angle" ? Stage::Angle : Stage::Chord);
        return arcAbout(angleTo(m_center, input.point));
      case Stage::Chord: {
        double radius = distanceTo(m_center, last);
        if (distance == 0 || std::fabs(distance) > 2 * radius) return refuse("Invalid arc.");
        double included = 2 * std::asin(std::fabs(distance) / (2 * radius));
        if (distance < 0) included = 2 * kPi - included;
        return arcTo(turned(last, m_center, included), included);
      }
      case Stage::Direction: m_direction = angle; return next(Stage::DirectionEnd);
      case Stage::DirectionEnd:
        return arcTo(input.point, 2 * std::remainder(angleTo(last, input.point) - m_direction, 2 * kPi));
      case Stage::Radius:
        if (distance == 0) return refuse("Value must be nonzero.");
        m_radius = distance;
        return next(m_arcOption == "Angle" ? Stage::ChordDirection : Stage::RadiusEnd);
      case Stage::RadiusEnd: {
        if (option) return next(Stage::Angle);
        double half = distanceTo(last, input.point) / 2;
        if (half == 0 || half > std::fabs(m_radius)) return refuse("Invalid arc.");
        double included = 2 * std::asin(half / std::fabs(m_radius));
        return arcTo(input.point, m_radius > 0 ? included : 2 * kPi - included);
      }
      case Stage::ChordDirection: {
        double direction = input.kind == Input::Enter ? defaultChordDirection() : angle;
        double chord = 2 * std::fabs(m_radius) * std::sin(std::fabs(m_included) / 2);
        return arcTo(polar(last, direction, chord), m_included);
      }
      case Stage::Second: m_second = input.point; return next(Stage::SecondEnd);
      case Stage::SecondEnd: return throughSecond(input.point);
    }
    return Outcome::Done;
  }

 private:
  enum class Stage {
    Start,
    Next,
    StartWidth,
    EndWidth,
    Length,
    Angle,
    AngleEnd,
    Center,
    CenterEnd,
    Chord,
    Direction,
    DirectionEnd,
    Radius,
    RadiusEnd,
    ChordDirection,
    Second,
    SecondEnd,
  };

  Outcome next(Stage stage) {
    m_stage = stage;
    return Outcome::More;
  }

  double widthOf(const Input& input, double otherwise) const {
    double w = input.kind == Input::Number  ? input.number
               : input.kind == Input::Point ? distanceTo(m_vertices.back().point, input.point)
                                            : (m_half ? otherwise / 2 : otherwise);
    return m_half ? 2 * w : w;
  }

  Outcome nextPoint(const Input& input) {
    if (input.kind == Input::Enter) return finish(false);
    if (input.kind == Input::Point && m_arcs) return arcTo(input.point, tangentIncluded(input.point));
    if (input.kind == Input::Point) {
      add(input.point, 0);
      return Outcome::More;
    }
    const std::string& option = input.text;
    m_arcOption = option;
    if (option == "Close" || option == "CLose") {
      if (m_arcs) m_vertices.back().bulge = std::tan(tangentIncluded(m_vertices.front().point) / 4);
      return finish(true);
    }
    if (option == "Arc" || option == "Line") m_arcs = option == "Arc";
    if (option == "Undo" && m_vertices.size() > 1) m_vertices.pop_back(), m_vertices.back().bulge = 0;
    if (option == "Width" || option == "Halfwidth") m_half = option == "Halfwidth", m_stage = Stage::StartWidth;
    if (option == "Length") m_stage = Stage::Length;
    if (option == "Angle") m_stage = Stage::Angle;
    if (option == "CEnter") m_stage = Stage::Center;
    if (option == "Direction") m_stage = Stage::Direction;
    if (option == "Radius") m_stage = Stage::Radius;
    if (option == "Second pt") m_stage = Stage::Second;
    return Outcome::More;
  }

  // The direction the polyline leaves its last vertex in: along the last
  // segment, turned by an arc's half angle; the X axis at the start.
  double endDirection() const {
    std::size_t n = m_vertices.size();
    if (n < 2) return 0;
    const Vertex& before = m_vertices[n - 2];
    return angleTo(before.point, m_vertices.back().point) + 2 * std::atan(before.bulge);
  }

  // The included angle of an arc from the last vertex to `to`, tangent to
  // the polyline there.
  double tangentIncluded(const Point& to) const {
    return 2 * std::remainder(angleTo(m_vertices.back().point, to) - endDirection(), 2 * kPi);
  }

  double defaultChordDirection() const { return endDirection() + m_included / 2; }

  // Counterclockwise about the centre from the last vertex to the direction given.
  Outcome arcAbout(double endAngle) {
    const Point& last = m_vertices.back().point;
    double included = normalAngle(endAngle - angleTo(m_center, last));
    if (included == 0) return refuse("Invalid arc.");
    return arcTo(polar(m_center, endAngle, distanceTo(m_center, last)), included);
  }

  // Through the second point: the inscribed angle there gives the arc's.
  Outcome throughSecond(const Point& end) {
    const Point& start = m_vertices.back().point;
    double cross = (m_second.x - start.x) * (end.y - start.y) - (m_second.y - start.y) * (end.x - start.x);
    if (std::fabs(cross) < 1e-12) return refuse("Invalid arc.");
    double inscribed = std::fabs(std::remainder(angleTo(m_second, start) - angleTo(m_second, end), 2 * kPi));
    return arcTo(end, (cross > 0 ? 2 : -2) * (kPi - inscribed));
  }

  Outcome arcTo(const Point& end, double included) {
    if (distanceTo(m_vertices.back().point, end) == 0 || std::fabs(included) > 2 * kPi - 1e-9)
      return refuse("Invalid arc.");
    add(end, included);
    return next(Stage::Next);
  }

  void add(const Point& p, double included) {
    m_vertices.back().bulge = cleaned(std::tan(included / 4));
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
      data.push_back({10, zqsim::Value::list({real(cleaned(v.point.x)), real(cleaned(v.point.y))})});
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
  // What an arc's options gathered so far.
  std::string m_arcOption;  // the option of the arc mode prompt the arc began with
  double m_included = 0, m_radius = 0, m_direction = 0;
  Point m_center, m_second;
};

}  // namespace

std::unique_ptr<Command> makePline() { return std::make_unique<Pline>(); }

}  // namespace lisp::commands
