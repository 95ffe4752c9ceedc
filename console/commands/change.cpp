// CHANGE: the selection changed through a change point, or its properties.
//   Select objects:  Specify change point or [Properties]:  (Properties: CHPROP's prompts)
// At a change point (or Enter), each selected entity in turn:
//   lines: the end nearest the change point moves to it (an Enter leaves them);
//   circles: the first passes through the change point, each other asks
//     Specify new circle radius <no change>:  (all of them ask after an Enter);
//   text: Specify new text insertion point <no change>:  Enter new text style <style>:
//     Specify new height <h>:  Specify new rotation angle <a>:  Enter new text <text>:
// Other types are left as they are.
#include "../text.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

class Change : public SelectingCommand {
 public:
  Ask ask() const override {
    if (selecting()) return selectAsk();
    if (m_properties) return m_properties->ask();
    if (m_next == 0) return Ask{"Specify change point or [Properties]", kPoint | kEnter, {"Properties"}};
    AcDbObjectId id = m_objects[m_next - 1];
    Data data = entityData(id);
    switch (m_stage) {
      case Stage::Radius: return Ask{"Specify new circle radius <no change>", kPoint | kNumber | kEnter, {}};
      case Stage::Position: return Ask{"Specify new text insertion point <no change>", kPoint | kEnter, {}};
      case Stage::Style: return Ask{"Enter new text style <" + textOf(data, 7) + ">", kText | kEnter, {}};
      case Stage::Height:
        return Ask{
            "Specify new height <" + distanceText(numberOf(groupValue(data, 40))) + ">", kPoint | kNumber | kEnter, {}};
      case Stage::Rotation:
        return Ask{"Specify new rotation angle <" + angleText(numberOf(groupValue(data, 50))) + ">",
                   kPoint | kNumber | kEnter,
                   {}};
      case Stage::Contents: return Ask{"Enter new text <" + textOf(data, 1) + ">", kText | kEnter, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    if (selecting()) return select(input);
    if (m_properties) {
      Outcome outcome = m_properties->take(input);
      return outcome == Outcome::Refused ? refuse(m_properties->refusal()) : outcome;
    }
    if (m_next == 0) {
      if (input.kind == Input::Option) {
        m_properties = makePropertyChange(m_objects);
        return Outcome::More;
      }
      m_havePoint = input.kind == Input::Point;
      m_point = input.point;
      return nextEntity();
    }
    AcDbObjectId id = m_objects[m_next - 1];
    Data data = entityData(id);
    bool given = input.kind != Input::Enter;
    switch (m_stage) {
      case Stage::Radius:
        if (given) {
          double radius =
              input.kind == Input::Number ? input.number : distanceTo(pointOf(groupValue(data, 10)), input.point);
          if (radius <= 0) return refuse("Value must be positive and nonzero.");
          changeEntity(id, {{40, real(cleaned(radius))}});
        }
        return nextEntity();
      case Stage::Position:
        if (given) moveText(id, data, input.point);
        return next(Stage::Style);
      case Stage::Style:
        if (given) {
          std::string style = recordNamed(L"STYLE", input.text);
          if (style.empty()) return refuse("Cannot find text style \"" + input.text + "\".");
          changeEntity(id, {{7, text(style)}});
        }
        return next(Stage::Height);
      case Stage::Height:
        if (given) {
          Point at = pointOf(groupValue(data, 10));
          double height = input.kind == Input::Number ? input.number : distanceTo(at, input.point);
          if (height <= 0) return refuse("Value must be positive and nonzero.");
          changeEntity(id, {{40, real(cleaned(height))}});
        }
        return next(Stage::Rotation);
      case Stage::Rotation:
        if (given) {
          Point at = pointOf(groupValue(data, 10));
          double angle = input.kind == Input::Number ? radians(input.number) : angleTo(at, input.point);
          changeEntity(id, {{50, real(normalAngle(angle))}});
        }
        return next(Stage::Contents);
      case Stage::Contents:
        if (given) changeEntity(id, {{1, text(input.text)}});
        return nextEntity();
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Radius, Position, Style, Height, Rotation, Contents };

  static std::string textOf(const Data& data, int code) { return toUtf8(groupValue(data, code).text); }

  Outcome next(Stage stage) {
    m_stage = stage;
    return Outcome::More;
  }

  // Lines take the change point at once; the first circle passes through
  // it; the next circle or text asks its own.
  Outcome nextEntity() {
    while (m_next < m_objects.size()) {
      AcDbObjectId id = m_objects[m_next++];
      std::string type = entityType(id);
      if (type == "LINE") {
        if (m_havePoint) moveNearestEnd(id);
      } else if (type == "CIRCLE" && m_havePoint && !m_circleDone) {
        m_circleDone = true;
        double radius = distanceTo(pointOf(groupValue(entityData(id), 10)), m_point);
        if (radius > 0) changeEntity(id, {{40, real(cleaned(radius))}});
      } else if (type == "CIRCLE") {
        return next(Stage::Radius);
      } else if (type == "TEXT") {
        return next(Stage::Position);
      }
    }
    return Outcome::Done;
  }

  void moveNearestEnd(AcDbObjectId id) {
    Data data = entityData(id);
    Point start = pointOf(groupValue(data, 10)), end = pointOf(groupValue(data, 11));
    int code = distanceTo(start, m_point) <= distanceTo(end, m_point) ? 10 : 11;
    changeEntity(id, {{code, pointValue(m_point)}});
  }

  // The text's point (its alignment point when justified) goes to `to`,
  // the other point with it.
  void moveText(AcDbObjectId id, const Data& data, const Point& to) {
    zqsim::Value h = groupValue(data, 72), v = groupValue(data, 73);
    bool justified = (h.kind == zqsim::Value::Int && h.integer != 0) || (v.kind == zqsim::Value::Int && v.integer != 0);
    Point first = pointOf(groupValue(data, 10)), second = pointOf(groupValue(data, 11));
    Point from = justified ? second : first;
    auto shifted = [&](const Point& p) { return Point{p.x + to.x - from.x, p.y + to.y - from.y, p.z + to.z - from.z}; };
    Data changes = {{10, pointValue(shifted(first))}};
    if (justified) changes.push_back({11, pointValue(shifted(second))});
    changeEntity(id, changes);
  }

  std::unique_ptr<Command> m_properties;
  std::size_t m_next = 0;  // one past the entity the prompts are about; 0 before the change point
  Stage m_stage = Stage::Radius;
  Point m_point;
  bool m_havePoint = false, m_circleDone = false;
};

}  // namespace

std::unique_ptr<Command> makeChange() { return std::make_unique<Change>(); }

}  // namespace lisp::commands
