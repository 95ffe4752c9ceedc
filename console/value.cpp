#include "value.h"

#include <cmath>
#include <map>

#include "printer.h"
#include "text.h"

namespace lisp {

Cons::~Cons() {
  Value next = std::move(cdr);
  while (next && next.use_count() == 1 && next->type == Type::List) {
    Value after = std::move(as<Cons>(next).cdr);
    next = std::move(after);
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
  if (isNumber(a) && isNumber(b)) return std::fabs(numberValue(a) - numberValue(b)) <= fuzz;
  if (eqValues(a, b)) return true;
  if (!a || !b || a->type != b->type) return false;
  if (a->type == Type::Str) return as<String>(a).text == as<String>(b).text;
  if (a->type == Type::List)
    return equalValues(as<Cons>(a).car, as<Cons>(b).car, fuzz) &&
           equalValues(as<Cons>(a).cdr, as<Cons>(b).cdr, fuzz);
  return false;
}

}  // namespace lisp
