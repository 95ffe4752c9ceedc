// UTF-8 and wide text. wchar_t is UTF-32 on Linux and UTF-16 on Windows;
// both convert to the same bytes, so transcripts are alike on both.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace utf8 {

const char32_t kReplacement = 0xFFFD;

inline void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Bytes that are not valid UTF-8 (text saved in a Windows code page) are
// kept, not replaced: each such byte b decodes to the unit 0xDC00 + b, a lone
// low surrogate that no character uses, and encodes back to the byte b. So
// text makes the round trip through units and wide strings unchanged.
inline bool isEscapedByte(char32_t unit) { return unit >= 0xDC80 && unit <= 0xDCFF; }

// The unit at `pos` and how many bytes it takes (overlong forms, surrogates
// and code points past U+10FFFF are not valid UTF-8).
inline char32_t decodeAt(const std::string& text, std::size_t pos, std::size_t& length) {
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  length = 1;
  if (lead < 0x80) return lead;
  int extra = (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : 0;
  char32_t c = lead & (0x3F >> extra);
  bool valid = extra > 0 && pos + extra < text.size();
  for (int k = 1; valid && k <= extra; ++k) {
    unsigned char next = static_cast<unsigned char>(text[pos + k]);
    valid = (next >> 6) == 2;
    c = (c << 6) | (next & 0x3F);
  }
  static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (!valid || c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return 0xDC00 + lead;
  length = static_cast<std::size_t>(extra) + 1;
  return c;
}

inline std::u32string decode(const std::string& text) {
  std::u32string points;
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); i += length) points += decodeAt(text, i, length);
  return points;
}

// Escaped bytes come back as themselves; other surrogates, which no valid
// text holds, as the replacement character.
inline void appendUnit(std::string& out, char32_t c) {
  if (isEscapedByte(c)) {
    out += static_cast<char>(c - 0xDC00);
    return;
  }
  if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = kReplacement;
  append(out, c);
}

inline std::string encode(const std::u32string& points) {
  std::string out;
  for (char32_t c : points) appendUnit(out, c);
  return out;
}

inline std::string fromWide(const std::wstring& wide) {
  std::string out;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = static_cast<char32_t>(wide[i]);
    if (sizeof(wchar_t) == 2) {
      c &= 0xFFFF;
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
        char32_t low = static_cast<char32_t>(wide[i + 1]) & 0xFFFF;
        if (low >= 0xDC00 && low < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    appendUnit(out, c);
  }
  return out;
}

inline std::wstring toWide(const std::string& text) {
  // Most text is ASCII: each byte its own character, nothing to decode.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::wstring(text.begin(), text.end());
  std::wstring out;
  for (char32_t c : decode(text)) {
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<wchar_t>(0xD800 + (c >> 10));
      out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return out;
}

// At most `most` bytes of the text, not ending inside a character.
inline std::string_view head(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text;
  while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
  return text.substr(0, most);
}

// A value as a message shows it: whole when short; else its head, "..."
// and the length it had, so that a huge value makes no huge message.
inline std::string shown(std::string_view text, std::size_t most = 60) {
  if (text.size() <= most) return std::string(text);
  return std::string(head(text, most)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace utf8
