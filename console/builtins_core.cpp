// The language's own functions: arithmetic and comparison, lists,
// predicates and strings. Each family ends with its table.
#include <cmath>
#include <cstdlib>

#include "builtins.h"
#include "eval.h"
#include "printer.h"
#include "text.h"

namespace lisp {
namespace {

// ---- Numbers: integers stay integers (32 bits, wrapping) until a real joins ----

std::int32_t wrap(long long value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

bool anyReal(Args& a) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    a.number(i);
    if (is(a[i], Type::Real)) return true;
  }
  return false;
}

Value arithmetic(Args& a, char op) {
  if (a.size() == 0) return makeInt(0);
  bool real = anyReal(a);
  if (real) {
    double acc = a.number(0);
    if (a.size() == 1 && op == '-') return makeReal(-acc);
    for (std::size_t i = 1; i < a.size(); ++i) {
      double x = a.number(i);
      if (op == '/' && x == 0) throw LispError("divide by zero");
      acc = op == '+' ? acc + x : op == '-' ? acc - x : op == '*' ? acc * x : acc / x;
    }
    return makeReal(acc);
  }
  long long acc = a.integer(0);
  if (a.size() == 1 && op == '-') return makeInt(wrap(-acc));
  for (std::size_t i = 1; i < a.size(); ++i) {
    long long x = a.integer(i);
    if (op == '/' && x == 0) throw LispError("divide by zero");
    acc = wrap(op == '+' ? acc + x : op == '-' ? acc - x : op == '*' ? acc * x : acc / x);
  }
  return makeInt(wrap(acc));
}

Value add(Args& a) { return arithmetic(a, '+'); }
Value subtract(Args& a) { return arithmetic(a, '-'); }
Value multiply(Args& a) { return arithmetic(a, '*'); }
Value divide(Args& a) { return arithmetic(a, '/'); }

Value increment(Args& a) {
  if (is(a[0], Type::Int)) return makeInt(wrap(static_cast<long long>(a.integer(0)) + 1));
  return makeReal(a.number(0) + 1);
}

Value decrement(Args& a) {
  if (is(a[0], Type::Int)) return makeInt(wrap(static_cast<long long>(a.integer(0)) - 1));
  return makeReal(a.number(0) - 1);
}

Value absolute(Args& a) {
  if (is(a[0], Type::Int)) return makeInt(wrap(std::llabs(a.integer(0))));
  return makeReal(std::fabs(a.number(0)));
}

Value remainder(Args& a) {
  if (anyReal(a)) {
    double acc = a.number(0);
    for (std::size_t i = 1; i < a.size(); ++i) {
      if (a.number(i) == 0) throw LispError("divide by zero");
      acc = std::fmod(acc, a.number(i));
    }
    return makeReal(acc);
  }
  std::int32_t acc = a.integer(0);
  for (std::size_t i = 1; i < a.size(); ++i) {
    if (a.integer(i) == 0) throw LispError("divide by zero");
    acc = wrap(static_cast<long long>(acc) % a.integer(i));
  }
  return makeInt(acc);
}

Value extreme(Args& a, bool wantMax) {
  if (a.size() == 0) return makeInt(0);
  bool real = anyReal(a);
  double best = a.number(0);
  for (std::size_t i = 1; i < a.size(); ++i) best = wantMax ? std::fmax(best, a.number(i)) : std::fmin(best, a.number(i));
  return real ? makeReal(best) : makeInt(static_cast<std::int32_t>(best));
}
Value maximum(Args& a) { return extreme(a, true); }
Value minimum(Args& a) { return extreme(a, false); }

Value zerop(Args& a) { return boolean(a.number(0) == 0); }
Value minusp(Args& a) { return boolean(a.number(0) < 0); }

// Comparison of numbers or of strings, each argument against the next.
int compare(Args& a, std::size_t i, std::size_t j) {
  if (is(a[i], Type::Str) && is(a[j], Type::Str)) {
    const std::string& x = as<String>(a[i]).text;
    const std::string& y = as<String>(a[j]).text;
    return x < y ? -1 : x == y ? 0 : 1;
  }
  if (is(a[i], Type::Str) || is(a[j], Type::Str)) badArgument("stringp", is(a[i], Type::Str) ? a[j] : a[i]);
  double x = a.number(i), y = a.number(j);
  return x < y ? -1 : x == y ? 0 : 1;
}

template <class Test>
Value chain(Args& a, Test test) {
  if (a.size() == 1) compare(a, 0, 0);
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    if (!test(compare(a, i, i + 1))) return nullptr;
  return t();
}

Value numEqual(Args& a) { return chain(a, [](int c) { return c == 0; }); }
Value numNotEqual(Args& a) { return chain(a, [](int c) { return c != 0; }); }
Value less(Args& a) { return chain(a, [](int c) { return c < 0; }); }
Value greater(Args& a) { return chain(a, [](int c) { return c > 0; }); }
Value lessEqual(Args& a) { return chain(a, [](int c) { return c <= 0; }); }
Value greaterEqual(Args& a) { return chain(a, [](int c) { return c >= 0; }); }

const BuiltinReg kNumbers[] = {
    {"+", add, 0, -1},        {"-", subtract, 0, -1}, {"*", multiply, 0, -1},   {"/", divide, 0, -1},
    {"1+", increment, 1, 1},  {"1-", decrement, 1, 1}, {"abs", absolute, 1, 1},  {"rem", remainder, 1, -1},
    {"max", maximum, 0, -1},  {"min", minimum, 0, -1}, {"zerop", zerop, 1, 1},   {"minusp", minusp, 1, 1},
    {"=", numEqual, 1, -1},   {"/=", numNotEqual, 1, -1}, {"<", less, 1, -1},    {">", greater, 1, -1},
    {"<=", lessEqual, 1, -1}, {">=", greaterEqual, 1, -1}, {nullptr, nullptr, 0, 0},
};

// ---- Lists ----

Value consOf(const Value& v) {
  if (!v) return nullptr;
  if (!is(v, Type::List)) badArgument("consp", v);
  return v;
}
Value carOf(const Value& v) { return car(consOf(v)); }
Value cdrOf(const Value& v) { return cdr(consOf(v)); }

Value list(Args& a) { return makeList(a.all()); }
Value consFn(Args& a) { return cons(a[0], a[1]); }
Value carFn(Args& a) { return carOf(a[0]); }
Value cdrFn(Args& a) { return cdrOf(a[0]); }
Value caarFn(Args& a) { return carOf(carOf(a[0])); }
Value cadrFn(Args& a) { return carOf(cdrOf(a[0])); }
Value cdarFn(Args& a) { return cdrOf(carOf(a[0])); }
Value cddrFn(Args& a) { return cdrOf(cdrOf(a[0])); }
Value caddrFn(Args& a) { return carOf(cdrOf(cdrOf(a[0]))); }

Value nth(Args& a) {
  std::int32_t index = a.integer(0);
  Value rest = a.list(1);
  for (std::int32_t i = 0; i < index && rest; ++i) rest = cdrOf(rest);
  return index < 0 ? nullptr : carOf(rest);
}

Value length(Args& a) { return makeInt(static_cast<std::int32_t>(listItems(a.list(0)).size())); }

Value reverse(Args& a) {
  Value result;
  for (const Value& item : listItems(a.list(0))) result = cons(item, result);
  return result;
}

Value last(Args& a) {
  std::vector<Value> items = listItems(a.list(0));
  return items.empty() ? nullptr : items.back();
}

Value append(Args& a) {
  std::vector<Value> items;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (const Value& item : listItems(a.list(i))) items.push_back(item);
  return makeList(items);
}

Value member(Args& a) {
  for (Value rest = a.list(1); is(rest, Type::List); rest = as<Cons>(rest).cdr)
    if (equalValues(a[0], as<Cons>(rest).car)) return rest;
  return nullptr;
}

Value assoc(Args& a) {
  for (const Value& item : listItems(a.list(1)))
    if (is(item, Type::List) && equalValues(a[0], as<Cons>(item).car)) return item;
  return nullptr;
}

Value mapcar(Args& a) {
  Value function = functionDesignator(a[0]);
  std::vector<std::vector<Value>> lists;
  std::size_t shortest = static_cast<std::size_t>(-1);
  for (std::size_t i = 1; i < a.size(); ++i) {
    lists.push_back(listItems(a.list(i)));
    shortest = std::min(shortest, lists.back().size());
  }
  std::vector<Value> results;
  for (std::size_t k = 0; k < shortest; ++k) {
    std::vector<Value> args;
    for (const auto& l : lists) args.push_back(l[k]);
    results.push_back(applyFunction(function, args));
  }
  return makeList(results);
}

Value applyFn(Args& a) {
  Value function = functionDesignator(a[0]);
  std::vector<Value> args = listItems(a.list(1));
  return applyFunction(function, args);
}

Value evalFn(Args& a) { return eval(a[0]); }

const BuiltinReg kLists[] = {
    {"list", list, 0, -1},     {"cons", consFn, 2, 2},     {"car", carFn, 1, 1},       {"cdr", cdrFn, 1, 1},
    {"caar", caarFn, 1, 1},    {"cadr", cadrFn, 1, 1},     {"cdar", cdarFn, 1, 1},     {"cddr", cddrFn, 1, 1},
    {"caddr", caddrFn, 1, 1},  {"nth", nth, 2, 2},         {"length", length, 1, 1},   {"reverse", reverse, 1, 1},
    {"last", last, 1, 1},      {"append", append, 0, -1},  {"member", member, 2, 2},   {"assoc", assoc, 2, 2},
    {"mapcar", mapcar, 2, -1}, {"apply", applyFn, 2, 2},   {"eval", evalFn, 1, 1},     {nullptr, nullptr, 0, 0},
};

// ---- Predicates ----

Value notFn(Args& a) { return boolean(!a[0]); }
Value eqFn(Args& a) { return boolean(eqValues(a[0], a[1])); }
Value equalFn(Args& a) { return boolean(equalValues(a[0], a[1], a.has(2) ? a.number(2) : 0)); }
Value listp(Args& a) { return boolean(isListOrNil(a[0])); }
Value atom(Args& a) { return boolean(!is(a[0], Type::List)); }
Value numberp(Args& a) { return boolean(isNumber(a[0])); }

Value type(Args& a) {
  static const char* const kNames[] = {"INT",     "REAL",    "STR",  "SYM",   "LIST",
                                       "ENAME",   "PICKSET", "SUBR", "USUBR", "EXRXSUBR"};
  return a[0] ? intern(kNames[static_cast<int>(a[0]->type)]) : nullptr;
}

const BuiltinReg kPredicates[] = {
    {"not", notFn, 1, 1},     {"null", notFn, 1, 1}, {"eq", eqFn, 2, 2},         {"equal", equalFn, 2, 3},
    {"listp", listp, 1, 1},   {"atom", atom, 1, 1},  {"numberp", numberp, 1, 1}, {"type", type, 1, 1},
    {nullptr, nullptr, 0, 0},
};

// ---- Strings (counted in characters, not bytes) ----

Value strcat(Args& a) {
  std::string text;
  for (std::size_t i = 0; i < a.size(); ++i) text += a.string(i);
  return makeString(text);
}

Value strlen(Args& a) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += toCodePoints(a.string(i)).size();
  return makeInt(static_cast<std::int32_t>(count));
}

