#include "tags.h"

#include "../common/utf8.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace drawing {

bool TagReader::next(Tag& tag) {
  if (!m_error.empty()) return false;
  tag.begin = m_at;
  tag.line = m_line;
  std::string_view codeText;
  if (!readLine(codeText)) return false;
  std::string_view digits = trimmed(codeText);
  long code = 0;
  bool negative = !digits.empty() && digits[0] == '-';
  bool valid = digits.size() > (negative ? 1u : 0u) && digits.size() <= 6;
  for (std::size_t i = negative ? 1 : 0; valid && i < digits.size(); ++i) {
    valid = digits[i] >= '0' && digits[i] <= '9';
    code = code * 10 + (digits[i] - '0');
  }
  if (!valid) {
    m_error = "line " + std::to_string(m_line) + ": group code is not a number: \"" + utf8::shown(codeText) + "\"";
    return false;
  }
  if (negative) code = -code;
  if (!readLine(tag.value)) {
    m_error = "line " + std::to_string(m_line) + ": group code " + std::string(digits) +
              " has no value: the file ends after an odd number of lines";
    return false;
  }
  tag.code = static_cast<int>(code);
  tag.end = m_at;
  m_line += 2;
  return true;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

ValueType valueTypeOf(int code) {
  if (code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 ||
      code == 481 || code == 1005)
    return ValueType::Handle;
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return ValueType::Real;
  if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 299) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
      (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071))
    return ValueType::Integer;
  return ValueType::Text;
}

bool isPointCode(int code) {
  return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013);
}

bool parseHandle(std::string_view text, Handle& handle) {
  text = trimmed(text);
  if (text.empty() || text.size() > 16) return false;
  unsigned long long value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned long long>(digit);
  }
  handle = static_cast<Handle>(value);
  return true;
}

// The shortest forms come first (std::from_chars, which reads exactly what
// std::to_chars writes); whatever else strtod reads (a leading "+", hex) after.
bool parseReal(std::string_view text, double& value) {
  text = trimmed(text);
  bool digits = !text.empty() && text.size() <= 9;
  for (std::size_t i = 0; digits && i < text.size(); ++i) digits = text[i] >= '0' && text[i] <= '9';
  if (digits) {  // a whole number, as many coordinates are: exact, and quicker than from_chars
    long whole = 0;
    for (char c : text) whole = whole * 10 + (c - '0');
    value = static_cast<double>(whole);
    return true;
  }
  const char* end = text.data() + text.size();
  std::from_chars_result read = std::from_chars(text.data(), end, value);
  if (!text.empty() && read.ptr == end && read.ec == std::errc()) return true;
  std::string copy(text);
  char* stop = nullptr;
  value = std::strtod(copy.c_str(), &stop);
  return !copy.empty() && *stop == '\0';
}

// A value beyond what an integer holds is no integer: its text is kept.
bool parseInteger(std::string_view text, long long& value) {
  text = trimmed(text);
  const char* end = text.data() + text.size();
  std::from_chars_result read = std::from_chars(text.data(), end, value);
  if (!text.empty() && read.ptr == end && read.ec == std::errc()) return true;
  std::string copy(text);
  char* stop = nullptr;
  errno = 0;
  value = std::strtoll(copy.c_str(), &stop, 10);
  if (!copy.empty() && *stop == '\0' && errno != ERANGE) return true;
  double real;                                   // some writers put integers as reals
  const double kBeyond = 9223372036854775808.0;  // 2^63
  if (!parseReal(text, real) || !(real > -kBeyond && real < kBeyond)) return false;
  value = static_cast<long long>(real);
  return true;
}

}  // namespace drawing
