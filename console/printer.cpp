#include "printer.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "eval.h"

namespace lisp {
namespace {

// Entity names and selection sets are numbered in order of first printing,
// so a transcript is the same on every run and every platform.
int displayNumber(const HostName& name) {
  static std::map<std::pair<std::int64_t, std::int64_t>, int> numbers[2];
  auto& table = numbers[name.type == Type::Ename ? 0 : 1];
  auto inserted = table.emplace(std::make_pair(name.words[0], name.words[1]), static_cast<int>(table.size()) + 1);
  return inserted.first->second;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\x1b': out += "\\e"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char octal[8];
          std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
          out += octal;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// Six significant digits, as AutoLISP prints reals, with the exponent
// spelled alike on every C runtime (msvcrt writes three digits).
std::string formatReal(double value) {
  if (std::isnan(value)) return "1.#QNAN";
  if (std::isinf(value)) return value > 0 ? "1.#INF" : "-1.#INF";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  std::string text = buffer;
  std::string exponent;
  std::size_t e = text.find('e');
  if (e != std::string::npos) {
    std::string digits = text.substr(e + 2);
    while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
    exponent = text.substr(e, 2) + digits;
    text.erase(e);
  }
  if (text.find('.') == std::string::npos) text += ".0";
  return text + exponent;
}

void write(std::string& out, const Value& v, bool quote) {
  if (!v) {
    out += "nil";
    return;
  }
  switch (v->type) {
    case Type::Int: out += std::to_string(as<Integer>(v).value); return;
    case Type::Real: out += formatReal(as<Real>(v).value); return;
    case Type::Str: out += quote ? quoted(as<String>(v).text) : as<String>(v).text; return;
    case Type::Sym: out += as<Symbol>(v).name; return;
    case Type::Ename: out += "<Entity name: " + std::to_string(displayNumber(as<HostName>(v))) + ">"; return;
    case Type::Pickset: out += "<Selection set: " + std::to_string(displayNumber(as<HostName>(v))) + ">"; return;
    case Type::Subr: out += "#<SUBR @" + as<Function>(v).name + ">"; return;
    case Type::Usubr: out += "#<USUBR @" + as<Function>(v).name + ">"; return;
    case Type::Exrxsubr: out += "#<EXRXSUBR @" + as<Function>(v).name + ">"; return;
    case Type::List: break;
  }
  out += '(';
  Value rest = v;
  bool first = true;
  while (is(rest, Type::List)) {
    if (!first) out += ' ';
    DepthGuard guard;  // a list nested deep enough ends in an error
    write(out, as<Cons>(rest).car, quote);
    first = false;
    rest = as<Cons>(rest).cdr;
  }
  if (rest) {
    out += " . ";
    write(out, rest, quote);
  }
  out += ')';
}

}  // namespace

std::string printed(const Value& value) {
  std::string out;
  write(out, value, true);
  return out;
}

std::string displayed(const Value& value) {
  std::string out;
  write(out, value, false);
  return out;
}

}  // namespace lisp
