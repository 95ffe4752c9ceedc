#include "printer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <utility>

#include "eval.h"

namespace lisp {
namespace {

// Entity names and selection sets are numbered in order of first printing,
// so a transcript is the same on every run and every platform. Entities
// are as many as the drawing holds; sets come and go, so the numbers of
// sets that no longer live are dropped whenever the table has doubled.
struct Numbering {
  std::map<std::pair<std::int64_t, std::int64_t>, int> numbers;
  int next = 1;
  std::size_t sizeAfterSweep = 0;
};

bool (*g_isLiveSet)(const std::int64_t words[2]) = nullptr;

// An entity name shows as the host shows one, an address-like hex number,
// so that it is not mistaken for a handle ("1" is a handle; an entity name
// is not); it is still the number of first printing, 16 bytes apart.
std::string entityNameText(int number) {
  char text[24];
  std::snprintf(text, sizeof text, "%llx", 0x7ff700000000ULL + 0x10ULL * static_cast<unsigned long long>(number));
  return text;
}


void sweepDeadSets(Numbering& sets) {
  const std::size_t kLeast = 64;
  if (g_isLiveSet == nullptr || sets.numbers.size() < std::max(kLeast, 2 * sets.sizeAfterSweep)) return;
  for (auto it = sets.numbers.begin(); it != sets.numbers.end();) {
    const std::int64_t words[2] = {it->first.first, it->first.second};
    it = g_isLiveSet(words) ? std::next(it) : sets.numbers.erase(it);
  }
  sets.sizeAfterSweep = sets.numbers.size();
}

int displayNumber(const HostName& name) {
  static Numbering numberings[2];
  Numbering& table = numberings[name.type == Type::Ename ? 0 : 1];
  auto key = std::make_pair(name.words[0], name.words[1]);
  auto found = table.numbers.find(key);
  if (found != table.numbers.end()) return found->second;
  if (name.type == Type::Pickset) sweepDeadSets(table);
  table.numbers.emplace(key, table.next);
  return table.next++;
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
  switch (v.type()) {
    case Type::Int: out += std::to_string(v.integer()); return;
    case Type::Real: out += formatReal(as<Real>(v).value); return;
    case Type::Str: out += quote ? quoted(as<String>(v).text) : as<String>(v).text; return;
    case Type::Sym: out += as<Symbol>(v).name; return;
    case Type::Ename: out += "<Entity name: " + entityNameText(displayNumber(as<HostName>(v))) + ">"; return;
    case Type::Pickset: out += "<Selection set: " + std::to_string(displayNumber(as<HostName>(v))) + ">"; return;
    case Type::Subr: out += "#<SUBR @" + as<Function>(v).name + ">"; return;
    case Type::Usubr: out += "#<USUBR @" + as<Function>(v).name + ">"; return;
    case Type::Exrxsubr: out += "#<EXRXSUBR @" + as<Function>(v).name + ">"; return;
    case Type::File: out += "#<FILE @" + std::to_string(as<File>(v).number) + ">"; return;
    case Type::CatchAllError: out += "#<%catch-all-apply-error%>"; return;
    case Type::VlaObject:
    case Type::Variant:
    case Type::Safearray: out += as<Automation>(v).printedForm(); return;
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

void setSelectionSetLiveness(bool (*isLive)(const std::int64_t words[2])) { g_isLiveSet = isLive; }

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
