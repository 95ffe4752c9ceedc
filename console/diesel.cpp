#include "diesel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "answers.h"
#include "printer.h"
#include "sysvars.h"
#include "text.h"
#include "units.h"

namespace lisp {
namespace {

const std::size_t kMostArguments = 9;  // ten parameters with the name

struct BadArguments {};     // thrown by a function: "$(name,??)"
struct UnknownFunction {};  // "$(name)??"

using Arguments = std::vector<std::string>;

double number(const std::string& text) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') throw BadArguments();
  return value;
}

int integer(const std::string& text) { return static_cast<int>(number(text)); }

// A whole number without a point; others to fifteen digits.
std::string numberText(double value) {
  if (std::fabs(value) < 1e15 && value == std::floor(value)) return std::to_string(static_cast<long long>(value));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

void need(const Arguments& a, std::size_t least, std::size_t most) {
  if (a.size() < least || a.size() > most) throw BadArguments();
}

std::string arithmetic(const Arguments& a, char op) {
  need(a, 1, kMostArguments);
  double result = number(a[0]);
  for (std::size_t i = 1; i < a.size(); ++i) {
    double n = number(a[i]);
    if (op == '/' && n == 0) throw BadArguments();
    result = op == '+' ? result + n : op == '-' ? result - n : op == '*' ? result * n : result / n;
  }
  return numberText(result);
}

std::string comparison(const Arguments& a, const std::string& op) {
  need(a, 2, 2);
  double x = number(a[0]), y = number(a[1]);
  bool truth = op == "="    ? x == y
               : op == "<"  ? x < y
               : op == ">"  ? x > y
               : op == "!=" ? x != y
               : op == "<=" ? x <= y
                            : x >= y;
  return truth ? "1" : "0";
}

std::string bitwise(const Arguments& a, char op) {
  need(a, 1, kMostArguments);
  int result = integer(a[0]);
  for (std::size_t i = 1; i < a.size(); ++i)
    result = op == '&' ? result & integer(a[i]) : op == '|' ? result | integer(a[i]) : result ^ integer(a[i]);
  return std::to_string(result);
}

// A system variable as text: reals and points as the host's status line
// writes them, in the current units.
std::string variableText(const std::string& name) {
  Value value = systemVariable(name);
  if (!value) return "";
  if (is(value, Type::Str)) return as<String>(value).text;
  if (value.isInteger()) return std::to_string(value.integer());
  if (is(value, Type::Real)) return formatDistance(as<Real>(value).value, -1, -1);
  std::string text;
  for (Value rest = value; rest; rest = cdr(rest))
    text += (text.empty() ? "" : ",") + formatDistance(numberValue(car(rest)), -1, -1);
  return text;
}

// edtime's picture: the parts of a Julian date, local time; the longer
// codes are tried first (MSEC before MO before MM before M).
std::string editedTime(double julian, const std::string& picture) {
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  double seconds = (julian - 2440587.5) * 86400.0;
  std::time_t whole = static_cast<std::time_t>(std::floor(seconds));
  int millis = static_cast<int>(std::lround((seconds - std::floor(seconds)) * 1000)) % 1000;
  std::tm t = *std::gmtime(&whole);
  auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  const std::pair<const char*, std::string> parts[] = {
      {"YYYY", std::to_string(t.tm_year + 1900)},
      {"YY", two(t.tm_year % 100)},
      {"MONTH", upperAscii(kMonths[t.tm_mon])},
      {"Month", kMonths[t.tm_mon]},
      {"MON", upperAscii(std::string(kMonths[t.tm_mon]).substr(0, 3))},
      {"Mon", std::string(kMonths[t.tm_mon]).substr(0, 3)},
      {"MSEC", (millis < 100 ? "0" : "") + two(millis)},
      {"MO", two(t.tm_mon + 1)},
      {"MM", two(t.tm_min)},
      {"M", std::to_string(t.tm_mon + 1)},
      {"DDDD", upperAscii(kDays[t.tm_wday])},
      {"Dddd", kDays[t.tm_wday]},
      {"DDD", upperAscii(std::string(kDays[t.tm_wday]).substr(0, 3))},
      {"Ddd", std::string(kDays[t.tm_wday]).substr(0, 3)},
      {"DD", two(t.tm_mday)},
      {"D", std::to_string(t.tm_mday)},
      {"HH", two(t.tm_hour)},
      {"H", std::to_string(t.tm_hour)},
      {"SS", two(t.tm_sec)},
      {"AM/PM", t.tm_hour < 12 ? "AM" : "PM"},
      {"am/pm", t.tm_hour < 12 ? "am" : "pm"},
  };
  std::string out;
  for (std::size_t i = 0; i < picture.size();) {
    bool matched = false;
    for (const auto& [code, text] : parts) {
      std::string c = code;
      if (picture.compare(i, c.size(), c) != 0) continue;
      out += text;
      i += c.size();
      matched = true;
      break;
    }
    if (!matched) out += picture[i++];
  }
  return out;
}

std::string call(const std::string& name, const Arguments& a) {
  std::string f = lowerAscii(name);
  if (f == "+" || f == "-" || f == "*" || f == "/") return arithmetic(a, f[0]);
  if (f == "=" || f == "<" || f == ">" || f == "!=" || f == "<=" || f == ">=") return comparison(a, f);
  if (f == "and") return bitwise(a, '&');
  if (f == "or") return bitwise(a, '|');
  if (f == "xor") return bitwise(a, '^');
  if (f == "eq") return need(a, 2, 2), a[0] == a[1] ? "1" : "0";
  if (f == "if") {
    need(a, 2, 3);
    return number(a[0]) != 0 ? a[1] : a.size() == 3 ? a[2] : "";
  }
  if (f == "fix") return need(a, 1, 1), std::to_string(static_cast<long long>(number(a[0])));
  if (f == "strlen") return need(a, 1, 1), std::to_string(a[0].size());
  if (f == "upper") return need(a, 1, 1), upperAscii(a[0]);
  if (f == "substr") {
    need(a, 2, 3);
    int start = integer(a[1]);
    if (start < 1) throw BadArguments();
    if (static_cast<std::size_t>(start) > a[0].size()) return "";
    return a.size() == 3 ? a[0].substr(start - 1, std::max(0, integer(a[2]))) : a[0].substr(start - 1);
  }
  if (f == "index" || f == "nth") {
    need(a, 2, f == "nth" ? kMostArguments : 2);
    int which = integer(a[0]);
    if (f == "nth") return which >= 0 && static_cast<std::size_t>(which) + 1 < a.size() ? a[which + 1] : "";
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t comma; (comma = a[1].find(',', start)) != std::string::npos; start = comma + 1)
      items.push_back(a[1].substr(start, comma - start));
    items.push_back(a[1].substr(start));
    return which >= 0 && static_cast<std::size_t>(which) < items.size() ? items[which] : "";
  }
  if (f == "getvar") return need(a, 1, 1), variableText(a[0]);
  if (f == "getenv") {
    need(a, 1, 1);
    const char* value = std::getenv(a[0].c_str());
    return value != nullptr ? value : "";
  }
  if (f == "rtos") {
    need(a, 1, 3);
    return formatDistance(number(a[0]), a.size() > 1 ? integer(a[1]) : -1, a.size() > 2 ? integer(a[2]) : -1);
  }
  if (f == "angtos") {
    need(a, 1, 3);
    return formatAngle(number(a[0]), a.size() > 1 ? integer(a[1]) : -1, a.size() > 2 ? integer(a[2]) : -1);
  }
  if (f == "edtime") return need(a, 2, 2), editedTime(number(a[0]), a[1]);
  if (f == "eval") return need(a, 1, 1), evaluateDiesel(a[0]);
  if (f == "linelen") return need(a, 0, 0), "80";
  throw UnknownFunction();
}

std::string trimmedArgument(const std::string& text) {
  std::string argument = trimmed(text);
  if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"')
    argument = argument.substr(1, argument.size() - 2);
  return argument;
}

// Expands text from `at`, up to the end or, inside a call, the comma or
// parenthesis that ends an argument (`at` stops on it).
std::string expand(const std::string& text, std::size_t& at, bool inCall, bool& unclosed) {
  std::string out;
  bool quoted = false;
  while (at < text.size()) {
    char c = text[at];
    if (inCall && !quoted && (c == ',' || c == ')')) return out;
    if (c == '"' && inCall) quoted = !quoted;
    if (!quoted && c == '$' && at + 1 < text.size() && text[at + 1] == '(') {
      at += 2;
      Arguments parts;
      for (;;) {
        parts.push_back(trimmedArgument(expand(text, at, true, unclosed)));
        if (at >= text.size()) {
          unclosed = true;
          return out;
        }
        if (text[at++] == ')') break;
      }
      std::string name = parts.front();
      parts.erase(parts.begin());
      try {
        out += call(name, parts);
      } catch (const BadArguments&) {
        out += "$(" + name + ",?\?)";
      } catch (const UnknownFunction&) {
        out += "$(" + name + ")?\?";
      }
      continue;
    }
    out += c;
    ++at;
  }
  return out;
}

}  // namespace

std::string evaluateDiesel(const std::string& text) {
  std::size_t at = 0;
  bool unclosed = false;
  std::string out = expand(text, at, false, unclosed);
  return unclosed ? "$?" : out;
}

}  // namespace lisp
