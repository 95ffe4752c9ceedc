// The tag stream of an ASCII drawing file: pairs of lines, a group code and
// its value. Tags are spans of the file's bytes; nothing is copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace drawing {

// An object's handle, as its tags write it in hexadecimal; 0 for none.
using Handle = std::intptr_t;
// No place in a drawing's source text (an object it did not have).
const std::size_t kNone = static_cast<std::size_t>(-1);

struct Tag {
  int code = 0;
  std::string_view value;  // as in the file, the line end taken off
  std::size_t begin = 0;   // the code line's first byte
  std::size_t end = 0;     // past the value line's end
  std::size_t line = 0;    // the code line's number, from 1
};

// Reads tags from bytes [begin, end). A malformed pair stops the reader
// with a message in error(); the file's lines are counted from firstLine.
class TagReader {
 public:
  TagReader(std::string_view bytes, std::size_t begin, std::size_t end, std::size_t firstLine = 1)
      : m_bytes(bytes), m_at(begin), m_end(end), m_line(firstLine) {}
  bool next(Tag& tag);
  const std::string& error() const { return m_error; }
  std::size_t line() const { return m_line; }

 private:
  bool readLine(std::string_view& text);

  std::string_view m_bytes;
  std::size_t m_at;
  std::size_t m_end;
  std::size_t m_line;
  std::string m_error;
};

// Inline: it runs for every line of a drawing. Eight bytes at a time, a
// line end found by the bit trick that finds a zero byte in a word (the
// lowest byte first: x86-64); the last few bytes one by one.
inline bool TagReader::readLine(std::string_view& text) {
  if (m_at >= m_end) return false;
  const char* const first = m_bytes.data() + m_at;
  const char* const end = m_bytes.data() + m_end;
  const char* stop = first;
  const std::uint64_t kOnes = 0x0101010101010101ull, kNewlines = kOnes * '\n', kHighs = kOnes * 0x80;
  for (; end - stop >= 8; stop += 8) {
    std::uint64_t word;
    std::memcpy(&word, stop, sizeof word);
    word ^= kNewlines;
    if (std::uint64_t zeros = (word - kOnes) & ~word & kHighs) {
      stop += __builtin_ctzll(zeros) / 8;
      break;
    }
  }
  if (end - stop < 8)
    while (stop < end && *stop != '\n') ++stop;
  std::size_t length = static_cast<std::size_t>(stop - first);
  if (length > 0 && first[length - 1] == '\r') --length;
  text = std::string_view(first, length);
  m_at = stop < end ? static_cast<std::size_t>(stop - m_bytes.data()) + 1 : m_end;
  return true;
}

// A value's text without the blanks around it, as structure tags compare.
// A plain scan, inline: find_first_not_of calls memchr for every character.
inline std::string_view trimmed(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}
bool sameIgnoringCase(std::string_view a, std::string_view b);

// What a group code holds, by the ranges of the file format.
enum class ValueType { Text, Real, Integer, Handle };
ValueType valueTypeOf(int code);
// Codes 10-18, 110-112, 210, 1010-1013 ...: the first coordinate of a point.
bool isPointCode(int code);

// A tag's value as a handle, a real or an integer; false when it is none.
// A real reads as std::strtod reads it; an integer also from a real within
// range, as some writers put integers.
bool parseHandle(std::string_view text, Handle& handle);
bool parseReal(std::string_view text, double& value);
bool parseInteger(std::string_view text, long long& value);

}  // namespace drawing
