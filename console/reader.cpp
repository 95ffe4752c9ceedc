#include "reader.h"

#include <cerrno>
#include <cstdlib>

#include "console_io.h"
#include "text.h"

namespace lisp {

int LineSource::peek() {
  while (m_pos >= m_line.size()) {
    if (m_ended) return -1;
    if (!m_prompt.empty() && m_input.isTerminal()) out().write(m_prompt);
    m_prompt.clear();
    if (!m_input.readLine(m_line)) {
      m_ended = true;
      m_line.clear();
      return -1;
    }
    m_line += '\n';
    m_pos = 0;
  }
  return static_cast<unsigned char>(m_line[m_pos]);
}

namespace {

bool isDelimiter(int c) {
  return c < 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '(' || c == ')' ||
         c == '\'' || c == '"' || c == ';';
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

Value readString(Source& source) {
  std::string text;
  for (;;) {
    int c = source.get();
    if (c < 0) throw LispError("malformed string on input");
    if (c == '"') return makeString(text);
    if (c != '\\') {
      text += static_cast<char>(c);
      continue;
    }
    c = source.get();
    switch (c) {
      case -1: throw LispError("malformed string on input");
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

bool readItem(Source& source, Value& item);

// Nesting deeper than any script needs is refused before it can exhaust
// the stack.
const int kMaxNesting = 1000;
int g_nesting = 0;

struct NestingGuard {
  NestingGuard() {
    if (++g_nesting > kMaxNesting) {
      --g_nesting;
      throw LispError("malformed list on input");
    }
  }
  ~NestingGuard() { --g_nesting; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

Value readListTail(Source& source) {
  NestingGuard nesting;
  std::vector<Value> items;
  Value tail;
  for (;;) {
    skipBlank(source);
    int c = source.peek();
    if (c < 0) throw LispError("malformed list on input");
    if (c == ')') {
      source.get();
      break;
    }
    if (c == '.') {
      source.get();
      // AutoLISP reads no token that begins with a dot: ".5" is refused too.
      if (items.empty() || !isDelimiter(source.peek())) throw LispError("misplaced dot on input");
      skipBlank(source);
      if (source.peek() == ')' || !readItem(source, tail)) throw LispError("misplaced dot on input");
      skipBlank(source);
      if (source.peek() < 0) throw LispError("malformed list on input");
      if (source.get() != ')') throw LispError("misplaced dot on input");
      break;
    }
    Value item;
    readItem(source, item);
    items.push_back(item);
  }
  Value list = tail;
  for (auto it = items.rbegin(); it != items.rend(); ++it) list = cons(*it, list);
  return list;
}

// One expression after blanks have been skipped; false at the end.
bool readItem(Source& source, Value& item) {
  int c = source.peek();
  if (c < 0) return false;
  source.get();
  if (c == '(') {
    item = readListTail(source);
    return true;
  }
  if (c == ')') throw LispError("extra right paren on input");
  if (c == '.') throw LispError("misplaced dot on input");
  if (c == '"') {
    item = readString(source);
    return true;
  }
  if (c == '\'') {
    skipBlank(source);
    Value quoted;
    if (source.peek() == ')' || !readItem(source, quoted)) throw LispError("malformed list on input");
    item = makeList({intern("QUOTE"), quoted});
    return true;
  }
  std::string token(1, static_cast<char>(c));
  while (!isDelimiter(source.peek())) token += static_cast<char>(source.get());
  item = atomFromToken(token);
  return true;
}

}  // namespace

bool readExpression(Source& source, Value& expression) {
  skipBlank(source);
  expression = nullptr;
  return readItem(source, expression);
}

}  // namespace lisp
