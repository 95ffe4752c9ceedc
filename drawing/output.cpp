#include "output.h"

#include <cstdlib>

#include "tags.h"

namespace drawing {

void Output::bytes(std::string_view text) {
  if (m_text != nullptr) {
    m_text->append(text);
    return;
  }
  if (!m_failed && !text.empty() && std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) m_failed = true;
}

void Output::tag(int code, std::string_view value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%3d", code);
  bytes(buffer);
  bytes(m_newline);
  // A line end inside a value would end the value's line and shift every
  // later pair; it goes as DXF writes control characters, ^J and ^M.
  for (std::size_t end; (end = value.find_first_of("\r\n")) != std::string_view::npos; value.remove_prefix(end + 1)) {
    bytes(value.substr(0, end));
    bytes(value[end] == '\n' ? "^J" : "^M");
  }
  bytes(value);
  bytes(m_newline);
}

void Output::integer(int code, long long value) {
  char buffer[32];
  bool small = (code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
               (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070);
  std::snprintf(buffer, sizeof buffer, small ? "%6lld" : "%lld", value);
  tag(code, buffer);
}

void Output::real(int code, double value) { tag(code, realText(value)); }

void Output::handle(int code, Handle handle) { tag(code, handleText(handle)); }

std::string handleText(Handle handle) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(handle));
  return buffer;
}

// The shortest text that reads back as the same number, with a decimal point.
std::string realText(double value) {
  char buffer[40];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  std::string text = buffer;
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace drawing
