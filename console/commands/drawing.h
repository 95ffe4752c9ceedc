// What commands do to the drawing, through the calls entmake, entmod and
// entdel make, so that what a command makes or changes is what a script's
// own entity functions would have made.
#pragma once

#include <string>
#include <vector>

#include "command.h"

namespace lisp::commands {

using Data = std::vector<zqsim::DataGroup>;

zqsim::Value pointValue(const Point& p);
Point pointOf(const zqsim::Value& value);
zqsim::Value text(const std::string& utf8);
zqsim::Value real(double value);
zqsim::Value integer(long long value);

// entmake's way: on the current layer when the data names none; null
// when the host refuses the data.
AcDbObjectId drawEntity(Data data);
// entmod's way: the entity takes the groups given.
bool changeEntity(AcDbObjectId id, Data changes);
bool eraseEntity(AcDbObjectId id);
Data entityData(AcDbObjectId id);
// The group's value, or nil.
zqsim::Value groupValue(const Data& data, int code);
std::string entityType(AcDbObjectId id);

// Entities moved, turned, scaled about a base or mirrored in a line, as
// one affine map of the plan: a point p goes to base + m (p - from).
struct Transform {
  Point from, base;
  double m[2][2] = {{1, 0}, {0, 1}};
  static Transform moved(const Point& from, const Point& to);
  static Transform rotated(const Point& base, double radians);
  static Transform scaled(const Point& base, double factor);
  static Transform mirrored(const Point& a, const Point& b);
};
// The changes that map the entity's data; false for a type the map does
// not know.
bool transformEntity(AcDbObjectId id, const Transform& map);
// A copy of the entity, as entmake makes one from its entget data.
AcDbObjectId copyEntity(AcDbObjectId id);

}  // namespace lisp::commands
