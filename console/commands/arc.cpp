// ARC: an arc counterclockwise from its start, by three points; by its
// start, centre and end, included angle or chord length; or by its start,
// end and centre, included angle, start direction or radius.
//   Specify start point of arc or [Center]:  Specify second point of arc or [Center/End]:
//   Specify end point of arc:  Specify center point of arc:
//   Specify end point of arc or [Angle/chord Length]:  Specify included angle:  Specify length of chord:
//   (End) Specify center point of arc or [Angle/Direction/Radius]:  Specify included angle:
//   Specify tangent direction for the start point of arc:  Specify radius of arc:
// A negative angle runs clockwise; a negative chord gives the major arc, a
// negative radius too.
#include "selecting.h"

namespace lisp::commands {
namespace {

class Arc : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::Start: return Ask{"Specify start point of arc or [Center]", kPoint, {"Center"}};
      case Stage::Second: return Ask{"Specify second point of arc or [Center/End]", kPoint, {"Center", "End"}};
      case Stage::ThirdPoint: return Ask{"Specify end point of arc", kPoint, {}};
      case Stage::Center: return Ask{"Specify center point of arc", kPoint, {}};
      case Stage::StartAfterCenter: return Ask{"Specify start point of arc", kPoint, {}};
      case Stage::EndOrAngle:
        return Ask{"Specify end point of arc or [Angle/chord Length]", kPoint, {"Angle", "chord Length"}};
      case Stage::Angle:
      case Stage::EndAngle: return Ask{"Specify included angle", kPoint | kNumber, {}};
      case Stage::Chord: return Ask{"Specify length of chord", kPoint | kNumber, {}};
      case Stage::End: return Ask{"Specify end point of arc", kPoint, {}};
      case Stage::CenterOrRadius:
        return Ask{"Specify center point of arc or [Angle/Direction/Radius]", kPoint, {"Angle", "Direction", "Radius"}};
      case Stage::Direction: return Ask{"Specify tangent direction for the start point of arc", kPoint | kNumber, {}};
      case Stage::Radius: return Ask{"Specify radius of arc", kPoint | kNumber, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    bool option = input.kind == Input::Option;
    switch (m_stage) {
      case Stage::Start:
        if (option) return next(Stage::Center);
        m_start = input.point;
        m_haveStart = true;
        return next(Stage::Second);
      case Stage::Second:
        if (option) return next(input.text == "Center" ? Stage::Center : Stage::End);
        m_second = input.point;
        return next(Stage::ThirdPoint);
      case Stage::ThirdPoint: return throughThree(input.point);
      case Stage::Center:
        m_center = input.point;
        return next(m_haveStart ? Stage::EndOrAngle : Stage::StartAfterCenter);
      case Stage::StartAfterCenter: m_start = input.point; return next(Stage::EndOrAngle);
      case Stage::EndOrAngle:
        if (option) return next(input.text == "Angle" ? Stage::Angle : Stage::Chord);
        return make(distanceTo(m_center, m_start), angleTo(m_center, m_start), angleTo(m_center, input.point));
      case Stage::Angle: {
        double included = input.kind == Input::Number ? radians(input.number) : angleTo(m_center, input.point);
        double start = angleTo(m_center, m_start);
        if (included < 0) return make(distanceTo(m_center, m_start), start + included, start);
        return make(distanceTo(m_center, m_start), start, start + included);
      }
      case Stage::Chord: return byChord(input.kind == Input::Number ? input.number : distanceTo(m_start, input.point));
      case Stage::End: m_end = input.point; return next(Stage::CenterOrRadius);
      case Stage::CenterOrRadius:
        if (option)
          return next(input.text == "Angle"       ? Stage::EndAngle
                      : input.text == "Direction" ? Stage::Direction
                                                  : Stage::Radius);
        m_center = input.point;
        return make(distanceTo(m_center, m_start), angleTo(m_center, m_start), angleTo(m_center, m_end));
      case Stage::EndAngle:
        return byIncludedAngle(input.kind == Input::Number ? radians(input.number) : angleTo(m_start, input.point));
      case Stage::Direction: {
        double direction = input.kind == Input::Number ? radians(input.number) : angleTo(m_start, input.point);
        return byIncludedAngle(2 * std::remainder(angleTo(m_start, m_end) - direction, 2 * kPi));
      }
      case Stage::Radius: return byRadius(input.kind == Input::Number ? input.number : distanceTo(m_end, input.point));
    }
    return Outcome::Done;
  }

