// The values of the LISP: nil is the empty value; an integer is held in
// the value itself; everything else is an Object on the heap, shared by
// reference as AutoLISP shares its cells. The counts are plain integers:
// one interpreter runs on one thread, and an atomic count would cost a
// locked instruction on every copy of every value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lisp {

enum class Type {
  Int,
  Real,
  Str,
  Sym,
  List,
  Ename,
  Pickset,
  Subr,
  Usubr,
  Exrxsubr,
  File,
  CatchAllError,
  VlaObject,
  Variant,
  Safearray
};

struct Object {
  explicit Object(Type type) : type(type) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;
  const Type type;
  std::uint32_t references = 0;  // the values that hold it (symbols: none, the table owns them)
};

struct Symbol;
struct Cons;

// One machine word: 0 is nil; an odd word holds a 32-bit integer in its
// upper half; otherwise an address: of a list cell with bit 2 set (a cell
// has no type field or virtual table, so a list is walked on the words
// alone, and a cell takes 24 bytes), of a symbol with bit 1 set (the
// values that name a symbol do not count it), or of any other object.
class Value {
 public:
  Value() noexcept = default;
  Value(std::nullptr_t) noexcept {}
  Value(const Value& other) noexcept : m_word(other.m_word) { retain(); }
  Value(Value&& other) noexcept : m_word(other.m_word) { other.m_word = 0; }
  Value& operator=(const Value& other) noexcept {
    std::uintptr_t word = other.m_word;  // read first: releasing this value may free what holds `other`
    other.retain();
    release();
    m_word = word;
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    std::uintptr_t word = other.m_word;
    other.m_word = 0;
    release();
    m_word = word;
    return *this;
  }
  ~Value() { release(); }

  // A new object, which this value is the first to hold.
  static Value adopt(Object* object) noexcept { return Value(reinterpret_cast<std::uintptr_t>(object), true); }
  static Value adopt(Cons* cell) noexcept { return Value(reinterpret_cast<std::uintptr_t>(cell) | kConsBit, true); }
  static Value ofSymbol(Symbol* symbol) noexcept {
    return Value(reinterpret_cast<std::uintptr_t>(symbol) | kSymbolBit, false);
  }
  static Value ofInteger(std::int32_t value) noexcept {
    return Value((static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value)) << 32) | kIntegerBit, false);
  }

  explicit operator bool() const noexcept { return m_word != 0; }
  bool isInteger() const noexcept { return (m_word & kIntegerBit) != 0; }
  bool isCons() const noexcept { return (m_word & kConsBit) != 0; }
  Cons* cons() const noexcept { return reinterpret_cast<Cons*>(m_word & ~kConsBit); }  // of a cell
  std::int32_t integer() const noexcept { return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_word >> 32)); }
  // The object; null for nil, an integer and a list cell.
  Object* get() const noexcept {
    return (m_word & (kIntegerBit | kConsBit)) ? nullptr : reinterpret_cast<Object*>(m_word & ~kSymbolBit);
  }
  Object* operator->() const noexcept { return get(); }
  Object& operator*() const noexcept { return *get(); }
  // Of a value that is not nil.
  Type type() const noexcept { return isInteger() ? Type::Int : isCons() ? Type::List : get()->type; }
  // How many values hold its object; 0 for nil, an integer or a symbol.
  std::uint32_t useCount() const noexcept;

  friend bool operator==(const Value& a, const Value& b) noexcept { return a.m_word == b.m_word; }
  friend bool operator!=(const Value& a, const Value& b) noexcept { return a.m_word != b.m_word; }

 private:
  static const std::uintptr_t kIntegerBit = 1;
  static const std::uintptr_t kSymbolBit = 2;
  static const std::uintptr_t kConsBit = 4;
  static_assert(sizeof(std::uintptr_t) == 8, "an integer lives in the upper half of a 64-bit word");

  Value(std::uintptr_t word, bool adopting) noexcept : m_word(word) {
    if (adopting) retain();
  }
  // An object other than a cell or a symbol, or null.
  Object* countedObject() const noexcept {
    return (m_word & (kIntegerBit | kSymbolBit | kConsBit)) ? nullptr : reinterpret_cast<Object*>(m_word);
  }
  inline void retain() const noexcept;
  inline void release() noexcept;

  std::uintptr_t m_word = 0;
};

// A new object of type T, held by the value answered.
template <class T, class... Args>
Value makeObject(Args&&... args) {
  return Value::adopt(new T(std::forward<Args>(args)...));
}

struct Real : Object {
  explicit Real(double value) : Object(Type::Real), value(value) {}
  double value;
};

