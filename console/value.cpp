#include "value.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "../common/utf8.h"

#include "eval.h"
#include "printer.h"
#include "text.h"

namespace lisp {

namespace {

bool isOwnedCell(const Value& v) { return v.isCons() && v.useCount() == 1; }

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

// Under AddressSanitizer cells come from the general allocator, so that
// a cell used after it is freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ZQ_CELLS_FROM_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_CELLS_FROM_THE_HEAP 1
#endif
#endif

#if defined(ZQ_CELLS_FROM_THE_HEAP)
void* Cons::operator new(std::size_t size) { return ::operator new(size); }
void Cons::operator delete(void* cell) noexcept { ::operator delete(cell); }
#else
namespace {

// Freed cells wait here for the next; blocks of cells are taken from the
// heap as needed and kept to the end of the process (a cell may be freed
// by a static destructor after any other of this file's statics).
struct FreeCell {
  FreeCell* next;
};
FreeCell* g_freeCells = nullptr;
const std::size_t kCellsPerBlock = 4096;

void addBlock() {
  char* block = static_cast<char*>(::operator new(kCellsPerBlock * sizeof(Cons)));
  for (std::size_t i = kCellsPerBlock; i-- > 0;) {
    FreeCell* cell = reinterpret_cast<FreeCell*>(block + i * sizeof(Cons));
    cell->next = g_freeCells;
    g_freeCells = cell;
  }
}

}  // namespace

void* Cons::operator new(std::size_t) {
  if (!g_freeCells) addBlock();
  FreeCell* cell = g_freeCells;
  g_freeCells = cell->next;
  return cell;
}

void Cons::operator delete(void* cell) noexcept {
  FreeCell* freed = static_cast<FreeCell*>(cell);
  freed->next = g_freeCells;
  g_freeCells = freed;
}
#endif

void freeCell(Cons* cell) noexcept { delete cell; }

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

Value makeInt(std::int32_t value) { return Value::ofInteger(value); }
Value makeReal(double value) { return makeObject<Real>(value); }
Value makeString(std::string text) { return makeObject<String>(std::move(text)); }
Value cons(Value car, Value cdr) { return makeObject<Cons>(std::move(car), std::move(cdr)); }

Value makeList(const Value* items, std::size_t count) {
  Value list;
  for (std::size_t i = count; i-- > 0;) list = cons(items[i], std::move(list));
  return list;
}

Value makeList(const std::vector<Value>& items) { return makeList(items.data(), items.size()); }

void ListBuilder::add(Value item) {
  *m_tail = cons(std::move(item), nullptr);
  m_tail = &as<Cons>(*m_tail).cdr;
}

Value makeHostName(Type type, const std::int64_t words[2]) { return makeObject<HostName>(type, words[0], words[1]); }

namespace {

// The table owns the symbols; a Value of a symbol counts nothing. At the
// end every value cell is emptied before any symbol goes, so that no value
// outlives a symbol it names.
struct SymbolTable {
  std::unordered_map<std::string, std::unique_ptr<Symbol>> symbols;
  ~SymbolTable() {
    for (auto& [name, symbol] : symbols) symbol->value = nullptr;
  }
};

std::unordered_map<std::string, std::unique_ptr<Symbol>>& symbolTable() {
  static SymbolTable table;
  return table.symbols;
}

Value valueOf(Symbol& symbol) { return Value::ofSymbol(&symbol); }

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

Value boolean(bool truth) { return truth ? t() : nullptr; }

std::size_t listLength(const Value& list) {
  std::size_t count = 0;
  const Value* rest = &list;
  for (; is(*rest, Type::List); rest = &as<Cons>(*rest).cdr) ++count;
  if (*rest) throw LispError("bad argument type: listp " + printed(list));
  return count;
}

std::vector<Value> listItems(const Value& list) {
  std::vector<Value> items;
  items.reserve(listLength(list));
  for (const Value* rest = &list; *rest; rest = &as<Cons>(*rest).cdr) items.push_back(as<Cons>(*rest).car);
  return items;
}

bool isSymbolNamed(const Value& v, const char* name) { return is(v, Type::Sym) && as<Symbol>(v).name == name; }

bool eqValues(const Value& a, const Value& b) {
  if (a == b) return true;
  if (!a || !b || a.type() != b.type()) return false;
  switch (a.type()) {
    case Type::Real: return as<Real>(a).value == as<Real>(b).value;
    // Strings are atoms, and the reference holds the atoms that equal
    // finds the same to be eq too: scripts compare strings with eq.
    case Type::Str: return as<String>(a).text == as<String>(b).text;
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
    if (!*x || !*y || x->type() != y->type()) return false;
    if (x->type() == Type::Str) return as<String>(*x).text == as<String>(*y).text;
    if (x->type() != Type::List) return false;
    {
      DepthGuard guard;
      if (!equalValues(as<Cons>(*x).car, as<Cons>(*y).car, fuzz)) return false;
    }
    x = &as<Cons>(*x).cdr;
    y = &as<Cons>(*y).cdr;
  }
}

}  // namespace lisp
