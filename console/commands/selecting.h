// The commands that begin with "Select objects": the selection ends at an
// empty answer, and a command given nothing ends there.
#pragma once

#include <cmath>

#include "../units.h"
#include "drawing.h"

namespace lisp::commands {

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

  // The selection mapped, or copies of it mapped with the selection left as it was.
  void transformSelection(const Transform& map, bool copies) {
    for (AcDbObjectId id : m_objects) {
      AcDbObjectId target = copies ? copyEntity(id) : id;
      if (!target.isNull()) transformEntity(target, map);
    }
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
