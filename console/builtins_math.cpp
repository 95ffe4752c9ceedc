// Numbers: arithmetic and comparison, the math library, bit operations,
// geometry of points, and numbers as text.
//
//   (+ ...) (- ...) (* ...) (/ ...) (1+ n) (1- n) (abs n) (rem ...) (max ...) (min ...)
//   (= ...) (/= ...) (< ...) (> ...) (<= ...) (>= ...) (zerop n) (minusp n) (numberp x)
//   (sqrt n) (expt b p) (exp n) (log n) (sin a) (cos a) (atan y [x]) (fix n) (float n)
//   (gcd i j) (logand ...) (logior ...) (lsh i bits) (~ i) (boole op i ...)
//   (distance p q) (angle p q) (polar p angle dist) (inters p1 p2 p3 p4 [onseg])
//   (rtos n [mode [prec]]) (angtos a [mode [prec]]) (distof s [mode]) (atof s) (atoi s) (itoa i)
//   (cvunit value from to) PI
#include <cmath>
#include <cstdlib>

#include "builtins.h"
#include "eval.h"
#include "printer.h"
#include "units.h"

namespace lisp {
namespace {

// ---- Arithmetic: integers stay integers (32 bits, wrapping) until a real joins ----

std::int32_t wrap(long long value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

bool anyReal(Args& a) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].isInteger()) continue;
    a.number(i);
    return true;
  }
  return false;
}

Value arithmetic(Args& a, char op) {
  if (a.size() == 2 && a[0].isInteger() && a[1].isInteger() && op != '/') {  // the common case, at once
    long long x = a[0].integer(), y = a[1].integer();
    return makeInt(wrap(op == '+' ? x + y : op == '-' ? x - y : x * y));
  }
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
  for (std::size_t i = 1; i < a.size(); ++i)
    best = wantMax ? std::fmax(best, a.number(i)) : std::fmin(best, a.number(i));
  return real ? makeReal(best) : makeInt(static_cast<std::int32_t>(best));
}
Value maximum(Args& a) { return extreme(a, true); }
Value minimum(Args& a) { return extreme(a, false); }

// ---- Comparison ----

// = and /=: numbers by value, strings by content, anything else by
// identity (symbols, entity names, selection sets, nil).
bool same(const Value& x, const Value& y) {
  if (isNumber(x) && isNumber(y)) return numberValue(x) == numberValue(y);
  if (is(x, Type::Str) && is(y, Type::Str)) return as<String>(x).text == as<String>(y).text;
  return eqValues(x, y);
}

Value numEqual(Args& a) {
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    if (!same(a[i], a[i + 1])) return nullptr;
  return t();
}

// AutoLISP's /= compares each argument with the next only.
Value numNotEqual(Args& a) {
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    if (same(a[i], a[i + 1])) return nullptr;
  return t();
}

// Ordering of numbers or of strings, each argument against the next.
int order(Args& a, std::size_t i, std::size_t j) {
  if (a[i].isInteger() && a[j].isInteger()) {
    std::int32_t x = a[i].integer(), y = a[j].integer();
    return x < y ? -1 : x == y ? 0 : 1;
  }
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
  if (a.size() == 2) return boolean(test(order(a, 0, 1)));
  if (a.size() == 1) order(a, 0, 0);
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    if (!test(order(a, i, i + 1))) return nullptr;
  return t();
}

Value less(Args& a) {
  return chain(a, [](int c) { return c < 0; });
}
Value greater(Args& a) {
  return chain(a, [](int c) { return c > 0; });
}
Value lessEqual(Args& a) {
  return chain(a, [](int c) { return c <= 0; });
}
Value greaterEqual(Args& a) {
  return chain(a, [](int c) { return c >= 0; });
}
Value zerop(Args& a) { return boolean(a.number(0) == 0); }
Value minusp(Args& a) { return boolean(a.number(0) < 0); }
Value numberp(Args& a) { return boolean(isNumber(a[0])); }

// ---- The math library ----

[[noreturn]] void undefinedFor(const Value& argument) {
  throw LispError("function undefined for argument: " + printed(argument));
}

Value squareRoot(Args& a) {
  if (a.number(0) < 0) undefinedFor(a[0]);
  return makeReal(std::sqrt(a.number(0)));
}

// Integers to an integer power stay integers (a negative power gives 0
// but for 1 and -1), as AutoLISP computes them.
Value power(Args& a) {
  if (is(a[0], Type::Int) && is(a[1], Type::Int)) {
    long long base = a.integer(0), exponent = a.integer(1), result = 1;
    if (exponent < 0) return makeInt(base == 1 ? 1 : base == -1 ? (exponent % 2 ? -1 : 1) : 0);
    for (; exponent > 0; exponent >>= 1, base = wrap(base * base))  // by squaring, wrapping as it goes
      if (exponent & 1) result = wrap(result * base);
    return makeInt(wrap(result));
  }
  return makeReal(std::pow(a.number(0), a.number(1)));
}

Value exponential(Args& a) { return makeReal(std::exp(a.number(0))); }

Value logarithm(Args& a) {
  if (a.number(0) <= 0) undefinedFor(a[0]);
  return makeReal(std::log(a.number(0)));
}

