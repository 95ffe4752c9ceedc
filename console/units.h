// Distances and angles as text, as rtos, angtos and distof write and read
// them: the units modes of LUNITS and AUNITS, with the precision, the zero
// suppression of DIMZIN and the forms of UNITMODE.
#pragma once

#include <string>

namespace lisp {

const double kPi = 3.14159265358979323846;

// mode and precision -1: LUNITS and LUPREC (AUNITS and AUPREC for angles).
std::string formatDistance(double value, int mode, int precision);
std::string formatAngle(double radians, int mode, int precision);
// A distance in any of the linear forms; false when the text is none.
bool parseDistance(const std::string& text, int mode, double& value);
// An angle, in radians, as the user types one: a number in the units of
// AUNITS (-1) or of the mode given, or one marked d (degrees, also with
// ' and " for minutes and seconds), g (grads) or r (radians).
bool parseAngle(const std::string& text, int mode, double& radians);
// value in the unit `from` in the unit `to` (names as the host's unit
// file spells them, in any case: "inch", "millimeters", "degree", "sq
// feet", ...); false for a name it lacks or units of different kinds.
bool convertUnits(double value, const std::string& from, const std::string& to, double& converted);

}  // namespace lisp