// A string is the bytes the script holds: UTF-8 where they are valid, any
// other byte kept as it is and counted as one character. Strings never
// change, so the count and an index of character positions are made once,
// on first need: strlen is then constant time and substr costs the part it
// takes.
struct String : Object {
  explicit String(std::string text) : Object(Type::Str), text(std::move(text)) {}
  const std::string text;

  std::size_t length() const;
  // Up to `count` characters from character `from` (0-based).
  std::string substring(std::size_t from, std::size_t count) const;

 private:
  void index() const;
  std::size_t byteOffset(std::size_t character) const;
  mutable bool m_indexed = false;
  mutable std::size_t m_length = 0;
  mutable std::vector<std::size_t> m_offsets;  // of every kStride-th character; empty when one byte each
};

// Symbols are interned and live as long as the interpreter: values refer
// to them without owning them, so a function whose body names a symbol
// and the symbol that holds the function make no cycle of ownership.
// A symbol's value cell is its one binding (AutoLISP binds dynamically,
// and functions live in the same cell as variables).
struct Symbol : Object {
  explicit Symbol(std::string name) : Object(Type::Sym), name(std::move(name)) {}
  std::string name;  // upper case
  Value value;
};

// A list cell: its type is in the values that point to it (Value::isCons).
struct Cons {
  Cons(Value car, Value cdr) : car(std::move(car)), cdr(std::move(cdr)) {}
  Cons(const Cons&) = delete;
  Cons& operator=(const Cons&) = delete;
  ~Cons();  // iterative, so that a long list does not exhaust the stack
  // Cells come from a free list of their own: a list is made and dropped
  // a cell at a time, faster than the general allocator can serve it.
  static void* operator new(std::size_t size);
  static void operator delete(void* cell) noexcept;
  std::uint32_t references = 0;
  std::uint32_t origin = 0;  // where the reader read the list it heads (origins.h); in the padding
  Value car;
  Value cdr;
};
static_assert(sizeof(Cons) == 24, "a cell is three words");

void freeCell(Cons* cell) noexcept;  // the cell and what it alone holds

inline void Value::retain() const noexcept {
  if (isCons()) ++cons()->references;
  else if (Object* object = countedObject()) ++object->references;
}

inline void Value::release() noexcept {
  if (isCons()) {
    Cons* cell = cons();
    if (--cell->references == 0) freeCell(cell);
  } else if (Object* object = countedObject()) {
    if (--object->references == 0) delete object;
  }
}

inline std::uint32_t Value::useCount() const noexcept {
  if (isCons()) return cons()->references;
  Object* object = countedObject();
  return object ? object->references : 0;
}

// Entity names and selection sets: the host's two words.
struct HostName : Object {
  HostName(Type type, std::int64_t first, std::int64_t second) : Object(type), words{first, second} {}
  std::int64_t words[2];
};

// A text file opened by open; closed by close or when the last value
// that names it goes.
struct File : Object {
  File(std::FILE* stream, bool writing) : Object(Type::File), stream(stream), writing(writing) {}
  ~File() override;
  std::FILE* stream;  // null once closed
  bool writing;
  int number = 0;    // as printed, in order of opening
  std::string path;  // as the script named it
};

// What vl-catch-all-apply answers for an error it caught.
struct CatchAllError : Object {
  explicit CatchAllError(std::string message) : Object(Type::CatchAllError), message(std::move(message)) {}
  std::string message;
};

// The values of the drawing's object model (objects/): each prints itself
// and says whether another value is the same object (eq).
struct Automation : Object {
  using Object::Object;
  virtual std::string printedForm() const = 0;
  virtual bool sameAs(const Automation& other) const { return this == &other; }
};

class Args;
using BuiltinFn = Value (*)(Args& args);
using SpecialFn = Value (*)(const Value& operands);

struct Function : Object {
  Function(Type type, std::string name) : Object(type), name(std::move(name)) {}
  std::string name;
};

// A built-in: either an ordinary function of evaluated arguments, or a
// special form that receives its operands unevaluated.
struct Builtin : Function {
  Builtin(std::string name, BuiltinFn fn, int minArgs, int maxArgs)
      : Function(Type::Subr, std::move(name)), fn(fn), minArgs(minArgs), maxArgs(maxArgs) {}
  // A special form; `applied` (if any) is what apply and mapcar call with
  // arguments evaluated already, as for and and or.
  Builtin(std::string name, SpecialFn special, BuiltinFn applied)
      : Function(Type::Subr, std::move(name)), fn(applied), special(special) {}
  BuiltinFn fn = nullptr;
  SpecialFn special = nullptr;
  int minArgs = 0;
  int maxArgs = -1;  // -1: any number
};

struct UserFunction : Function {
  UserFunction(std::string name, std::vector<Symbol*> params, std::vector<Symbol*> locals, Value body)
      : Function(Type::Usubr, std::move(name)),
        params(std::move(params)),
        locals(std::move(locals)),
        body(std::move(body)) {}
  const std::vector<Symbol*> params;  // the symbols before the slash
  const std::vector<Symbol*> locals;  // the symbols after it
  const Value body;
};

