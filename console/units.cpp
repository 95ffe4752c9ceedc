#include "units.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sysvars.h"

namespace lisp {
namespace {

bool suppressesLeadingZero() { return (integerVariable("DIMZIN") & 4) != 0; }
bool suppressesTrailingZeros() { return (integerVariable("DIMZIN") & 8) != 0; }
bool asEntered() { return integerVariable("UNITMODE") == 1; }

// Decimal digits as DIMZIN has them: trailing zeros (and a bare point)
// dropped with 8, a leading zero dropped with 4.
std::string decimal(double value, int precision) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.*f", precision, value);
  std::string text = buffer;
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);  // no "-0.00"
  if (suppressesTrailingZeros() && text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  if (suppressesLeadingZero()) {
    std::size_t zero = text[0] == '-' ? 1 : 0;
    if (text.compare(zero, 2, "0.") == 0) text.erase(zero, 1);
  }
  return text.empty() || text == "-" ? "0" : text;
}

std::string scientific(double value, int precision) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", precision, value);
  std::string text = buffer;
  std::size_t e = text.find('E');
  std::string mantissa = text.substr(0, e), digits = text.substr(e + 2);
  while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);  // msvcrt writes three
  if (suppressesTrailingZeros() && mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  return mantissa + text.substr(e, 2) + digits;
}

// Whole and a fraction in 1/2^precision, reduced; the whole carries when
// the fraction rounds up to one.
std::string fraction(double value, int precision, const char* joint, long long& whole) {
  long long denominator = 1LL << (precision > 8 ? 8 : precision);
  long long steps = std::llround(value * denominator);
  whole = steps / denominator;
  long long numerator = steps % denominator;
  if (numerator == 0) return "";
  while (numerator % 2 == 0) numerator /= 2, denominator /= 2;
  return joint + std::to_string(numerator) + "/" + std::to_string(denominator);
}

// Feet and inches: DIMZIN's low bits say which zero parts are written.
std::string feetAndInches(double value, int precision, bool architectural) {
  std::string sign = value < 0 ? "-" : "";
  double magnitude = std::fabs(value);
  long long feet = static_cast<long long>(magnitude / 12);
  double inches = magnitude - feet * 12.0;
  std::string inchText;
  bool zeroInches = false;
  if (architectural) {
    long long whole = 0;
    std::string part = fraction(inches, precision, asEntered() ? "-" : " ", whole);
    if (whole >= 12) feet += 1, whole -= 12;
    inchText = (whole == 0 && !part.empty()) ? part.substr(1) : std::to_string(whole) + part;
    zeroInches = whole == 0 && part.empty();
  } else {
    inchText = decimal(inches, precision);
    if (std::atof(inchText.c_str()) >= 12) feet += 1, inchText = decimal(0, precision);
    zeroInches = std::atof(inchText.c_str()) == 0;
  }
  int zeros = integerVariable("DIMZIN") & 3;
  bool showFeet = feet != 0 || zeros == 1 || zeros == 2;
  bool showInches = !zeroInches || zeros == 1 || zeros == 3 || !showFeet;
  std::string text = sign;
  if (showFeet) text += std::to_string(feet) + "'";
  if (showFeet && showInches && !asEntered()) text += "-";
  if (showInches) text += inchText + "\"";
  return text;
}

std::string fractional(double value, int precision) {
  long long whole = 0;
  std::string part = fraction(std::fabs(value), precision, asEntered() ? "-" : " ", whole);
  std::string sign = value < 0 && (whole != 0 || !part.empty()) ? "-" : "";
  if (whole == 0 && !part.empty()) return sign + part.substr(1);
  return sign + std::to_string(whole) + part;
}

// Degrees, minutes and seconds: precision 0 degrees only, 1-2 with
// minutes, 3-4 with seconds, more with decimals of seconds.
std::string degreesMinutesSeconds(double degrees, int precision) {
  int secondDecimals = precision > 4 ? precision - 4 : 0;
  double scale = precision == 0 ? 1 : precision <= 2 ? 60 : 3600 * std::pow(10.0, secondDecimals);
  double units = std::round(degrees * scale);
  if (precision == 0) return std::to_string(static_cast<long long>(units)) + "d";
  if (precision <= 2) {
    long long minutes = static_cast<long long>(units);
    return std::to_string(minutes / 60) + "d" + std::to_string(minutes % 60) + "'";
  }
  double perSecond = std::pow(10.0, secondDecimals);
  long long whole = static_cast<long long>(units / perSecond);
  double seconds = (units - whole * perSecond) / perSecond + whole % 60;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", secondDecimals, seconds);
  return std::to_string(whole / 3600) + "d" + std::to_string(whole / 60 % 60) + "'" + buffer + "\"";
}

