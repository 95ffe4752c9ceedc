// Wild-card patterns as the host matches names and strings (wcmatch, and
// string values in selection filters):
//   #  a digit             @  a letter             .  neither
//   *  any run, even none  ?  any one character
//   [...] one of those     [~...] one not of those  (a-b: a range)
//   `  the next character literally                ,  between alternatives
//   ~  leading an alternative: anything that alternative does not match
// Inside brackets every character is literal but a leading ~, a - between
// two characters, and a ] that is not first.
//
// One template serves every string type: code units are characters (the
// console hands over code points; the host its wide strings).
#pragma once

#include <cstddef>
#include <vector>

namespace wildcard {

template <class Char>
bool isDigit(Char c) {
  return c >= '0' && c <= '9';
}

// Letters beyond ASCII (accented, Greek, Cyrillic, kana, ideographs) count
// as letters, as the host's character classes have them.
template <class Char>
bool isLetter(Char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (static_cast<unsigned long>(c) >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// Folds only ASCII letters; callers that ignore case fold beyond ASCII
// themselves before they match.
template <class Char>
Char foldAscii(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c;
}

template <class Char>
class Matcher {
 public:
  // Where each bracket closes is found once, here: looked for at each
  // '[' as the match goes, a pattern full of them took time cubic in its
  // length. The match then costs at most each token's length per
  // character of the text.
  Matcher(const Char* pattern, std::size_t length, bool ignoreCase)
      : m_end(pattern + length), m_ignoreCase(ignoreCase), m_begin(pattern), m_nextClose(length + 1, kNone) {
    for (std::size_t i = length; i-- > 0;) m_nextClose[i] = pattern[i] == ']' ? i : m_nextClose[i + 1];
  }

  bool matches(const Char* text, std::size_t length) const {
    const Char* textEnd = text + length;
    for (const Char* start = m_begin;;) {
      const Char* stop = alternativeEnd(start);
      bool negated = start != stop && *start == '~';
      if (matchHere(start + (negated ? 1 : 0), stop, text, textEnd) != negated) return true;
      if (stop == m_end) return false;
      start = stop + 1;
    }
  }

 private:
  bool same(Char a, Char b) const { return m_ignoreCase ? foldAscii(a) == foldAscii(b) : a == b; }

  // The comma that ends the alternative from `p` (or the pattern's end),
  // passing over escapes and brackets.
  const Char* alternativeEnd(const Char* p) const {
    while (p != m_end && *p != ',') {
      if (*p == '`' && p + 1 != m_end) {
        p += 2;
      } else if (*p == '[') {
        const Char* close = bracketEnd(p);
        p = close != nullptr ? close + 1 : p + 1;
      } else {
        ++p;
      }
    }
    return p;
  }

  // The ] that closes the set opened at `open`, or null when none does (an
  // unclosed [ is then a literal).
  const Char* bracketEnd(const Char* open) const {
    const Char* p = open + 1;
    if (p != m_end && *p == '~') ++p;
    if (p != m_end && *p == ']') ++p;  // a ] first is literal
    const std::size_t close = m_nextClose[static_cast<std::size_t>(p - m_begin)];
    return close == kNone ? nullptr : m_begin + close;
  }

  bool inSet(const Char* open, const Char* close, Char c) const {
    const Char* p = open + 1;
    bool negated = p != close && *p == '~';
    if (negated) ++p;
    bool found = false;
    for (; p != close; ++p) {
      if (p + 2 < close && p[1] == '-') {
        Char low = m_ignoreCase ? foldAscii(p[0]) : p[0];
        Char high = m_ignoreCase ? foldAscii(p[2]) : p[2];
        Char x = m_ignoreCase ? foldAscii(c) : c;
        found = found || (x >= low && x <= high);
        p += 2;
      } else {
        found = found || same(*p, c);
      }
    }
    return found != negated;
  }

  // Whether the one-character token at `p` (anything but '*') matches `c`;
  // `last` is set to the token's last character.
  bool tokenMatches(const Char* p, const Char* stop, Char c, const Char*& last) const {
    last = p;
    switch (*p) {
      case '?': return true;
      case '#': return isDigit(c);
      case '@': return isLetter(c);
      case '.': return !isDigit(c) && !isLetter(c);
      case '`':
        if (p + 1 != stop) last = ++p;
        return same(*p, c);
      case '[':
        if (const Char* close = bracketEnd(p)) {
          if (close < stop) {
            last = close;
            return inSet(p, close, c);
          }
        }
        return same(*p, c);
      default: return same(*p, c);
    }
  }

  // Whether the text matches the alternative [p, stop) from its start to its
  // end. Every token but '*' takes one character, so on a mismatch only the
  // last '*' needs to take one more: time at most the product of the two
  // lengths, whatever the stars, and no recursion.
  bool matchHere(const Char* p, const Char* stop, const Char* text, const Char* textEnd) const {
    const Char* afterStar = nullptr;  // the pattern after the last '*' met
    const Char* starText = nullptr;   // where the text stood after what that '*' took
    for (;;) {
      if (p != stop && *p == '*') {
        while (p != stop && *p == '*') ++p;
        afterStar = p;
        starText = text;
        continue;
      }
      if (p == stop) {
        if (text == textEnd) return true;
      } else if (text != textEnd) {
        const Char* last = p;
        if (tokenMatches(p, stop, *text, last)) {
          p = last + 1;
          ++text;
          continue;
        }
      }
      if (afterStar == nullptr || starText == textEnd) return false;
      p = afterStar;
      text = ++starText;
    }
  }

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  const Char* m_end;
  bool m_ignoreCase;
  const Char* m_begin;
  std::vector<std::size_t> m_nextClose;  // by position: the first ']' from there on
};

// Whether `text` matches `pattern`; `ignoreCase` folds ASCII letters.
template <class String>
bool matches(const String& text, const String& pattern, bool ignoreCase = false) {
  Matcher<typename String::value_type> matcher(pattern.data(), pattern.size(), ignoreCase);
  return matcher.matches(text.data(), text.size());
}

}  // namespace wildcard
