// The values of the LISP: nil is the null pointer; everything else is an
// Object on the heap, shared by reference as AutoLISP shares its cells.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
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
  virtual ~Object() = default;
  const Type type;
};
using Value = std::shared_ptr<Object>;

struct Integer : Object {
  explicit Integer(std::int32_t value) : Object(Type::Int), value(value) {}
  std::int32_t value;
};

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

struct Cons : Object {
  Cons(Value car, Value cdr) : Object(Type::List), car(std::move(car)), cdr(std::move(cdr)) {}
  ~Cons() override;  // iterative, so that a long list does not exhaust the stack
  Value car;
  Value cdr;
};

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
  int number = 0;  // as printed, in order of opening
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
  Builtin(std::string name, SpecialFn special) : Function(Type::Subr, std::move(name)), special(special) {}
  BuiltinFn fn = nullptr;
  SpecialFn special = nullptr;
  int minArgs = 0;
  int maxArgs = -1;  // -1: any number
};

struct UserFunction : Function {
  UserFunction(std::string name, Value params, Value locals, Value body)
      : Function(Type::Usubr, std::move(name)),
        params(std::move(params)),
        locals(std::move(locals)),
        body(std::move(body)) {}
  Value params;  // list of symbols
  Value locals;  // list of symbols after the slash
  Value body;
};

// A function of a loaded application, called with evaluated arguments.
struct ExternalFunction : Function {
  ExternalFunction(std::string name, std::function<Value(const std::vector<Value>&)> call)
      : Function(Type::Exrxsubr, std::move(name)), call(std::move(call)) {}
  std::function<Value(const std::vector<Value>&)> call;
};

// An AutoLISP error: the text after "; error: ". `reported` is set once
// *error* has been given the chance to see it, `handled` when *error* took
// it (so the default message is not printed).
class LispError : public std::runtime_error {
 public:
  explicit LispError(const std::string& message) : std::runtime_error(message) {}
  bool reported = false;
  bool handled = false;
};

// ---- Making values ----
Value makeInt(std::int32_t value);
Value makeReal(double value);
Value makeString(std::string text);
Value cons(Value car, Value cdr);
Value makeList(const std::vector<Value>& items);
Value makeHostName(Type type, const std::int64_t words[2]);
Value intern(const std::string& name);  // name in any case
// The value of every bound symbol, and their return: every other symbol
// is nil again, as in an interpreter that had made only those, and what
// the values since held is freed.
using Bindings = std::vector<std::pair<Value, Value>>;
Bindings currentBindings();
void restoreBindings(const Bindings& saved);
Value t();
Value boolean(bool truth);

// ---- Looking at values ----
inline bool isNil(const Value& v) { return !v; }
inline bool is(const Value& v, Type type) { return v && v->type == type; }
inline bool isNumber(const Value& v) { return is(v, Type::Int) || is(v, Type::Real); }
inline bool isListOrNil(const Value& v) { return !v || v->type == Type::List; }
inline bool isFunction(const Value& v) { return is(v, Type::Subr) || is(v, Type::Usubr) || is(v, Type::Exrxsubr); }
template <class T>
T& as(const Value& v) {
  return static_cast<T&>(*v);
}
inline Value car(const Value& v) { return is(v, Type::List) ? as<Cons>(v).car : nullptr; }
inline Value cdr(const Value& v) { return is(v, Type::List) ? as<Cons>(v).cdr : nullptr; }
double numberValue(const Value& v);  // an Int or a Real
// The elements of a proper list; throws "bad argument type: listp" otherwise.
std::vector<Value> listItems(const Value& list);
bool isSymbolNamed(const Value& v, const char* name);

// AutoLISP's equal: same structure, numbers within `fuzz`.
bool equalValues(const Value& a, const Value& b, double fuzz = 0);
// AutoLISP's eq: the same object; numbers and host names by value.
bool eqValues(const Value& a, const Value& b);

}  // namespace lisp