 private:
  enum class Stage {
    Start,
    Second,
    ThirdPoint,
    Center,
    StartAfterCenter,
    EndOrAngle,
    Angle,
    Chord,
    End,
    CenterOrRadius,
    EndAngle,
    Direction,
    Radius
  };

  Outcome next(Stage stage) {
    m_stage = stage;
    return Outcome::More;
  }

  Outcome make(double radius, double start, double end) {
    if (radius <= 0) return refuse("Invalid arc.");
    m_center = Point{cleaned(m_center.x), cleaned(m_center.y), m_start.z};
    drawEntity({{0, text("ARC")},
                {10, pointValue(m_center)},
                {40, real(radius)},
                {50, real(normalAngle(start))},
                {51, real(normalAngle(end))}});
    return Outcome::Done;
  }

  Outcome throughThree(const Point& end) {
    const Point &a = m_start, &b = m_second, &c = end;
    double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::fabs(d) < 1e-12) return refuse("Invalid arc.");
    double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    m_center = Point{(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                     (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, a.z};
    double r = distanceTo(m_center, a);
    if (d > 0) return make(r, angleTo(m_center, a), angleTo(m_center, c));  // counterclockwise through b
    return make(r, angleTo(m_center, c), angleTo(m_center, a));
  }

  // From the start, counterclockwise: the minor arc of that chord for a
  // positive length, the major one for a negative.
  Outcome byChord(double chord) {
    double radius = distanceTo(m_center, m_start);
    if (chord == 0 || std::fabs(chord) > 2 * radius) return refuse("Invalid arc.");
    double included = 2 * std::asin(std::fabs(chord) / (2 * radius));
    double start = angleTo(m_center, m_start);
    return make(radius, start, start + (chord > 0 ? included : 2 * kPi - included));
  }

  // From the start to the end through the included angle: counterclockwise
  // when it is positive, clockwise (the same arc from the end) when negative.
  Outcome byIncludedAngle(double included) {
    double half = distanceTo(m_start, m_end) / 2, turn = std::fabs(included);
    if (half == 0 || turn < 1e-12 || turn >= 2 * kPi) return refuse("Invalid arc.");
    const Point& from = included > 0 ? m_start : m_end;
    const Point& to = included > 0 ? m_end : m_start;
    double chord = angleTo(from, to), offset = half / std::tan(turn / 2);
    m_center = Point{(from.x + to.x) / 2 - offset * std::sin(chord), (from.y + to.y) / 2 + offset * std::cos(chord),
                     m_start.z};
    return make(half / std::sin(turn / 2), angleTo(m_center, from), angleTo(m_center, to));
  }

  // The centre on the left of the chord from start to end: the minor arc
  // for a positive radius, the major one for a negative.
  Outcome byRadius(double radius) {
    double half = distanceTo(m_start, m_end) / 2;
    if (half == 0 || std::fabs(radius) < half) return refuse("Invalid arc.");
    double offset = std::sqrt(radius * radius - half * half) * (radius > 0 ? 1 : -1);
    double chord = angleTo(m_start, m_end);
    m_center = Point{(m_start.x + m_end.x) / 2 - offset * std::sin(chord),
                     (m_start.y + m_end.y) / 2 + offset * std::cos(chord), m_start.z};
    return make(std::fabs(radius), angleTo(m_center, m_start), angleTo(m_center, m_end));
  }

  Stage m_stage = Stage::Start;
  Point m_start, m_second, m_center, m_end;
  bool m_haveStart = false;  // the start came first: the centre is asked after it
};

}  // namespace

std::unique_ptr<Command> makeArc() { return std::make_unique<Arc>(); }

}  // namespace lisp::commands
