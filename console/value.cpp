#include "value.h"

#include <cmath>
#include <map>

#include "eval.h"
#include "printer.h"
#include "text.h"

namespace lisp {

// Cells this one alone holds are taken apart here, one at a time, so that
// neither a long list nor a deeply nested one is freed by recursion.
Cons::~Cons() {
  std::vector<Value> pending;
  auto takeIfOwned = [&pending](Value& v) {
    if (v && v.use_count() == 1 && v->type == Type::List) pending.push_back(std::move(v));
  };
  takeIfOwned(car);
  takeIfOwned(cdr);
  while (!pending.empty()) {
    Value cell = std::move(pending.back());
    pending.pop_back();
    takeIfOwned(as<Cons>(cell).car);
    takeIfOwned(as<Cons>(cell).cdr);
  }
}

Value makeInt(std::int32_t value) { return std::make_shared<Integer>(value); }
Value makeReal(double value) { return std::make_shared<Real>(value); }
Value makeString(std::string text) { return std::make_shared<String>(std::move(text)); }
Value cons(Value car, Value cdr) { return std::make_shared<Cons>(std::move(car), std::move(cdr)); }

Value makeList(const std::vector<Value>& items) {
  Value list;
  for (auto it = items.rbegin(); it != items.rend(); ++it) list = cons(*it, list);
  return list;
}

Value makeHostName(Type type, const std::int64_t words[2]) {
  return std::make_shared<HostName>(type, words[0], words[1]);
}

Value intern(const std::string& name) {
  static std::map<std::string, Value> symbols;
  std::string key = upperAscii(name);
  Value& slot = symbols[key];
  if (!slot) {
    slot = std::make_shared<Symbol>(key);
    if (key == "T") as<Symbol>(slot).value = slot;  // T evaluates to itself
  }
  return slot;
}

Value t() {
  static const Value symbol = intern("T");
  return symbol;
}

Value boolean(bool truth) { return truth ? t() : nullptr; }

double numberValue(const Value& v) {
  return is(v, Type::Int) ? as<Integer>(v).value : as<Real>(v).value;
}

std::vector<Value> listItems(const Value& list) {
  std::vector<Value> items;
  Value rest = list;
  while (is(rest, Type::List)) {
    items.push_back(as<Cons>(rest).car);
    rest = as<Cons>(rest).cdr;
  }
  if (rest) throw LispError("bad argument type: listp " + printed(list));
  return items;
}

bool isSymbolNamed(const Value& v, const char* name) { return is(v, Type::Sym) && as<Symbol>(v).name == name; }

bool eqValues(const Value& a, const Value& b) {
  if (a == b) return true;
  if (!a || !b || a->type != b->type) return false;
  switch (a->type) {
    case Type::Int: return as<Integer>(a).value == as<Integer>(b).value;
    case Type::Real: return as<Real>(a).value == as<Real>(b).value;
    case Type::Ename:
    case Type::Pickset:
      return as<HostName>(a).words[0] == as<HostName>(b).words[0] &&
             as<HostName>(a).words[1] == as<HostName>(b).words[1];
    default: return false;
  }
}

bool equalValues(const Value& a, const Value& b, double fuzz) {
  // Along the cdr by iteration, into the car by guarded recursion.
  const Value* x = &a;
  const Value* y = &b;
  for (;;) {
    if (isNumber(*x) && isNumber(*y)) return std::fabs(numberValue(*x) - numberValue(*y)) <= fuzz;
    if (eqValues(*x, *y)) return true;
    if (!*x || !*y || (*x)->type != (*y)->type) return false;
    if ((*x)->type == Type::Str) return as<String>(*x).text == as<String>(*y).text;
    if ((*x)->type != Type::List) return false;
    {
      DepthGuard guard;
      if (!equalValues(as<Cons>(*x).car, as<Cons>(*y).car, fuzz)) return false;
    }
    x = &as<Cons>(*x).cdr;
    y = &as<Cons>(*y).cdr;
  }
}

}  // namespace lisp