std::string surveyors(double degrees, int precision) {
  const double kEpsilon = 1e-9;
  if (std::fabs(degrees - 90) < kEpsilon) return "N";
  if (std::fabs(degrees - 270) < kEpsilon) return "S";
  if (degrees < kEpsilon || degrees > 360 - kEpsilon) return "E";
  if (std::fabs(degrees - 180) < kEpsilon) return "W";
  if (degrees < 90) return "N " + degreesMinutesSeconds(90 - degrees, precision) + " E";
  if (degrees < 180) return "N " + degreesMinutesSeconds(degrees - 90, precision) + " W";
  if (degrees < 270) return "S " + degreesMinutesSeconds(270 - degrees, precision) + " W";
  return "S " + degreesMinutesSeconds(degrees - 270, precision) + " E";
}

bool parseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return *end == '\0';
}

// "17 1/2", "17-1/2", "1/2" or a plain number.
bool parseFraction(const std::string& text, double& value) {
  if (parseNumber(text, value)) return true;
  std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  std::size_t joint = text.find_last_of(" -", slash);
  double whole = 0, numerator = 0, denominator = 0;
  if (joint != std::string::npos && joint > 0 && !parseNumber(text.substr(0, joint), whole)) return false;
  std::string top =
      text.substr(joint == std::string::npos ? 0 : joint + 1, slash - (joint == std::string::npos ? 0 : joint + 1));
  if (!parseNumber(top, numerator) || !parseNumber(text.substr(slash + 1), denominator) || denominator == 0)
    return false;
  value = whole + (whole < 0 || text[0] == '-' ? -1 : 1) * numerator / denominator;
  return true;
}

// What no units can write: as the printer writes it.
bool unwritable(double value, std::string& text) {
  if (std::isfinite(value) && std::fabs(value) < 1e15) return false;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  text = std::isnan(value) ? "1.#QNAN" : std::isinf(value) ? (value > 0 ? "1.#INF" : "-1.#INF") : buffer;
  return true;
}

// A mode or precision of -1 is the variable's; precision stops at 15.
void settle(int& mode, int& precision, const char* modeVariable, const char* precisionVariable) {
  if (mode < 0) mode = integerVariable(modeVariable);
  if (precision < 0) precision = integerVariable(precisionVariable);
  if (precision > 15) precision = 15;
}

}  // namespace

std::string formatDistance(double value, int mode, int precision) {
  std::string text;
  if (unwritable(value, text)) return text;
  settle(mode, precision, "LUNITS", "LUPREC");
  switch (mode) {
    case 1: return scientific(value, precision);
    case 3: return feetAndInches(value, precision, false);
    case 4: return feetAndInches(value, precision, true);
    case 5: return fractional(value, precision);
    default: return decimal(value, precision);
  }
}

std::string formatAngle(double radians, int mode, int precision) {
  std::string text;
  if (unwritable(radians, text)) return text;
  settle(mode, precision, "AUNITS", "AUPREC");
  double turn = std::fmod(radians, 2 * kPi);
  if (turn < 0) turn += 2 * kPi;
  double degrees = turn * 180 / kPi;
  switch (mode) {
    case 1: return degreesMinutesSeconds(degrees, precision);
    case 2: return decimal(turn * 200 / kPi, precision) + "g";
    case 3: return decimal(turn, precision) + "r";
    case 4: return surveyors(degrees, precision);
    default: return decimal(degrees, precision);
  }
}

bool parseAngle(const std::string& text, int mode, double& radians) {
  if (mode < 0) mode = integerVariable("AUNITS");
  std::size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  if (first == std::string::npos) return false;
  std::string s = text.substr(first, last - first + 1);
  char unit = static_cast<char>(std::tolower(static_cast<unsigned char>(s.back())));
  double value = 0;
  if ((unit == 'r' || unit == 'g') && parseNumber(s.substr(0, s.size() - 1), value)) {
    radians = unit == 'r' ? value : value * kPi / 200;
    return true;
  }
  std::size_t d = s.find_first_of("dD");
  if (d != std::string::npos || s.find('\'') != std::string::npos) {
    double degrees = 0, minutes = 0, seconds = 0;
    std::size_t m = s.find('\''), q = s.find('"');
    if (d != std::string::npos && !parseNumber(s.substr(0, d), degrees)) return false;
    std::size_t from = d == std::string::npos ? 0 : d + 1;
    if (m != std::string::npos && !parseNumber(s.substr(from, m - from), minutes)) return false;
    if (q != std::string::npos && !parseNumber(s.substr(m + 1, q - m - 1), seconds)) return false;
    std::size_t end = q != std::string::npos ? q + 1 : m != std::string::npos ? m + 1 : d + 1;
    if (end != s.size()) return false;
    double sign = s[0] == '-' ? -1 : 1;
    radians = (degrees + sign * (minutes / 60 + seconds / 3600)) * kPi / 180;
    return true;
  }
  if (!parseNumber(s, value)) return false;
  radians = mode == 2 ? value * kPi / 200 : mode == 3 ? value : value * kPi / 180;
  return true;
}

