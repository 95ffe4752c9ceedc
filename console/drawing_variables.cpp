#include "drawing_variables.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "../sim/sim.h"
#include "answers.h"
#include "commands/drawing.h"
#include "sysvars.h"
#include "text.h"
#include "value.h"

namespace lisp {
namespace {

const char* const kHeaderVariables[] = {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$TDCREATE", "$TDUPDATE"};

// The variables that name a record current, and the record's table.
struct CurrentRecord {
  const char* variable;
  const wchar_t* table;
};
const CurrentRecord kCurrentRecords[] = {
    {"CLAYER", L"LAYER"}, {"CELTYPE", L"LTYPE"}, {"TEXTSTYLE", L"STYLE"}, {"DIMSTYLE", L"DIMSTYLE"}};

bool isWanted(const std::string& name) {
  for (const char* wanted : kHeaderVariables)
    if (name == wanted) return true;
  return false;
}

// A variable's value: a real, or the coordinates of a point.
void keep(const std::string& name, const std::vector<double>& numbers) {
  if (numbers.empty()) return;
  if (numbers.size() == 1) {
    setDrawingVariable(name, makeReal(numbers[0]));
    return;
  }
  std::vector<Value> point;
  for (double n : numbers) point.push_back(makeReal(n));
  setDrawingVariable(name, makeList(point));
}

// The header's current records, each by its record's own spelling; one the
// drawing lacks leaves the default, as setvar would refuse it. A linetype
// may be ByLayer or ByBlock in a file whose table has neither.
void readCurrentRecords() {
  for (const CurrentRecord& current : kCurrentRecords) {
    std::string named = toUtf8(zqsim::headerSetting(current.variable));
    std::string found = commands::recordNamed(current.table, named);
    bool logical =
        current.table == std::wstring(L"LTYPE") && (upperAscii(named) == "BYLAYER" || upperAscii(named) == "BYBLOCK");
    if (found.empty() && logical) found = named;
    if (!found.empty()) setDrawingVariable(current.variable, makeString(found));
  }
}

// $CECOLOR's number as CECOLOR spells it: BYLAYER, BYBLOCK or the colour's.
void readCurrentColour() {
  std::string number = trimmed(toUtf8(zqsim::headerSetting("CECOLOR")));
  char* end = nullptr;
  long colour = std::strtol(number.c_str(), &end, 10);
  if (number.empty() || *end != '\0' || colour < 0 || colour > 256) return;
  setDrawingVariable("CECOLOR", makeString(colour == 256 ? "BYLAYER" : colour == 0 ? "BYBLOCK" : number));
}

// Each current setting's value when the drawing came, as the header's
// values are compared with it when the drawing is saved.
std::map<std::string, std::string>& openedSettings() {
  static std::map<std::string, std::string> opened;
  return opened;
}

const char* const kSettingVariables[] = {"CLAYER", "CELTYPE", "TEXTSTYLE", "DIMSTYLE", "CECOLOR"};

std::string settingNow(const char* variable) { return as<String>(systemVariable(variable)).text; }

// CECOLOR as $CECOLOR holds it, a colour's number; "" for none.
std::string colourNumber(const std::string& colour) {
  std::string upper = upperAscii(colour);
  if (upper == "BYLAYER") return "256";
  if (upper == "BYBLOCK") return "0";
  char* end = nullptr;
  long number = std::strtol(colour.c_str(), &end, 10);
  return !colour.empty() && *end == '\0' && number >= 1 && number <= 255 ? colour : "";
}

}  // namespace

void noteCurrentSettings() {
  for (const char* variable : kSettingVariables) openedSettings()[variable] = settingNow(variable);
}

void keepCurrentSettings() {
  for (const char* variable : kSettingVariables) {
    std::string now = settingNow(variable);
    if (now == openedSettings()[variable]) continue;
    std::string saved = variable == std::string("CECOLOR") ? colourNumber(now) : now;
    if (!saved.empty()) zqsim::setCurrentSetting(variable, toWide(saved));
  }
}

void readDrawingVariables(const std::string& path) {
  clearDrawingVariables();
  std::filesystem::path file = std::filesystem::absolute(std::filesystem::u8path(path));
  setDrawingVariable("DWGNAME", makeString(file.filename().u8string()));
  setDrawingVariable("DWGPREFIX", makeString((file.parent_path() / "").u8string()));
  // The header comes first: its tags are read, a pair of lines at a time,
  // up to its end. (The drawing's own reader is the host's, inside it.)
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::string codeLine, valueLine, name;
  std::vector<double> numbers;
  while (std::getline(in, codeLine) && std::getline(in, valueLine)) {
    if (!valueLine.empty() && valueLine.back() == '\r') valueLine.pop_back();
    std::string value = trimmed(valueLine);
    int code = std::atoi(codeLine.c_str());
    if (code == 0 && value == "ENDSEC") break;
    if (code == 9) {
      keep(name, numbers);
      name = isWanted(value) ? value.substr(1) : std::string();
      numbers.clear();
      continue;
    }
    char* end = nullptr;
    double number = std::strtod(value.c_str(), &end);
    if (!name.empty() && !value.empty() && *end == '\0') numbers.push_back(number);
  }
  keep(name, numbers);
  readCurrentRecords();
  readCurrentColour();
}

}  // namespace lisp
