// CIRCLE: a centre and a radius or diameter.
//   Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:
//   Specify radius of circle or [Diameter] <last>:  Specify diameter of circle <last>:
//   2P: two ends of a diameter; 3P: three points on the circle.
//   Ttr: Specify point on object for first tangent of circle:
//        Specify point on object for second tangent of circle:  Specify radius of circle <last>:
//     (a point picks the line, circle, arc or polyline segment nearest it;
//     entsel's list picks its object, and the segment nearest its point)
#include <cmath>

#include "../units.h"
#include "drawing.h"
#include "tangent.h"

namespace lisp::commands {
namespace {

const char* const k3P = "3P";
const char* const k2P = "2P";
const char* const kDiameter = "Diameter";
const char* const kTtr = "Ttr";

double g_lastRadius = 1.0;

class Circle : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::Center:
        return Ask{"Specify center point for circle or [3P/2P/Ttr (tan tan radius)]", kPoint, {k3P, k2P, kTtr}};
      case Stage::Radius:
        return Ask{"Specify radius of circle or [Diameter] <" + formatDistance(g_lastRadius, -1, -1) + ">",
                   kPoint | kNumber | kEnter,
                   {kDiameter}};
      case Stage::Diameter:
        return Ask{"Specify diameter of circle <" + formatDistance(2 * g_lastRadius, -1, -1) + ">",
                   kPoint | kNumber | kEnter,
                   {}};
      case Stage::Points:
        return Ask{m_points.empty()       ? "Specify first point on circle"
                   : m_points.size() == 1 ? "Specify second point on circle"
                                          : "Specify third point on circle",
                   kPoint,
                   {}};
      case Stage::Tangents:
        return Ask{m_tangents.empty() ? "Specify point on object for first tangent of circle"
                                      : "Specify point on object for second tangent of circle",
                   kPoint,
                   {}};
      case Stage::TangentRadius:
        return Ask{
            "Specify radius of circle <" + formatDistance(g_lastRadius, -1, -1) + ">", kPoint | kNumber | kEnter, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::Center:
        if (input.kind == Input::Option && input.text == kTtr) {
          m_stage = Stage::Tangents;
          return Outcome::More;
        }
        if (input.kind == Input::Option) {
          m_needed = input.text == k3P ? 3 : 2;
          m_stage = Stage::Points;
          return Outcome::More;
        }
        m_center = input.point;
        m_stage = Stage::Radius;
        return Outcome::More;
      case Stage::Radius:
        if (input.kind == Input::Option) {
          m_stage = Stage::Diameter;
          return Outcome::More;
        }
        return make(measure(input, g_lastRadius));
      case Stage::Diameter: return make(measure(input, 2 * g_lastRadius) / 2);
      case Stage::Points:
        m_points.push_back(input.point);
        if (static_cast<int>(m_points.size()) < m_needed) return Outcome::More;
        if (Outcome made = m_needed == 2 ? throughTwo() : throughThree(); made == Outcome::Done) return made;
        m_points.clear();  // asked again from the first
        return Outcome::Refused;
      case Stage::Tangents: return tangent(input);
      case Stage::TangentRadius: {
        double radius = input.kind == Input::Number ? input.number
                        : input.kind == Input::Point
                            ? std::hypot(input.point.x - m_points[1].x, input.point.y - m_points[1].y)
                            : g_lastRadius;
        if (radius <= 0) return refuse("Value must be positive and nonzero.");
        std::optional<Point> center = tangentCenter(m_tangents[0], m_points[0], m_tangents[1], m_points[1], radius);
        if (!center) return refuse("Circle does not exist.");
        m_center = *center;
        m_center.z = m_points[0].z;
        m_center.x = cleaned(m_center.x), m_center.y = cleaned(m_center.y);
        return make(radius);
      }
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Center, Radius, Diameter, Points, Tangents, TangentRadius };

  // The object picked with the point, or the one nearest it.
  Outcome tangent(const Input& input) {
    AcDbObjectId picked = input.objects.empty() ? curveNear(input.point) : input.objects.front();
    std::optional<Curve> curve = picked.isNull() ? std::nullopt : curveOf(picked, input.point);
    if (!curve) return refuse("No line, circle, arc or polyline there.");
    m_tangents.push_back(*curve);
    m_points.push_back(input.point);
    if (m_tangents.size() == 2) m_stage = Stage::TangentRadius;
    return Outcome::More;
  }

  double measure(const Input& input, double otherwise) const {
    if (input.kind == Input::Number) return input.number;
    if (input.kind == Input::Point) return std::hypot(input.point.x - m_center.x, input.point.y - m_center.y);
    return otherwise;
  }

  Outcome make(double radius) {
    if (radius <= 0) return refuse("Value must be positive and nonzero.");
    g_lastRadius = radius;
    drawEntity({{0, text("CIRCLE")}, {10, pointValue(m_center)}, {40, real(radius)}});
    return Outcome::Done;
  }

  Outcome throughTwo() {
    const Point &a = m_points[0], &b = m_points[1];
    m_center = Point{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    return make(std::hypot(b.x - a.x, b.y - a.y) / 2);
  }

  Outcome throughThree() {
    const Point &a = m_points[0], &b = m_points[1], &c = m_points[2];
    double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::fabs(d) < 1e-12) return refuse("Circle does not exist.");
    double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    m_center.x = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
    m_center.y = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
    m_center.z = a.z;
    return make(std::hypot(a.x - m_center.x, a.y - m_center.y));
  }

  Stage m_stage = Stage::Center;
  Point m_center;
  std::vector<Point> m_points;  // on the circle, or (Ttr) where each object was picked
  std::vector<Curve> m_tangents;
  int m_needed = 0;
};

}  // namespace

std::unique_ptr<Command> makeCircle() { return std::make_unique<Circle>(); }

}  // namespace lisp::commands
