#include "sysvars.h"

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
};

const int kShortMin = -32768, kShortMax = 32767;

const Definition kVariables[] = {
    {"ANGBASE", Kind::Real, "0.0", 0, 0, false},
    {"ANGDIR", Kind::Integer, "0", 0, 1, false},
    {"ATTDIA", Kind::Integer, "0", 0, 1, false},
    {"ATTREQ", Kind::Integer, "1", 0, 1, false},
    {"AUNITS", Kind::Integer, "0", 0, 4, false},
    {"AUPREC", Kind::Integer, "0", 0, 8, false},
    {"BLIPMODE", Kind::Integer, "0", 0, 1, false},
    {"CECOLOR", Kind::Text, "\"BYLAYER\"", 0, 0, false},
    {"CELTYPE", Kind::Text, "\"BYLAYER\"", 0, 0, false},
    {"CELWEIGHT", Kind::Integer, "-1", -3, 211, false},
    {"CLAYER", Kind::Text, "\"0\"", 0, 0, false},
    {"CMDACTIVE", Kind::Integer, "0", 0, 255, true},
    {"CMDECHO", Kind::Integer, "1", 0, 1, false},
    {"CTAB", Kind::Text, "\"Model\"", 0, 0, false},
    {"DIMSCALE", Kind::Real, "1.0", 0, 0, false},
    {"DIMZIN", Kind::Integer, "8", 0, 15, false},
    {"DWGNAME", Kind::Text, "\"Drawing1.dwg\"", 0, 0, true},
    {"ELEVATION", Kind::Real, "0.0", 0, 0, false},
    {"ERRNO", Kind::Integer, "0", kShortMin, kShortMax, false},
    {"EXPERT", Kind::Integer, "0", 0, 5, false},
    {"FILEDIA", Kind::Integer, "1", 0, 1, false},
    {"GRIDMODE", Kind::Integer, "0", 0, 1, false},
    {"HIGHLIGHT", Kind::Integer, "1", 0, 1, false},
    {"INSBASE", Kind::Point, "(0.0 0.0 0.0)", 0, 0, false},
    {"INSUNITS", Kind::Integer, "4", 0, 24, false},
    {"LASTPOINT", Kind::Point, "(0.0 0.0 0.0)", 0, 0, false},
    {"LTSCALE", Kind::Real, "1.0", 0, 0, false},
    {"LUNITS", Kind::Integer, "2", 1, 5, false},
    {"LUPREC", Kind::Integer, "4", 0, 8, false},
    {"MEASUREMENT", Kind::Integer, "1", 0, 1, false},
    {"MENUECHO", Kind::Integer, "0", 0, 15, false},
    {"MIRRTEXT", Kind::Integer, "0", 0, 1, false},
    {"NOMUTT", Kind::Integer, "0", 0, 1, false},
    {"ORTHOMODE", Kind::Integer, "0", 0, 1, false},
    {"OSMODE", Kind::Integer, "4133", 0, kShortMax, false},
    {"PDMODE", Kind::Integer, "0", 0, 100, false},
    {"PDSIZE", Kind::Real, "0.0", 0, 0, false},
    {"PICKBOX", Kind::Integer, "3", 0, 50, false},
    {"PICKFIRST", Kind::Integer, "1", 0, 1, false},
    {"PLINEWID", Kind::Real, "0.0", 0, 0, false},
    {"QAFLAGS", Kind::Integer, "0", kShortMin, kShortMax, false},
    {"SNAPMODE", Kind::Integer, "0", 0, 1, false},
    {"TEXTSIZE", Kind::Real, "2.5", 0, 0, false},
    {"TEXTSTYLE", Kind::Text, "\"Standard\"", 0, 0, false},
    {"THICKNESS", Kind::Real, "0.0", 0, 0, false},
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
    case Kind::Point: return makeList({makeReal(0), makeReal(0), makeReal(0)});
  }
  return nullptr;
}

std::map<const Definition*, Value>& values() {
  static std::map<const Definition*, Value> current;
  return current;
}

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
  return found != values().end() ? found->second : initialValue(*d);
}

void setSystemVariable(const std::string& name, const Value& value) {
  const Definition* d = find(name);
  Value kept = d != nullptr && !d->readOnly ? accepted(*d, value) : nullptr;
  if (!kept) throw LispError("AutoCAD variable setting rejected: " + printed(makeString(name)) + " " + printed(value));
  values()[d] = kept;
}

void setHostVariable(const std::string& name, const Value& value) {
  if (const Definition* d = find(name)) values()[d] = value;
}

int integerVariable(const char* name) { return integerValue(systemVariable(name)); }

VariableSettings variableSettings() {
  VariableSettings settings;
  for (const auto& [d, value] : values())
    if (std::string(d->name) != "CMDACTIVE") settings[d->name] = value;
  return settings;
}

void restoreVariableSettings(const VariableSettings& settings) {
  Value active = systemVariable("CMDACTIVE");
  values().clear();
  for (const auto& [name, value] : settings) values()[find(name)] = value;
  setHostVariable("CMDACTIVE", active);
}

void resetSystemVariables() { values().clear(); }

}  // namespace lisp
