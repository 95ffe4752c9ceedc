#include "value.h"

#include <cmath>
#include <unordered_map>

#include "../common/utf8.h"

#include "eval.h"
#include "printer.h"
#include "text.h"

namespace lisp {

namespace {

bool isOwnedCell(const Value& v) { return v && v.use_count() == 1 && v->type == Type::List; }

// Frees a tree of cells that nothing else holds, neither by recursion nor
// by allocating (a destructor must not fail when memory has run out): a
// cell whose car is an owned cell is rotated so that the car comes first,
// until the cell at hand has no owned car; it then goes, and its cdr is next.
void releaseCells(Value node) {
  while (node) {
    Cons& cell = as<Cons>(node);
    if (isOwnedCell(cell.car)) {
      Value left = std::move(cell.car);
      Cons& leftCell = as<Cons>(left);
      cell.car = std::move(leftCell.cdr);
      leftCell.cdr = std::move(node);
      node = std::move(left);
      continue;
    }
    Value next = isOwnedCell(cell.cdr) ? std::move(cell.cdr) : nullptr;
    node = std::move(next);  // the cell goes; what it still holds is shared or not a cell
  }
}

const std::size_t kStride = 64;

}  // namespace

Cons::~Cons() {
  if (isOwnedCell(car)) releaseCells(std::move(car));
  if (isOwnedCell(cdr)) releaseCells(std::move(cdr));
}

void String::index() const {
  if (m_indexed) return;
  std::size_t count = 0, unitBytes = 0;
  for (std::size_t i = 0; i < text.size(); i += unitBytes, ++count) {
    if (count % kStride == 0) m_offsets.push_back(i);
    utf8::decodeAt(text, i, unitBytes);
  }
  m_length = count;
  if (m_length == text.size()) m_offsets.clear();  // one byte a character: offsets are positions
  m_offsets.shrink_to_fit();
  m_indexed = true;
}

std::size_t String::length() const {
  index();
  return m_length;
}

std::size_t String::byteOffset(std::size_t character) const {
  if (character >= m_length) return text.size();
  if (m_offsets.empty()) return character;
  std::size_t at = m_offsets[character / kStride], unitBytes = 0;
  for (std::size_t k = character % kStride; k > 0; --k, at += unitBytes) utf8::decodeAt(text, at, unitBytes);
  return at;
}

std::string String::substring(std::size_t from, std::size_t count) const {
  index();
  if (from >= m_length) return std::string();
  std::size_t begin = byteOffset(from);
  if (count >= m_length - from) return text.substr(begin);
  std::size_t end = begin, unitBytes = 0;
  if (m_offsets.empty()) return text.substr(begin, count);
  for (; count > 0; --count, end += unitBytes) utf8::decodeAt(text, end, unitBytes);
  return text.substr(begin, end - begin);
}

File::~File() {
  if (stream) std::fclose(stream);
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

namespace {

// The table owns the symbols; a Value of a symbol shares no ownership
// (an empty owner with the symbol's address).
std::unordered_map<std::string, std::unique_ptr<Symbol>>& symbolTable() {
  static std::unordered_map<std::string, std::unique_ptr<Symbol>> symbols;
  return symbols;
}

Value valueOf(Symbol& symbol) { return Value(std::shared_ptr<Object>(), &symbol); }

}  // namespace

Value intern(const std::string& name) {
  std::string key = upperAscii(name);
  std::unique_ptr<Symbol>& slot = symbolTable()[key];
  bool made = !slot;
  if (made) slot = std::make_unique<Symbol>(key);
  Value symbol = valueOf(*slot);
  if (made && key == "T") slot->value = symbol;  // T evaluates to itself
  return symbol;
}

Bindings currentBindings() {
  Bindings bound;
  for (auto& [name, symbol] : symbolTable())
    if (symbol->value) bound.emplace_back(valueOf(*symbol), symbol->value);
  return bound;
}

void restoreBindings(const Bindings& saved) {
  for (auto& [name, symbol] : symbolTable()) symbol->value = nullptr;
  for (const auto& [symbol, value] : saved) as<Symbol>(symbol).value = value;
}

Value t() {
  static const Value symbol = intern("T");
  return symbol;
}

Value boolean(bool truth) { return truth ? t() : nullptr; }

double numberValue(const Value& v) { return is(v, Type::Int) ? as<Integer>(v).value : as<Real>(v).value; }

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
    case Type::VlaObject: return as<Automation>(a).sameAs(as<Automation>(b));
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
