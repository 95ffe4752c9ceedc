#include "output.h"

#include <algorithm>
#include <charconv>

#include "tags.h"

namespace drawing {

void Output::bytes(std::string_view text) {
  if (m_text != nullptr) {
    m_text->append(text);
    return;
  }
  if (!m_failed && !text.empty() && std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) m_failed = true;
}

namespace {

// An integer right-aligned in `width` columns; to_chars, as printf's
// formatting costs more than the rest of writing a tag.
std::string_view aligned(char (&buffer)[32], long long value, int width) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  int size = static_cast<int>(end - digits);
  int pad = size < width ? width - size : 0;
  std::fill(buffer, buffer + pad, ' ');
  std::copy(digits, end, buffer + pad);
  return std::string_view(buffer, static_cast<std::size_t>(pad + size));
}

}  // namespace

void Output::tag(int code, std::string_view value) {
  char buffer[32];
  bytes(aligned(buffer, code, 3));
  bytes(m_newline);
  bytes(value);
  bytes(m_newline);
}

void Output::integer(int code, long long value) {
  char buffer[32];
  bool small = (code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
               (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070);
  tag(code, aligned(buffer, value, small ? 6 : 0));
}

void Output::real(int code, double value) { tag(code, realText(value)); }

void Output::handle(int code, Handle handle) { tag(code, handleText(handle)); }

std::string handleText(Handle handle) {
  char buffer[32];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(handle), 16).ptr;
  std::transform(buffer, end, buffer, [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
  return std::string(buffer, end);
}

// The shortest text that reads back as the same number (as printf's %.15g
// to %.17g give it), with a decimal point.
std::string realText(double value) {
  char buffer[40];
  char* end = buffer;
  for (int digits = 15; digits <= 17; ++digits) {
    end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits).ptr;
    double back = 0;
    if (std::from_chars(buffer, end, back).ec == std::errc() && back == value) break;
  }
  std::string text(buffer, end);
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace drawing
