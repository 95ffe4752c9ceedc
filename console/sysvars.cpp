#include "sysvars.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>

#include "printer.h"
#include "text.h"

namespace lisp {
namespace {

enum class Kind { Integer, Real, Text, Point };

struct Definition {
  const char* name;
  Kind kind;
  const char* initial;  // as the reader writes it
  int least, most;      // integers: the accepted range
  bool readOnly;
  Value (*now)() = nullptr;  // a variable of the clock or the session: its value when asked
};

const auto g_started = std::chrono::steady_clock::now();

// The host's dates are Julian days and their fraction, local time.
double julianDate() {
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  std::tm utc = *std::gmtime(&now);
  double offset = std::difftime(std::mktime(&local), std::mktime(&utc));
  return (static_cast<double>(now) + offset) / 86400.0 + 2440587.5;
}

Value dateNow() { return makeReal(julianDate()); }

// CDATE: YYYYMMDD.HHMMSSmmm
Value calendarDateNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local = *std::localtime(&seconds);
  long long millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  double day = (local.tm_year + 1900) * 10000.0 + (local.tm_mon + 1) * 100.0 + local.tm_mday;
  double time = local.tm_hour * 1e7 + local.tm_min * 1e5 + local.tm_sec * 1e3 + static_cast<double>(millis);
  return makeReal(day + time / 1e9);
}

Value millisecondsNow() {
  auto elapsed = std::chrono::steady_clock::now() - g_started;
  return makeInt(static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

Value loginName() {
  const char* name = std::getenv("USER");
  if (name == nullptr) name = std::getenv("USERNAME");
  return makeString(name != nullptr ? name : "");
}

#if defined(_WIN32)
const char* const kPlatform = "\"Microsoft Windows NT Version 10.0 (x64)\"";
#else
const char* const kPlatform = "\"Linux (x86-64)\"";
#endif

const int kShortMin = -32768, kShortMax = 32767;

const Definition kVariables[] = {
    {"3DOSMODE", Kind::Integer, "139", 0, kShortMax, false},
    {"ACADVER", Kind::Text, "\"25.0s (LMS Tech)\"", 0, 0, true},
    {"ANGBASE", Kind::Real, "0.0", 0, 0, false},
    {"ANGDIR", Kind::Integer, "0", 0, 1, false},
    {"APERTURE", Kind::Integer, "10", 1, 50, false},
    {"AREA", Kind::Real, "0.0", 0, 0, true},
    {"ATTDIA", Kind::Integer, "0", 0, 1, false},
    {"ATTREQ", Kind::Integer, "1", 0, 1, false},
    {"AUNITS", Kind::Integer, "0", 0, 4, false},
    {"AUPREC", Kind::Integer, "0", 0, 8, false},
    {"AUTOSNAP", Kind::Integer, "63", 0, 63, false},
    {"BLIPMODE", Kind::Integer, "0", 0, 1, false},
    {"CDATE", Kind::Real, "0.0", 0, 0, true, calendarDateNow},
    {"CECOLOR", Kind::Text, "\"BYLAYER\"", 0, 0, false},
    {"CELTSCALE", Kind::Real, "1.0", 0, 0, false},
    {"CELTYPE", Kind::Text, "\"BYLAYER\"", 0, 0, false},
    {"CELWEIGHT", Kind::Integer, "-1", -3, 211, false},
    {"CLAYER", Kind::Text, "\"0\"", 0, 0, false},
    {"CMDACTIVE", Kind::Integer, "0", 0, 255, true},
    {"CMDECHO", Kind::Integer, "1", 0, 1, false},
    {"COPYMODE", Kind::Integer, "0", 0, 1, false},
    {"CTAB", Kind::Text, "\"Model\"", 0, 0, false},
    {"DATE", Kind::Real, "0.0", 0, 0, true, dateNow},
    {"DELOBJ", Kind::Integer, "3", -3, 3, false},
    {"DIMASSOC", Kind::Integer, "2", 0, 2, false},
    {"DIMSCALE", Kind::Real, "1.0", 0, 0, false},
    {"DIMSTYLE", Kind::Text, "\"Standard\"", 0, 0, true},
    {"DIMZIN", Kind::Integer, "8", 0, 15, false},
    {"DRAGMODE", Kind::Integer, "2", 0, 2, false},
    {"DWGNAME", Kind::Text, "\"Drawing1.dwg\"", 0, 0, true},
    {"DWGPREFIX", Kind::Text, "\"\"", 0, 0, true},
    {"DWGTITLED", Kind::Integer, "0", 0, 1, true},
    {"ELEVATION", Kind::Real, "0.0", 0, 0, false},
    {"ERRNO", Kind::Integer, "0", kShortMin, kShortMax, false},
    {"EXPERT", Kind::Integer, "0", 0, 5, false},
    {"EXTMAX", Kind::Point, "(-1.0e+20 -1.0e+20 -1.0e+20)", 0, 0, true},
    {"EXTMIN", Kind::Point, "(1.0e+20 1.0e+20 1.0e+20)", 0, 0, true},
    {"FILEDIA", Kind::Integer, "1", 0, 1, false},
    {"FILLMODE", Kind::Integer, "1", 0, 1, false},
    {"FONTALT", Kind::Text, "\"simplex.shx\"", 0, 0, false},
    {"GRIDMODE", Kind::Integer, "0", 0, 1, false},
    {"GRIPS", Kind::Integer, "2", 0, 2, false},
    {"HIGHLIGHT", Kind::Integer, "1", 0, 1, false},
    {"INSBASE", Kind::Point, "(0.0 0.0 0.0)", 0, 0, false},
    {"INSUNITS", Kind::Integer, "4", 0, 24, false},
    {"ISOLINES", Kind::Integer, "4", 0, 2047, false},
    {"LASTPOINT", Kind::Point, "(0.0 0.0 0.0)", 0, 0, false},
    {"LIMMAX", Kind::Point, "(420.0 297.0 0.0)", 0, 0, false},
    {"LIMMIN", Kind::Point, "(0.0 0.0 0.0)", 0, 0, false},
    {"LOGINNAME", Kind::Text, "\"\"", 0, 0, true, loginName},
    {"LTSCALE", Kind::Real, "1.0", 0, 0, false},
    {"LUNITS", Kind::Integer, "2", 1, 5, false},
    {"LUPREC", Kind::Integer, "4", 0, 8, false},
    {"MEASUREMENT", Kind::Integer, "1", 0, 1, false},
    {"MENUECHO", Kind::Integer, "0", 0, 15, false},
    {"MILLISECS", Kind::Integer, "0", 0, 0, true, millisecondsNow},
    {"MIRRTEXT", Kind::Integer, "0", 0, 1, false},
    {"MSLTSCALE", Kind::Integer, "1", 0, 1, false},
    {"NOMUTT", Kind::Integer, "0", 0, 1, false},
    {"ORTHOMODE", Kind::Integer, "0", 0, 1, false},
    {"OSMODE", Kind::Integer, "4133", 0, kShortMax, false},
    {"PDMODE", Kind::Integer, "0", 0, 100, false},
    {"PDSIZE", Kind::Real, "0.0", 0, 0, false},
    {"PEDITACCEPT", Kind::Integer, "0", 0, 1, false},
    {"PERIMETER", Kind::Real, "0.0", 0, 0, true},
    {"PICKBOX", Kind::Integer, "3", 0, 50, false},
    {"PICKFIRST", Kind::Integer, "1", 0, 1, false},
    {"PLATFORM", Kind::Text, kPlatform, 0, 0, true},
    {"PLINETYPE", Kind::Integer, "2", 0, 2, false},
    {"PLINEWID", Kind::Real, "0.0", 0, 0, false},
    {"PRODUCT", Kind::Text, "\"AutoCAD\"", 0, 0, true},
    {"PSLTSCALE", Kind::Integer, "1", 0, 1, false},
    {"QAFLAGS", Kind::Integer, "0", kShortMin, kShortMax, false},
    {"REGENMODE", Kind::Integer, "1", 0, 1, false},
    {"SAVENAME", Kind::Text, "\"\"", 0, 0, true},
    {"SNAPMODE", Kind::Integer, "0", 0, 1, false},
    {"TDCREATE", Kind::Real, "0.0", 0, 0, true, dateNow},
    {"TDUPDATE", Kind::Real, "0.0", 0, 0, true, dateNow},
    {"TEXTEVAL", Kind::Integer, "0", 0, 1, false},
    {"TEXTSIZE", Kind::Real, "2.5", 0, 0, false},
    {"TEXTSTYLE", Kind::Text, "\"Standard\"", 0, 0, false},
    {"THICKNESS", Kind::Real, "0.0", 0, 0, false},
    {"TILEMODE", Kind::Integer, "1", 0, 1, false},
    {"UCSFOLLOW", Kind::Integer, "0", 0, 1, false},
    {"UCSICON", Kind::Integer, "3", 0, 3, false},
    {"UNDOCTL", Kind::Integer, "53", 0, 63, true},
    {"UNITMODE", Kind::Integer, "0", 0, 1, false},
    {"USERI1", Kind::Integer, "0", kShortMin, kShortMax, false},
    {"USERI2", Kind::Integer, "0", kShortMin, kShortMax, false},
    {"USERI3", Kind::Integer, "0", kShortMin, kShortMax, false},
    {"USERI4", Kind::Integer, "0", kShortMin, kShortMax, false},
    {"USERI5", Kind::Integer, "0", kShortMin, kShortMax, false},
    {"USERR1", Kind::Real, "0.0", 0, 0, false},
    {"USERR2", Kind::Real, "0.0", 0, 0, false},
    {"USERR3", Kind::Real, "0.0", 0, 0, false},
    {"USERR4", Kind::Real, "0.0", 0, 0, false},
    {"USERR5", Kind::Real, "0.0", 0, 0, false},
    {"USERS1", Kind::Text, "\"\"", 0, 0, false},
    {"USERS2", Kind::Text, "\"\"", 0, 0, false},
    {"USERS3", Kind::Text, "\"\"", 0, 0, false},
    {"USERS4", Kind::Text, "\"\"", 0, 0, false},
    {"USERS5", Kind::Text, "\"\"", 0, 0, false},
    {"VIEWCTR", Kind::Point, "(210.0 148.5 0.0)", 0, 0, true},
    {"VIEWSIZE", Kind::Real, "297.0", 0, 0, true},
    {"VISRETAIN", Kind::Integer, "1", 0, 1, false},
    {"ZOOMFACTOR", Kind::Integer, "60", 3, 100, false},
};

const Definition* find(const std::string& name) {
  std::string key = upperAscii(name);
  for (const Definition& d : kVariables)
    if (key == d.name) return &d;
  return nullptr;
}

Value initialValue(const Definition& d) {
  switch (d.kind) {
    case Kind::Integer: return makeInt(std::atoi(d.initial));
    case Kind::Real: return makeReal(std::atof(d.initial));
    case Kind::Text: {
      std::string text = d.initial;
      return makeString(text.substr(1, text.size() - 2));
    }
    case Kind::Point: {
      std::vector<Value> coordinates;
      std::string text = d.initial;
      char* at = &text[1];
      for (int i = 0; i < 3; ++i) coordinates.push_back(makeReal(std::strtod(at, &at)));
      return makeList(coordinates);
    }
  }
  return nullptr;
}

std::map<const Definition*, Value>& values() {
  static std::map<const Definition*, Value> current;
  return current;
}

// What the drawing says of its variables; kept over resetSystemVariables.
std::map<const Definition*, Value>& drawingValues() {
  static std::map<const Definition*, Value> fromDrawing;
  return fromDrawing;
}

bool (*g_valueCheck)(const std::string& name, const Value& value) = nullptr;

bool isPoint(const Value& v) {
  if (!is(v, Type::List)) return false;
  std::vector<Value> items = listItems(v);
  bool ok = items.size() == 2 || items.size() == 3;
  for (const Value& item : items) ok = ok && isNumber(item);
  return ok;
}

// The value as the variable keeps it, or null when the variable refuses it.
Value accepted(const Definition& d, const Value& value) {
  switch (d.kind) {
    case Kind::Integer:
      if (!is(value, Type::Int)) return nullptr;
      if (integerValue(value) < d.least || integerValue(value) > d.most) return nullptr;
      return value;
    case Kind::Real: return isNumber(value) ? makeReal(numberValue(value)) : nullptr;
    case Kind::Text: return is(value, Type::Str) ? value : nullptr;
    case Kind::Point: {
      if (!isPoint(value)) return nullptr;
      std::vector<Value> items = listItems(value);
      double z = items.size() == 3 ? numberValue(items[2]) : 0;
      return makeList({makeReal(numberValue(items[0])), makeReal(numberValue(items[1])), makeReal(z)});
    }
  }
  return nullptr;
}

}  // namespace

Value systemVariable(const std::string& name) {
  const Definition* d = find(name);
  if (d == nullptr) return nullptr;
  auto found = values().find(d);
  if (found != values().end()) return found->second;
  auto fromDrawing = drawingValues().find(d);
  if (fromDrawing != drawingValues().end()) return fromDrawing->second;
  return d->now != nullptr ? d->now() : initialValue(*d);
}

void setSystemVariable(const std::string& name, const Value& value) {
  const Definition* d = find(name);
  Value kept = d != nullptr && !d->readOnly ? accepted(*d, value) : nullptr;
  if (kept && g_valueCheck != nullptr && !g_valueCheck(d->name, kept)) kept = nullptr;
  if (!kept) throw LispError("AutoCAD variable setting rejected: " + printed(makeString(name)) + " " + printed(value));
  values()[d] = kept;
}

namespace {

// What the command line keeps of its own (a command under way, UNDO's
// settings): no undo takes it back.
bool isCommandLineVariable(const std::string& name) { return name == "CMDACTIVE" || name == "UNDOCTL"; }

}  // namespace

void setHostVariable(const std::string& name, const Value& value) {
  if (const Definition* d = find(name)) values()[d] = value;
}

int integerVariable(const char* name) { return integerValue(systemVariable(name)); }

VariableSettings variableSettings() {
  VariableSettings settings;
  for (const auto& [d, value] : values())
    if (!isCommandLineVariable(d->name)) settings[d->name] = value;
  return settings;
}

void restoreVariableSettings(const VariableSettings& settings) {
  VariableSettings kept;
  for (const auto& [d, value] : values())
    if (isCommandLineVariable(d->name)) kept[d->name] = value;
  values().clear();
  for (const auto& [name, value] : settings) values()[find(name)] = value;
  for (const auto& [name, value] : kept) setHostVariable(name, value);
}

void resetSystemVariables() { values().clear(); }

bool setDrawingVariable(const std::string& name, const Value& value) {
  const Definition* d = find(name);
  if (d == nullptr) return false;
  Value kept = accepted(*d, value);
  if (kept) drawingValues()[d] = kept;
  return static_cast<bool>(kept);
}

void clearDrawingVariables() { drawingValues().clear(); }

void setValueCheck(bool (*check)(const std::string& name, const Value& value)) { g_valueCheck = check; }

void forEachSystemVariable(const std::function<void(const char* name, bool readOnly)>& visit) {
  for (const Definition& d : kVariables) visit(d.name, d.readOnly);
}

}  // namespace lisp
