// Writing tags: bytes kept from the source file as they were, and new tags
// formatted as CAD programs write them (the code right-aligned in three
// columns, 16-bit integers in six).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "tags.h"

namespace drawing {

class Output {
 public:
  Output(std::FILE* file, std::string newline) : m_file(file), m_newline(std::move(newline)) {}
  // Writes into `text` instead of a file.
  Output(std::string& text, std::string newline) : m_text(&text), m_newline(std::move(newline)) {}
  void bytes(std::string_view text);
  // A tag whose value is already encoded text (TextCodec::encode), which
  // holds no line end.
  void tag(int code, std::string_view value);
  void integer(int code, long long value);
  void real(int code, double value);
  void handle(int code, Handle handle);
  bool failed() const { return m_failed; }

 private:
  std::FILE* m_file = nullptr;
  std::string* m_text = nullptr;
  std::string m_newline;
  bool m_failed = false;
};

std::string handleText(Handle handle);
std::string realText(double value);

}  // namespace drawing
