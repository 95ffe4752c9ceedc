// The AutoLISP reader: one expression at a time, so that a REPL evaluates
// each form before it reads on, and a selection prompt can take the next
// input line in between.
#pragma once

#include <cstdint>
#include <string>

#include "value.h"

namespace lisp {

// Characters to read from, with one character of look-ahead; -1 at the end.
// A source with a name (a script's file, "standard input") counts lines
// and columns, columns in characters, so that the lists read from it and
// its errors can say where they stand.
class Source {
 public:
  explicit Source(std::string name = "") : m_name(std::move(name)) {}
  virtual ~Source() = default;
  virtual int peek() = 0;
  // A NUL byte is no part of any LISP text: it is refused where it stands.
  int get() {
    int c = peek();
    if (c == 0) throw LispError("null character (byte 0) in input");
    if (c < 0) return c;
    advance();
    if (c == '\n') ++m_line, m_column = 1;
    else if ((c & 0xC0) != 0x80) ++m_column;
    return c;
  }
  const std::string& name() const { return m_name; }
  std::uint32_t line() const { return m_line; }
  std::uint32_t column() const { return m_column; }
  // "name:line:column" of the next character; empty for a source without a name.
  std::string here() const;

 protected:
  virtual void advance() = 0;

 private:
  std::string m_name;
  std::uint32_t m_line = 1;
  std::uint32_t m_column = 1;
};

class TextSource : public Source {
 public:
  explicit TextSource(std::string text, std::string name = "") : Source(std::move(name)), m_text(std::move(text)) {}
  int peek() override { return m_pos < m_text.size() ? static_cast<unsigned char>(m_text[m_pos]) : -1; }

 protected:
  void advance() override { ++m_pos; }

 private:
  std::string m_text;
  std::size_t m_pos = 0;
};

class LineInput;
class Output;

// Standard input, a line at a time. At a terminal, `prompt` is shown
// before a line is fetched for a new expression, `continuation` before
// each further line of one; the end of input (Ctrl-D) there ends only an
// empty line of a new expression, and a cancel (Ctrl-C) throws "Function
// cancelled".
class LineSource : public Source {
 public:
  explicit LineSource(LineInput& input, std::string name = "") : Source(std::move(name)), m_input(input) {}
  int peek() override;
  // A new expression is to be read.
  void setPrompts(std::string prompt, std::string continuation) {
    m_prompt = std::move(prompt), m_continuation = std::move(continuation), m_started = false;
  }
  void discardLine() { m_line.clear(), m_pos = 0; }

 protected:
  void advance() override {
    char c = m_line[m_pos++];
    if (c != ' ' && c != '\t' && c != '\n') m_started = true;
  }

 private:
  LineInput& m_input;
  std::string m_line;
  std::size_t m_pos = 0;
  bool m_ended = false;
  bool m_started = false;  // of the expression being read, something besides blanks
  static const int kEndsPassed = 3;
  int m_endsPassed = 0;
  std::string m_prompt, m_continuation;
};

// The next expression, or false at the end of the source. Throws LispError
// for malformed input ("malformed list on input" and its kin), placed where
// the fault is; a list left open is placed where it began. Nesting is
// limited only by memory.
bool readExpression(Source& source, Value& expression);

}  // namespace lisp