// What a function of a loaded application answers: its value, and whether
// it set none (acedRetVoid), which the command line does not echo.
struct ExternalResult {
  Value value;
  bool isVoid = false;
};

// A function of a loaded application, called with evaluated arguments.
struct ExternalFunction : Function {
  using Call = std::function<ExternalResult(const Value* args, std::size_t count)>;
  ExternalFunction(std::string name, Call call) : Function(Type::Exrxsubr, std::move(name)), call(std::move(call)) {}
  Call call;
};

// An AutoLISP error: the text after "; error: ". `reported` is set once
// *error* has been given the chance to see it, `handled` when *error* took
// it (so the default message is not printed). On its way out it collects
// where it happened: the place of the innermost form read from a file
// ("file:line:column"), and the user functions it left, innermost first,
// each with the place of its call (the first kTraceFrames of them; calls
// from the same place one after the other, as a recursion makes, are one
// frame).
class LispError : public std::runtime_error {
 public:
  explicit LispError(const std::string& message) : std::runtime_error(message) {}
  bool reported = false;
  bool handled = false;
  std::string where;
  struct Frame {
    std::string function;
    std::string calledAt;
    std::size_t calls = 1;
  };
  static const std::size_t kTraceFrames = 8;
  std::vector<Frame> trace;
  std::size_t framesLeft = 0;  // the user functions left past the first kTraceFrames
};

// (exit N): the run ends with status N, through every evaluation under
// way. Not an error: neither *error* nor vl-catch-all-apply sees it.
struct ExitRequest {
  int status;
};

// ---- Making values ----
Value makeInt(std::int32_t value);
Value makeReal(double value);
Value makeString(std::string text);
Value cons(Value car, Value cdr);
Value makeList(const std::vector<Value>& items);
Value makeList(const Value* items, std::size_t count);
Value makeHostName(Type type, const std::int64_t words[2]);
Value intern(const std::string& name);  // name in any case
// The value of every bound symbol, and their return: every other symbol
// is nil again, as in an interpreter that had made only those, and what
// the values since held is freed.
using Bindings = std::vector<std::pair<Value, Value>>;
Bindings currentBindings();
void restoreBindings(const Bindings& saved);
inline Value t() {
  static const Value symbol = intern("T");
  return symbol;
}
Value boolean(bool truth);

// ---- Looking at values ----
inline bool isNil(const Value& v) { return !v; }
inline Type typeOf(const Value& v) { return v.type(); }  // of a value that is not nil
inline bool is(const Value& v, Type type) {
  if (type == Type::List) return v.isCons();
  return v && v.type() == type;
}
inline bool isNumber(const Value& v) { return is(v, Type::Int) || is(v, Type::Real); }
inline bool isListOrNil(const Value& v) { return !v || v.type() == Type::List; }
inline bool isFunction(const Value& v) { return is(v, Type::Subr) || is(v, Type::Usubr) || is(v, Type::Exrxsubr); }
// The object of a value known to be of type T (not an integer: integerValue).
template <class T>
T& as(const Value& v) {
  return static_cast<T&>(*v.get());
}
template <>
inline Cons& as<Cons>(const Value& v) {
  return *v.cons();
}
inline std::int32_t integerValue(const Value& v) { return v.integer(); }
inline Value car(const Value& v) { return is(v, Type::List) ? as<Cons>(v).car : nullptr; }
inline Value cdr(const Value& v) { return is(v, Type::List) ? as<Cons>(v).cdr : nullptr; }
inline double numberValue(const Value& v) {
  return v.isInteger() ? v.integer() : as<Real>(v).value;
}  // an Int or a Real
// The elements of a proper list; throws "bad argument type: listp" otherwise.
std::vector<Value> listItems(const Value& list);
bool isSymbolNamed(const Value& v, const char* name);

// Builds a list front to back, one cell per item, without a copy of the
// items on the side.
class ListBuilder {
 public:
  ListBuilder() = default;
  ListBuilder(const ListBuilder&) = delete;
  ListBuilder& operator=(const ListBuilder&) = delete;
  void add(Value item);
  Value take() { return std::move(m_list); }

 private:
  Value m_list;
  Value* m_tail = &m_list;
};

// The number of elements of a proper list; throws "bad argument type:
// listp" otherwise.
std::size_t listLength(const Value& list);

// AutoLISP's equal: same structure, numbers within `fuzz`.
bool equalValues(const Value& a, const Value& b, double fuzz = 0);
// AutoLISP's eq: the same object; numbers, strings and host names by value.
bool eqValues(const Value& a, const Value& b);

}  // namespace lisp