namespace {

enum class Dimension { Length, Angle, Area, Volume, Time };

struct Unit {
  const char* names;  // '|' between the spellings
  Dimension dimension;
  double factor;  // of meters, radians, square meters, cubic meters, seconds
};

const double kInch = 0.0254, kFoot = 0.3048, kYard = 0.9144, kMile = 1609.344;

const Unit kUnits[] = {
    {"meter|meters|metre|metres|m", Dimension::Length, 1},
    {"millimeter|millimeters|millimetre|millimetres|mm", Dimension::Length, 0.001},
    {"centimeter|centimeters|centimetre|centimetres|cm", Dimension::Length, 0.01},
    {"decimeter|decimeters|dm", Dimension::Length, 0.1},
    {"kilometer|kilometers|kilometre|kilometres|km", Dimension::Length, 1000},
    {"micron|microns", Dimension::Length, 1e-6},
    {"inch|inches|in", Dimension::Length, kInch},
    {"foot|feet|ft", Dimension::Length, kFoot},
    {"yard|yards|yd", Dimension::Length, kYard},
    {"mile|miles|mi", Dimension::Length, kMile},
    {"radian|radians|rad", Dimension::Angle, 1},
    {"degree|degrees|deg", Dimension::Angle, kPi / 180},
    {"grad|grads|gradian|gradians", Dimension::Angle, kPi / 200},
    {"circle|circles|revolution|revolutions", Dimension::Angle, 2 * kPi},
    {"sq meter|sq meters|square meter|square meters", Dimension::Area, 1},
    {"sq millimeter|sq millimeters|square millimeter|square millimeters", Dimension::Area, 1e-6},
    {"sq centimeter|sq centimeters|square centimeter|square centimeters", Dimension::Area, 1e-4},
    {"sq kilometer|sq kilometers|square kilometer|square kilometers", Dimension::Area, 1e6},
    {"sq inch|sq inches|square inch|square inches", Dimension::Area, kInch* kInch},
    {"sq foot|sq feet|square foot|square feet", Dimension::Area, kFoot* kFoot},
    {"sq yard|sq yards|square yard|square yards", Dimension::Area, kYard* kYard},
    {"acre|acres", Dimension::Area, 4046.8564224},
    {"hectare|hectares", Dimension::Area, 1e4},
    {"cu meter|cu meters|cubic meter|cubic meters", Dimension::Volume, 1},
    {"cu inch|cu inches|cubic inch|cubic inches", Dimension::Volume, kInch* kInch* kInch},
    {"cu foot|cu feet|cubic foot|cubic feet", Dimension::Volume, kFoot* kFoot* kFoot},
    {"liter|liters|litre|litres", Dimension::Volume, 0.001},
    {"second|seconds|sec", Dimension::Time, 1},
    {"minute|minutes|min", Dimension::Time, 60},
    {"hour|hours|hr", Dimension::Time, 3600},
    {"day|days", Dimension::Time, 86400},
};

// Blanks run together and case does not count.
std::string unitKey(const std::string& name) {
  std::string key;
  for (char c : name) {
    bool blank = c == ' ' || c == '\t';
    if (blank && (key.empty() || key.back() == ' ')) continue;
    key += blank ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

const Unit* findUnit(const std::string& name) {
  std::string key = unitKey(name);
  for (const Unit& unit : kUnits) {
    std::string names = unit.names;
    for (std::size_t start = 0;;) {
      std::size_t bar = names.find('|', start);
      if (names.compare(start, bar == std::string::npos ? std::string::npos : bar - start, key) == 0) return &unit;
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
  }
  return nullptr;
}

}  // namespace

bool convertUnits(double value, const std::string& from, const std::string& to, double& converted) {
  const Unit* source = findUnit(from);
  const Unit* target = findUnit(to);
  if (source == nullptr || target == nullptr || source->dimension != target->dimension) return false;
  converted = value * source->factor / target->factor;
  return true;
}

bool parseDistance(const std::string& text, int, double& value) {
  std::size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  if (first == std::string::npos) return false;
  std::string s = text.substr(first, last - first + 1);
  if (parseFraction(s, value)) return true;
  // Feet and inches: F' [-] I", F', or I".
  bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  double feet = 0, inches = 0;
  std::size_t mark = s.find('\'');
  std::string rest = s;
  if (mark != std::string::npos) {
    if (!parseNumber(s.substr(0, mark), feet)) return false;
    rest = s.substr(mark + 1);
    if (!rest.empty() && rest[0] == '-') rest.erase(0, 1);
  }
  if (!rest.empty() && rest.back() == '"') rest.pop_back();
  else if (mark == std::string::npos) return false;
  if (!rest.empty() && !parseFraction(rest, inches)) return false;
  value = (negative ? -1 : 1) * (feet * 12 + inches);
  return true;
}

}  // namespace lisp
