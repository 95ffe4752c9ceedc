#include "plain_text.h"

#include <cctype>

#include "../common/utf8.h"

namespace picture {
namespace {

// \U+XXXX at `i` (its backslash): the character, and `i` moved to its last digit.
bool unicodeEscape(const std::string& text, std::size_t& i, std::string& out) {
  if (text.compare(i, 3, "\\U+") != 0 || i + 7 > text.size()) return false;
  char32_t c = 0;
  for (std::size_t k = i + 3; k < i + 7; ++k) {
    if (!std::isxdigit(static_cast<unsigned char>(text[k]))) return false;
    c = c * 16 + static_cast<char32_t>(std::isdigit(static_cast<unsigned char>(text[k])) ? text[k] - '0'
                                                                                         : (text[k] | 0x20) - 'a' + 10);
  }
  utf8::append(out, c);
  i += 6;
  return true;
}

}  // namespace

std::string singleLineText(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (unicodeEscape(text, i, plain)) continue;
    if (text.compare(i, 2, "%%") != 0 || i + 2 >= text.size()) {
      plain += text[i];
      continue;
    }
    char code = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
    if (code == 'd') plain += "\xC2\xB0";
    else if (code == 'p') plain += "\xC2\xB1";
    else if (code == 'c') plain += "\xE2\x8C\x80";
    else if (code == '%') plain += '%';
    else if (code != 'u' && code != 'o') plain += text.substr(i, 3);
    i += 2;
  }
  return plain;
}

std::vector<std::string> paragraphText(const std::string& text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '{' || c == '}' || unicodeEscape(text, i, lines.back())) continue;
    if (c != '\\' || i + 1 >= text.size()) {
      lines.back() += c;
      continue;
    }
    char code = text[++i];
    switch (code) {
      case 'P': lines.emplace_back(); break;
      case '~': lines.back() += ' '; break;
      case '\\':
      case '{':
      case '}': lines.back() += code; break;
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      case 'k': break;
      case 'S': {  // a stack: \Snumerator^denominator; (or / or #)
        std::size_t end = text.find(';', i);
        std::string stack = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
        for (char& s : stack)
          if (s == '^' || s == '#') s = '/';
        lines.back() += stack;
        i = end == std::string::npos ? text.size() : end;
        break;
      }
      default: {  // \A1; \C1; \Ffont|b0; \H2.5x; \Q15; \T2; \W0.8; and the like: up to the ';'
        std::size_t end = text.find(';', i);
        i = end == std::string::npos ? text.size() : end;
        break;
      }
    }
  }
  return lines;
}

}  // namespace picture