Value sine(Args& a) { return makeReal(std::sin(a.number(0))); }
Value cosine(Args& a) { return makeReal(std::cos(a.number(0))); }
Value arcTangent(Args& a) { return makeReal(a.has(1) ? std::atan2(a.number(0), a.number(1)) : std::atan(a.number(0))); }

// Beyond the range of an integer, fix answers the truncated real.
Value fix(Args& a) {
  double truncated = std::trunc(a.number(0));
  if (is(a[0], Type::Int)) return a[0];
  if (!(truncated >= INT32_MIN && truncated <= INT32_MAX)) return makeReal(truncated);
  return makeInt(static_cast<std::int32_t>(truncated));
}

Value toFloat(Args& a) { return makeReal(a.number(0)); }

Value gcd(Args& a) {
  long long x = a.integer(0), y = a.integer(1);
  if (x <= 0) throw LispError("bad argument value: positive " + printed(a[0]));
  if (y <= 0) throw LispError("bad argument value: positive " + printed(a[1]));
  while (y != 0) {
    long long r = x % y;
    x = y;
    y = r;
  }
  return makeInt(static_cast<std::int32_t>(x));
}

Value bitwise(Args& a, std::int32_t start, std::int32_t (*op)(std::int32_t, std::int32_t)) {
  std::int32_t acc = start;
  for (std::size_t i = 0; i < a.size(); ++i) acc = op(acc, a.integer(i));
  return makeInt(a.size() == 0 ? 0 : acc);
}
Value logand(Args& a) {
  return bitwise(a, -1, [](std::int32_t x, std::int32_t y) { return x & y; });
}
Value logior(Args& a) {
  return bitwise(a, 0, [](std::int32_t x, std::int32_t y) { return x | y; });
}

// A negative count shifts right, bringing in zeros.
Value shift(Args& a) {
  if (a.size() == 0) return makeInt(0);
  std::uint32_t value = static_cast<std::uint32_t>(a.integer(0));
  std::int32_t bits = a.has(1) ? a.integer(1) : 0;
  if (bits >= 32 || bits <= -32) return makeInt(0);
  value = bits >= 0 ? value << bits : value >> -bits;
  return makeInt(static_cast<std::int32_t>(value));
}

Value bitNot(Args& a) { return makeInt(~a.integer(0)); }

// boole's operator is a truth table: 1 for bits 1,1; 2 for 1,0; 4 for 0,1;
// 8 for 0,0 (so 1 is AND, 6 XOR, 7 OR, 8 NOR).
Value boole(Args& a) {
  std::int32_t table = a.integer(0);
  std::uint32_t acc = static_cast<std::uint32_t>(a.integer(1));
  for (std::size_t i = 2; i < a.size(); ++i) {
    std::uint32_t next = static_cast<std::uint32_t>(a.integer(i)), result = 0;
    if (table & 1) result |= acc & next;
    if (table & 2) result |= acc & ~next;
    if (table & 4) result |= ~acc & next;
    if (table & 8) result |= ~acc & ~next;
    acc = result;
  }
  return makeInt(static_cast<std::int32_t>(acc));
}

// ---- Points: lists of two or three numbers ----

struct Point {
  double x, y, z;
  bool is3d;
};

Point point(Args& a, std::size_t i) {
  std::vector<Value> items = isListOrNil(a[i]) ? listItems(a[i]) : std::vector<Value>();
  bool ok = (items.size() == 2 || items.size() == 3);
  for (const Value& item : items) ok = ok && isNumber(item);
  if (!ok) throw LispError("bad argument type: 2D/3D point: " + printed(a[i]));
  return {numberValue(items[0]), numberValue(items[1]), items.size() == 3 ? numberValue(items[2]) : 0.0,
          items.size() == 3};
}

Value makePoint(double x, double y, double z, bool is3d) {
  return is3d ? makeList({makeReal(x), makeReal(y), makeReal(z)}) : makeList({makeReal(x), makeReal(y)});
}

// A 2D point makes the measure a 2D one.
Value distance(Args& a) {
  Point p = point(a, 0), q = point(a, 1);
  double dz = p.is3d && q.is3d ? q.z - p.z : 0;
  return makeReal(std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y) + dz * dz));
}

Value angle(Args& a) {
  Point p = point(a, 0), q = point(a, 1);
  double radians = std::atan2(q.y - p.y, q.x - p.x);
  if (radians < 0) radians += 2 * kPi;
  return makeReal(radians);
}

Value polar(Args& a) {
  Point p = point(a, 0);
  double direction = a.number(1), length = a.number(2);
  return makePoint(p.x + length * std::cos(direction), p.y + length * std::sin(direction), p.z, p.is3d);
}

