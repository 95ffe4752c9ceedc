#include "markup.h"

#include <cmath>
#include <cstdio>

#include "../common/utf8.h"

namespace picture {
namespace {

template <class Escape>
std::string escaped(const std::string& text, Escape escape) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    char32_t c = utf8::decodeAt(text, i, length);
    if (utf8::isEscapedByte(c) || (c >= 0xDC00 && c < 0xE000)) c = utf8::kReplacement;
    if (!escape(c, out)) utf8::append(out, c);
    i += length;
  }
  return out;
}

}  // namespace

std::string xmlText(const std::string& text) {
  return escaped(text, [](char32_t c, std::string& out) {
    switch (c) {
      case '&': out += "&amp;"; return true;
      case '<': out += "&lt;"; return true;
      case '>': out += "&gt;"; return true;
      case '"': out += "&quot;"; return true;
      default: return c < 0x20 && c != '\t' && c != '\n' && c != '\r';  // not allowed in XML: dropped
    }
  });
}

std::string jsonText(const std::string& text) {
  return "\"" +
         escaped(text,
                 [](char32_t c, std::string& out) {
                   if (c == '"' || c == '\\') {
                     out += '\\';
                     out += static_cast<char>(c);
                     return true;
                   }
                   if (c >= 0x20) return false;
                   char code[8];
                   std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
                   out += code;
                   return true;
                 }) +
         "\"";
}

std::string decimalText(double value, int decimals) {
  char text[512];  // room for the largest double written in full
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string out = text;
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

}  // namespace picture
