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

// Standard input, a line at a time; `prompt` is shown before a line is
// fetched for a new expression, when the input is a terminal.
class LineSource : public Source {
 public:
  explicit LineSource(LineInput& input, std::string name = "") : Source(std::move(name)), m_input(input) {}
  int peek() override;
  void setPrompt(std::string prompt) { m_prompt = std::move(prompt); }
  void discardLine() { m_line.clear(), m_pos = 0; }

 protected:
  void advance() override { ++m_pos; }

 private:
  LineInput& m_input;
  std::string m_line;
  std::size_t m_pos = 0;
  bool m_ended = false;
  std::string m_prompt;
};

// The next expression, or false at the end of the source. Throws LispError
// for malformed input ("malformed list on input" and its kin), placed where
// the fault is; a list left open is placed where it began. Nesting is
// limited only by memory.
bool readExpression(Source& source, Value& expression);

}  // namespace lisp