Value substr(Args& a) {
  std::u32string text = toCodePoints(a.string(0));
  std::int32_t start = a.integer(1);
  if (start < 1) throw LispError("bad argument value: positive " + printed(a[1]));
  if (a.has(2) && a.integer(2) < 0) throw LispError("bad argument value: non-negative " + printed(a[2]));
  std::size_t from = static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return makeString("");
  std::size_t count = a.has(2) ? static_cast<std::size_t>(a.integer(2)) : std::u32string::npos;
  return makeString(fromCodePoints(text.substr(from, count)));
}

Value strcase(Args& a) {
  bool lower = a.has(1) && a[1];
  return makeString(lower ? lowerAscii(a.string(0)) : upperAscii(a.string(0)));
}

Value itoa(Args& a) { return makeString(std::to_string(a.integer(0))); }

Value atoi(Args& a) {
  long long value = std::strtoll(a.string(0).c_str(), nullptr, 10);
  return makeInt(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(value));
}

const BuiltinReg kStrings[] = {
    {"strcat", strcat, 0, -1}, {"strlen", strlen, 0, -1}, {"substr", substr, 2, 3}, {"strcase", strcase, 1, 2},
    {"itoa", itoa, 1, 1},      {"atoi", atoi, 1, 1},      {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerCoreBuiltins() {
  registerSpecialForms();
  registerBuiltins(kNumbers);
  registerBuiltins(kLists);
  registerBuiltins(kPredicates);
  registerBuiltins(kStrings);
}

}  // namespace lisp
