// Strings: counted in characters (code points of valid UTF-8, single bytes
// of anything else, which pass through unchanged), positions from 1 for
// substr and from 0 for the vl-string functions.
//
//   (strcat ...) (strlen ...) (substr s start [n]) (strcase s [lower]) (wcmatch s pattern)
//   (ascii s) (chr code) (read [s]) (vl-prin1-to-string x) (vl-princ-to-string x)
//   (vl-string->list s) (vl-list->string codes) (vl-string-elt s i)
//   (vl-string-search pattern s [start]) (vl-string-subst new pattern s [start])
//   (vl-string-position code s [start [from-end]]) (vl-string-translate from to s)
//   (vl-string-trim chars s) (vl-string-left-trim chars s) (vl-string-right-trim chars s)
//   (acad_strlsort strings)
#include <algorithm>

#include "../common/wildcard.h"
#include "builtins.h"
#include "eval.h"
#include "printer.h"
#include "reader.h"
#include "text.h"

namespace lisp {
namespace {

const String& stringArg(Args& a, std::size_t i) {
  a.string(i);
  return as<String>(a[i]);
}

std::u32string units(Args& a, std::size_t i) { return toCodePoints(a.string(i)); }

// A 0-based position argument, or `fallback` when absent or nil.
std::size_t startAt(Args& a, std::size_t i, std::size_t fallback = 0) {
  if (!a.has(i) || !a[i]) return fallback;
  std::int32_t start = a.integer(i);
  return start < 0 ? 0 : static_cast<std::size_t>(start);
}

Value position(std::size_t at) { return makeInt(static_cast<std::int32_t>(at)); }

Value strcat(Args& a) {
  std::string text;
  for (std::size_t i = 0; i < a.size(); ++i) text += a.string(i);
  return makeString(text);
}

Value strlen(Args& a) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += stringArg(a, i).length();
  return makeInt(static_cast<std::int32_t>(count));
}

Value substr(Args& a) {
  const String& text = stringArg(a, 0);
  std::int32_t start = a.integer(1);
  if (start < 1) throw LispError("bad argument value: positive " + printed(a[1]));
  if (a.has(2) && a.integer(2) < 0) throw LispError("bad argument value: non-negative " + printed(a[2]));
  std::size_t count = a.has(2) ? static_cast<std::size_t>(a.integer(2)) : static_cast<std::size_t>(-1);
  return makeString(text.substring(static_cast<std::size_t>(start - 1), count));
}

Value strcase(Args& a) {
  bool lower = a.has(1) && a[1];
  return makeString(lower ? lowerCase(a.string(0)) : upperCase(a.string(0)));
}

// Case-sensitive, as the reference has it.
Value wcmatch(Args& a) { return boolean(wildcard::matches(units(a, 0), units(a, 1))); }

Value ascii(Args& a) {
  std::u32string text = units(a, 0);
  return makeInt(text.empty() ? 0 : static_cast<std::int32_t>(text[0]));
}

Value chr(Args& a) {
  std::int32_t code = a.integer(0);
  return makeString(code <= 0 ? std::string() : fromCodePoints(std::u32string(1, static_cast<char32_t>(code))));
}

Value read(Args& a) {
  if (a.size() == 0) return nullptr;
  TextSource source(a.string(0));
  Value expression;
  readExpression(source, expression);
  return expression;
}

Value prin1ToString(Args& a) { return makeString(printed(a[0])); }
Value princToString(Args& a) { return makeString(displayed(a[0])); }

Value stringToList(Args& a) {
  std::vector<Value> codes;
  for (char32_t c : units(a, 0)) codes.push_back(makeInt(static_cast<std::int32_t>(c)));
  return makeList(codes);
}

Value listToString(Args& a) {
  std::u32string text;
  for (const Value& code : listItems(a.list(0))) {
    if (!is(code, Type::Int)) badArgument("fixnump", code);
    if (integerValue(code) > 0) text += static_cast<char32_t>(integerValue(code));
  }
  return makeString(fromCodePoints(text));
}

Value stringElement(Args& a) {
  std::u32string text = units(a, 0);
  std::int32_t at = a.integer(1);
  if (at < 0 || static_cast<std::size_t>(at) >= text.size())
    throw LispError("bad argument value: string position out of range " + printed(a[1]));
  return makeInt(static_cast<std::int32_t>(text[at]));
}

Value search(Args& a) {
  std::u32string pattern = units(a, 0), text = units(a, 1);
  std::size_t from = startAt(a, 2);
  if (from > text.size()) return nullptr;
  std::size_t found = text.find(pattern, from);
  return found == std::u32string::npos ? nullptr : position(found);
}

// Only the first occurrence is replaced.
Value substitute(Args& a) {
  std::u32string replacement = units(a, 0), pattern = units(a, 1), text = units(a, 2);
  std::size_t from = startAt(a, 3);
  std::size_t found = from > text.size() ? std::u32string::npos : text.find(pattern, from);
  if (found == std::u32string::npos) return a[2];
  text.replace(found, pattern.size(), replacement);
  return makeString(fromCodePoints(text));
}

// From the end, the search runs back from the last character to the start.
Value characterPosition(Args& a) {
  char32_t code = static_cast<char32_t>(a.integer(0));
  std::u32string text = units(a, 1);
  std::size_t from = startAt(a, 2);
  bool fromEnd = a.has(3) && a[3];
  if (fromEnd) {
    for (std::size_t i = text.size(); i-- > from;)
      if (text[i] == code) return position(i);
    return nullptr;
  }
  for (std::size_t i = from; i < text.size(); ++i)
    if (text[i] == code) return position(i);
  return nullptr;
}

// Each character of `from` becomes the character at the same place in
// `to`; one with no partner there stays as it is.
Value translate(Args& a) {
  std::u32string from = units(a, 0), to = units(a, 1), text = units(a, 2);
  for (char32_t& c : text) {
    std::size_t at = from.find(c);
    if (at != std::u32string::npos && at < to.size()) c = to[at];
  }
  return makeString(fromCodePoints(text));
}

Value trim(Args& a, bool left, bool right) {
  std::u32string set = units(a, 0), text = units(a, 1);
  std::size_t begin = 0, end = text.size();
  while (left && begin < end && set.find(text[begin]) != std::u32string::npos) ++begin;
  while (right && end > begin && set.find(text[end - 1]) != std::u32string::npos) --end;
  return makeString(fromCodePoints(text.substr(begin, end - begin)));
}
Value trimBoth(Args& a) { return trim(a, true, true); }
Value trimLeft(Args& a) { return trim(a, true, false); }
Value trimRight(Args& a) { return trim(a, false, true); }

// In order of character codes; nil when an element is not a string.
Value sortStrings(Args& a) {
  std::vector<Value> items = listItems(a.list(0));
  for (const Value& item : items)
    if (!is(item, Type::Str)) return nullptr;
  std::stable_sort(items.begin(), items.end(), [](const Value& x, const Value& y) {
    return toCodePoints(as<String>(x).text) < toCodePoints(as<String>(y).text);
  });
  return makeList(items);
}

const BuiltinReg kStrings[] = {
    {"strcat", strcat, 0, -1},
    {"strlen", strlen, 0, -1},
    {"substr", substr, 2, 3},
    {"strcase", strcase, 1, 2},
    {"wcmatch", wcmatch, 2, 2},
    {"ascii", ascii, 1, 1},
    {"chr", chr, 1, 1},
    {"read", read, 0, 1},
    {"vl-prin1-to-string", prin1ToString, 1, 1},
    {"vl-princ-to-string", princToString, 1, 1},
    {"vl-string->list", stringToList, 1, 1},
    {"vl-list->string", listToString, 1, 1},
    {"vl-string-elt", stringElement, 2, 2},
    {"vl-string-search", search, 2, 3},
    {"vl-string-subst", substitute, 3, 4},
    {"vl-string-position", characterPosition, 2, 4},
    {"vl-string-translate", translate, 3, 3},
    {"vl-string-trim", trimBoth, 2, 2},
    {"vl-string-left-trim", trimLeft, 2, 2},
    {"vl-string-right-trim", trimRight, 2, 2},
    {"acad_strlsort", sortStrings, 1, 1},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerStringBuiltins() { registerBuiltins(kStrings); }

}  // namespace lisp
