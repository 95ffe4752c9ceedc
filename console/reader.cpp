#include "reader.h"

#include <cerrno>
#include <cstdlib>

#include "console_io.h"
#include "origins.h"
#include "text.h"

namespace lisp {

std::string Source::here() const {
  return m_name.empty() ? std::string() : m_name + ":" + std::to_string(m_line) + ":" + std::to_string(m_column);
}

int LineSource::peek() {
  while (m_pos >= m_line.size()) {
    if (m_ended) return -1;
    LineEditor::Result got = m_input.readTyped(m_started ? m_continuation : m_prompt, m_line, true);
    m_pos = 0;
    if (got == LineEditor::Cancelled) {
      m_line.clear();
      throw LispError("Function cancelled");
    }
    // Ctrl-D inside an expression is passed over, but not without end: a
    // terminal that has gone answers nothing else.
    if (got == LineEditor::Ended) {
      m_line.clear();
      if (m_started && m_input.isTerminal() && ++m_endsPassed < kEndsPassed) continue;
      m_ended = true;
      return -1;
    }
    m_endsPassed = 0;
    m_line += '\n';
  }
  return static_cast<unsigned char>(m_line[m_pos]);
}

namespace {

// A place in a source, taken before the character there is read.
struct Place {
  std::uint32_t line = 0, column = 0;
};

Place placeOf(const Source& source) { return Place{source.line(), source.column()}; }

[[noreturn]] void failAt(const Source& source, Place place, const char* message) {
  LispError error(message);
  if (!source.name().empty())
    error.where = source.name() + ":" + std::to_string(place.line) + ":" + std::to_string(place.column);
  throw error;
}

bool isDelimiter(int c) {
  return c < 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '(' || c == ')' || c == '\'' ||
         c == '"' || c == ';';
}

// Skips blanks and comments (";" to the line end, ";|" to "|;").
void skipBlank(Source& source) {
  for (;;) {
    int c = source.peek();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      source.get();
    } else if (c == ';') {
      source.get();
      if (source.peek() == '|') {
        source.get();
        int previous = 0;
        while ((c = source.get()) >= 0 && !(previous == '|' && c == ';')) previous = c;
      } else {
        while ((c = source.get()) >= 0 && c != '\n') {
        }
      }
    } else {
      return;
    }
  }
}

// A string left open is placed where it began.
Value readString(Source& source, Place start) {
  std::string text;
  for (;;) {
    int c = source.get();
    if (c < 0) failAt(source, start, "malformed string on input");
    if (c == '"') return makeString(text);
    if (c != '\\') {
      text += static_cast<char>(c);
      continue;
    }
    c = source.get();
    switch (c) {
      case -1: failAt(source, start, "malformed string on input");
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      case 'e': text += '\x1b'; break;
      default:
        if (c >= '0' && c <= '7') {
          int code = c - '0';
          for (int k = 0; k < 2 && source.peek() >= '0' && source.peek() <= '7'; ++k)
            code = code * 8 + (source.get() - '0');
          text += static_cast<char>(code);
        } else {
          text += static_cast<char>(c);
        }
    }
  }
}

// A token is an integer, a real or a symbol, in that order of trial.
Value atomFromToken(const std::string& token) {
  const char* begin = token.c_str();
  char* end = nullptr;
  errno = 0;
  long long integer = std::strtoll(begin, &end, 10);
  bool digitsOnly = token.find_first_not_of("+-0123456789") == std::string::npos;
  if (digitsOnly && *end == '\0' && end != begin) {
    if (errno == 0 && integer >= INT32_MIN && integer <= INT32_MAX) return makeInt(static_cast<std::int32_t>(integer));
    return makeReal(std::strtod(begin, nullptr));  // too large for an integer
  }
  bool numeric = token.find_first_not_of("+-0123456789.eE") == std::string::npos &&
                 token.find_first_of("0123456789") != std::string::npos && token[0] != 'e' && token[0] != 'E';
  if (numeric) {
    double real = std::strtod(begin, &end);
    if (*end == '\0') return makeReal(real);
  }
  if (upperAscii(token) == "NIL") return nullptr;
  return intern(token);
}

// Lists and quotes open while the reader goes on: an explicit stack, so
// that nesting is limited by memory, not by the process's stack.
struct Open {
  Place start;         // of its "(" or "'"
  bool quote = false;  // 'x: waits for one expression
  std::vector<Value> items;
  bool dotted = false;  // after " . ": waits for the tail, then ")"
  bool tailRead = false;
  Value tail;
};

Value closeList(const Source& source, Open& open) {
  Value list = open.tail;
  for (auto it = open.items.rbegin(); it != open.items.rend(); ++it) list = cons(*it, list);
  if (list.isCons() && !source.name().empty())
    list.cons()->origin = recordOrigin(source.name(), open.start.line, open.start.column);
  return list;
}

// Hands a finished expression to what is open; true when it is the whole
// expression.
bool deliver(std::vector<Open>& stack, Value& item) {
  while (!stack.empty() && stack.back().quote) {
    item = makeList({intern("QUOTE"), item});
    stack.pop_back();
  }
  if (stack.empty()) return true;
  Open& list = stack.back();
  if (list.dotted) {
    list.tail = item;
    list.tailRead = true;
  } else {
    list.items.push_back(item);
  }
  return false;
}

// What comes next inside the innermost open list: true when it closed,
// with the list in `item`; false when an element is to be read.
bool atListEnd(Source& source, Open& list, Place outermost, Value& item) {
  skipBlank(source);
  int c = source.peek();
  if (c < 0) failAt(source, outermost, "malformed list on input");
  Place at = placeOf(source);
  if (list.tailRead) {
    if (source.get() != ')') failAt(source, at, "misplaced dot on input");
  } else if (c == ')') {
    source.get();
  } else if (c == '.') {
    source.get();
    // AutoLISP reads no token that begins with a dot: ".5" is refused too.
    if (list.items.empty() || list.dotted || !isDelimiter(source.peek())) failAt(source, at, "misplaced dot on input");
    skipBlank(source);
    if (source.peek() < 0) failAt(source, outermost, "malformed list on input");
    if (source.peek() == ')') failAt(source, at, "misplaced dot on input");
    list.dotted = true;
    return false;
  } else {
    return false;
  }
  item = closeList(source, list);
  return true;
}

}  // namespace

bool readExpression(Source& source, Value& expression) {
  skipBlank(source);
  expression = nullptr;
  if (source.peek() < 0) return false;
  std::vector<Open> stack;
  for (;;) {
    Value& item = expression;
    if (!stack.empty() && !stack.back().quote) {
      if (atListEnd(source, stack.back(), stack.front().start, item)) {
        stack.pop_back();
        if (deliver(stack, item)) return true;
        continue;
      }
    } else if (!stack.empty()) {
      skipBlank(source);
      if (source.peek() < 0) failAt(source, stack.front().start, "malformed list on input");
      if (source.peek() == ')') failAt(source, placeOf(source), "malformed list on input");
    }
    Place at = placeOf(source);
    int c = source.get();
    if (c == '(' || c == '\'') {
      stack.emplace_back();
      stack.back().start = at;
      stack.back().quote = c == '\'';
      continue;
    }
    if (c == ')') failAt(source, at, "extra right paren on input");
    if (c == '.') failAt(source, at, "misplaced dot on input");
    if (c == '"') {
      item = readString(source, at);
    } else {
      std::string token(1, static_cast<char>(c));
      while (!isDelimiter(source.peek())) token += static_cast<char>(source.get());
      item = atomFromToken(token);
    }
    if (deliver(stack, item)) return true;
  }
}

}  // namespace lisp
