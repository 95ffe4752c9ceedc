// ARC: an arc counterclockwise from its start, by three points or by its
// start, centre and end (or included angle), or its start, end and radius.
//   Specify start point of arc or [Center]:  Specify second point of arc or [Center/End]:
//   Specify end point of arc:  Specify center point of arc:
//   Specify end point of arc or [Angle]:  Specify included angle:
//   (End) Specify center point of arc or [Radius]:  Specify radius of arc:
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
      case Stage::EndOrAngle: return Ask{"Specify end point of arc or [Angle]", kPoint, {"Angle"}};
      case Stage::Angle: return Ask{"Specify included angle", kPoint | kNumber, {}};
      case Stage::End: return Ask{"Specify end point of arc", kPoint, {}};
      case Stage::CenterOrRadius: return Ask{"Specify center point of arc or [Radius]", kPoint, {"Radius"}};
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
        if (option) return next(Stage::Angle);
        return make(distanceTo(m_center, m_start), angleTo(m_center, m_start), angleTo(m_center, input.point));
      case Stage::Angle: {
        double included = input.kind == Input::Number ? radians(input.number) : angleTo(m_center, input.point);
        double start = angleTo(m_center, m_start);
        if (included < 0) return make(distanceTo(m_center, m_start), start + included, start);
        return make(distanceTo(m_center, m_start), start, start + included);
      }
      case Stage::End: m_end = input.point; return next(Stage::CenterOrRadius);
      case Stage::CenterOrRadius:
        if (option) return next(Stage::Radius);
        m_center = input.point;
        return make(distanceTo(m_center, m_start), angleTo(m_center, m_start), angleTo(m_center, m_end));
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
    End,
    CenterOrRadius,
    Radius
  };

  Outcome next(Stage stage) {
    m_stage = stage;
    return Outcome::More;
  }

  Outcome make(double radius, double start, double end) {
    if (radius <= 0) return refuse("Invalid arc.");
    m_center.z = m_start.z;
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