// The lines through p1 p2 and p3 p4 in the XY plane (in space when all
// four are 3D and the lines meet); nil when parallel, or, with onseg not
// nil (the default), when the crossing lies off either segment.
Value inters(Args& a) {
  Point p1 = point(a, 0), p2 = point(a, 1), p3 = point(a, 2), p4 = point(a, 3);
  bool onSegments = !a.has(4) || a[4];
  double d1x = p2.x - p1.x, d1y = p2.y - p1.y, d2x = p4.x - p3.x, d2y = p4.y - p3.y;
  double denominator = d1x * d2y - d1y * d2x;
  if (std::fabs(denominator) < 1e-12) return nullptr;
  double s = ((p3.x - p1.x) * d2y - (p3.y - p1.y) * d2x) / denominator;
  double u = ((p3.x - p1.x) * d1y - (p3.y - p1.y) * d1x) / denominator;
  const double kTolerance = 1e-10;
  if (onSegments && (s < -kTolerance || s > 1 + kTolerance || u < -kTolerance || u > 1 + kTolerance)) return nullptr;
  bool is3d = p1.is3d && p2.is3d && p3.is3d && p4.is3d;
  double z = p1.z + s * (p2.z - p1.z);
  if (is3d && std::fabs(z - (p3.z + u * (p4.z - p3.z))) > 1e-8) return nullptr;  // skew lines
  return makePoint(p1.x + s * d1x, p1.y + s * d1y, z, is3d);
}

// ---- Numbers as text ----

Value rtos(Args& a) {
  int mode = a.has(1) && a[1] ? a.integer(1) : -1;
  int precision = a.has(2) && a[2] ? a.integer(2) : -1;
  if (mode != -1 && (mode < 1 || mode > 5)) throw LispError("bad argument value: " + printed(a[1]));
  return makeString(formatDistance(a.number(0), mode, precision));
}

Value angtos(Args& a) {
  int mode = a.has(1) && a[1] ? a.integer(1) : -1;
  int precision = a.has(2) && a[2] ? a.integer(2) : -1;
  if (mode != -1 && (mode < 0 || mode > 4)) throw LispError("bad argument value: " + printed(a[1]));
  return makeString(formatAngle(a.number(0), mode, precision));
}

Value distof(Args& a) {
  double value = 0;
  int mode = a.has(1) && a[1] ? a.integer(1) : -1;
  return parseDistance(a.string(0), mode, value) ? makeReal(value) : nullptr;
}

// A number, or each number of a list (a point), in the other unit.
Value cvunit(Args& a) {
  const std::string& from = a.string(1);
  const std::string& to = a.string(2);
  double converted = 0;
  if (isNumber(a[0])) return convertUnits(numberValue(a[0]), from, to, converted) ? makeReal(converted) : nullptr;
  if (!is(a[0], Type::List)) badArgument("numberp", a[0]);
  ListBuilder list;
  for (const Value& item : listItems(a[0])) {
    if (!isNumber(item)) badArgument("numberp", item);
    if (!convertUnits(numberValue(item), from, to, converted)) return nullptr;
    list.add(makeReal(converted));
  }
  return list.take();
}

Value atof(Args& a) { return makeReal(std::strtod(a.string(0).c_str(), nullptr)); }

Value atoi(Args& a) {
  long long value = std::strtoll(a.string(0).c_str(), nullptr, 10);
  return makeInt(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(value));
}

Value itoa(Args& a) { return makeString(std::to_string(a.integer(0))); }

const BuiltinReg kMath[] = {
    {"+", add, 0, -1},        {"-", subtract, 0, -1},     {"*", multiply, 0, -1},       {"/", divide, 0, -1},
    {"1+", increment, 1, 1},  {"1-", decrement, 1, 1},    {"abs", absolute, 1, 1},      {"rem", remainder, 1, -1},
    {"max", maximum, 0, -1},  {"min", minimum, 0, -1},    {"=", numEqual, 1, -1},       {"/=", numNotEqual, 1, -1},
    {"<", less, 1, -1},       {">", greater, 1, -1},      {"<=", lessEqual, 1, -1},     {">=", greaterEqual, 1, -1},
    {"zerop", zerop, 1, 1},   {"minusp", minusp, 1, 1},   {"numberp", numberp, 1, 1},   {"sqrt", squareRoot, 1, 1},
    {"expt", power, 2, 2},    {"exp", exponential, 1, 1}, {"log", logarithm, 1, 1},     {"sin", sine, 1, 1},
    {"cos", cosine, 1, 1},    {"atan", arcTangent, 1, 2}, {"fix", fix, 1, 1},           {"float", toFloat, 1, 1},
    {"gcd", gcd, 2, 2},       {"logand", logand, 0, -1},  {"logior", logior, 0, -1},    {"lsh", shift, 0, 2},
    {"~", bitNot, 1, 1},      {"boole", boole, 2, -1},    {"distance", distance, 2, 2}, {"angle", angle, 2, 2},
    {"polar", polar, 3, 3},   {"inters", inters, 4, 5},   {"rtos", rtos, 1, 3},         {"angtos", angtos, 1, 3},
    {"cvunit", cvunit, 3, 3}, {"distof", distof, 1, 2},   {"atof", atof, 1, 1},         {"atoi", atoi, 1, 1},
    {"itoa", itoa, 1, 1},     {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerMathBuiltins() {
  registerBuiltins(kMath);
  as<Symbol>(intern("PI")).value = makeReal(kPi);
}

}  // namespace lisp
