// The commands that begin with "Select objects": the selection ends at an
// empty answer, and a command given nothing ends there.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../units.h"
#include "drawing.h"

namespace lisp::commands {

// What a command says of the objects it could not transform.
inline std::string leftMessage(const std::vector<std::string>& types) {
  std::vector<std::string> seen;
  std::string named;
  for (const std::string& type : types)
    if (std::find(seen.begin(), seen.end(), type) == seen.end()) {
      seen.push_back(type);
      named += (named.empty() ? "" : ", ") + type;
    }
  std::size_t count = types.size();
  return std::to_string(count) + (count == 1 ? " object" : " objects") +
         " left as before: the console cannot transform " + named + ".";
}

class SelectingCommand : public Command {
 protected:
  bool selecting() const { return !m_selected; }
  static Ask selectAsk() { return Ask{"Select objects", kObjects, {}}; }
  // More when something was selected; Done when nothing was.
  Outcome select(const Input& input) {
    m_objects = input.objects;
    m_selected = true;
    return m_objects.empty() ? Outcome::Done : Outcome::More;
  }

  // The selection mapped, or copies of it mapped with the selection left
  // as it was; answers the copies. What the console cannot map (a solid's
  // ACIS data, a multileader) stays, and the command says so.
  std::vector<AcDbObjectId> transformSelection(const Transform& map, bool copies) {
    std::vector<AcDbObjectId> made;
    std::vector<std::string> left;
    for (AcDbObjectId id : m_objects) {
      AcDbObjectId target = copies ? copyEntity(id) : id;
      if (!target.isNull() && transformEntity(target, map)) {
        if (copies) made.push_back(target);
        continue;
      }
      if (!target.isNull() && copies) eraseEntity(target);
      left.push_back(entityType(id));
    }
    if (!left.empty()) say(leftMessage(left));
    return made;
  }

  std::vector<AcDbObjectId> m_objects;

 private:
  bool m_selected = false;
};

inline double degrees(double radians) { return radians * 180 / kPi; }
inline double radians(double degrees) { return degrees * kPi / 180; }
inline double angleTo(const Point& from, const Point& to) { return std::atan2(to.y - from.y, to.x - from.x); }
inline double distanceTo(const Point& from, const Point& to) { return std::hypot(to.x - from.x, to.y - from.y); }
inline std::string distanceText(double value) { return formatDistance(value, -1, -1); }
inline std::string angleText(double radians) { return formatAngle(radians, -1, -1); }

}  // namespace lisp::commands
