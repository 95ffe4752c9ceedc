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
// A computed coordinate within rounding of a whole number is that number:
// a line turned by 90 degrees ends at 12, not at 12 and a trace of sine,
// on every platform (and 0, not -0).
double cleaned(double value);
// An angle in [0, 2 pi), as the host keeps an arc's.
double normalAngle(double radians);
Point pointOf(const zqsim::Value& value);
zqsim::Value text(const std::string& utf8);
zqsim::Value real(double value);
zqsim::Value integer(long long value);
// A number group's value, integer or real.
double numberOf(const zqsim::Value& value);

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
// The table's record of that name (in any case) by its own spelling; ""
// when the table has none.
std::string recordNamed(const wchar_t* table, const std::string& name);
// The data a copy is made of: entget's, without the handle, the owner and
// what points to other objects.
Data copyData(AcDbObjectId id);
// A block definition of the entities, as entmake makes one from their
// data; false when the host refuses it.
bool defineBlock(const std::string& name, const Point& base, const std::vector<AcDbObjectId>& entities);

// Entities moved, turned, scaled about a base or mirrored in a line, as
// one affine map of the plan: a point p goes to base + m (p - from).
struct Transform {
  Point from, base;
  double m[2][2] = {{1, 0}, {0, 1}};
  static Transform moved(const Point& from, const Point& to);
  static Transform rotated(const Point& base, double radians);
  static Transform scaled(const Point& base, double factor);
  static Transform mirrored(const Point& a, const Point& b);
  // As a block reference places its block's entities: the block's base at
  // `at`, scaled by x and y, then turned.
  static Transform placed(const Point& base, const Point& at, double x, double y, double radians);
  Point operator()(const Point& p) const;
};
// The changes that map the entity's data (transform.cpp), an insert's
// attributes and a heavy polyline's vertices too; false for a type the
// map does not know.
bool transformEntity(AcDbObjectId id, const Transform& map);
// A heavy polyline's vertices and its SEQEND, which follow it; none for
// another entity.
std::vector<AcDbObjectId> polylineParts(AcDbObjectId id);
// A copy of the entity (an insert with its attributes), as entmake makes
// one from its entget data; of a type entmake does not make, the host's
// copy (with a polyline's vertices).
AcDbObjectId copyEntity(AcDbObjectId id);
// The ATTRIBs that follow an insert, in order.
std::vector<AcDbObjectId> attributesOf(AcDbObjectId insert);

}  // namespace lisp::commands
