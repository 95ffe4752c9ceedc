#include "answers.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "sysvars.h"
#include "text.h"

namespace lisp {

bool matchesKeyword(const std::string& answer, const std::string& keyword) {
  std::string capitals;
  for (char c : keyword)
    if (c >= 'A' && c <= 'Z') capitals += c;
  std::string typed = upperAscii(answer);
  return typed == upperAscii(keyword) || (!capitals.empty() && typed == capitals) ||
         (!capitals.empty() && typed.size() >= capitals.size() &&
          upperAscii(keyword).compare(0, typed.size(), typed) == 0 &&
          upperAscii(keyword).compare(0, capitals.size(), capitals) == 0);
}

std::string trimmed(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

Value parsePoint(const std::string& answer) {
  std::vector<Value> coordinates;
  std::stringstream parts(answer);
  std::string part;
  while (std::getline(parts, part, ',')) {
    char* end = nullptr;
    std::string number = trimmed(part);
    double value = std::strtod(number.c_str(), &end);
    if (number.empty() || *end != '\0') return nullptr;
    coordinates.push_back(makeReal(value));
  }
  if (coordinates.size() == 2) coordinates.push_back(systemVariable("ELEVATION"));
  return coordinates.size() == 3 ? makeList(coordinates) : nullptr;
}

}  // namespace lisp
