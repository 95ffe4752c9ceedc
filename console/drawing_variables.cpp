#include "drawing_variables.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "answers.h"
#include "sysvars.h"
#include "value.h"

namespace lisp {
namespace {

const char* const kHeaderVariables[] = {"$EXTMIN",   "$EXTMAX",   "$LIMMIN",  "$LIMMAX",
                                        "$TDCREATE", "$TDUPDATE", "$DIMSTYLE"};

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

}  // namespace

void readDrawingVariables(const std::string& path) {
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
    if (code == 2 && !name.empty()) {  // a name: the current dimension style's
      setDrawingVariable(name, makeString(value));
      continue;
    }
    char* end = nullptr;
    double number = std::strtod(value.c_str(), &end);
    if (!name.empty() && !value.empty() && *end == '\0') numbers.push_back(number);
  }
  keep(name, numbers);
}

}  // namespace lisp
