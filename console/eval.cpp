#include "eval.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "console_io.h"
#include "origins.h"
#include "printer.h"

namespace lisp {
namespace {

// *error* runs where the error happened, which may be at the depth limit:
// it gets this much more room.
const int kHandlerHeadroom = 200;

// The arguments of one call: on the caller's stack when they are few, in
// one vector sized once when they are more.
class ArgumentBuffer {
 public:
  explicit ArgumentBuffer(std::size_t count)
      : m_spill(count > kInline ? new Value[count] : nullptr),
        m_data(m_spill ? m_spill.get() : m_inline),
        m_count(count) {}
  ArgumentBuffer(const ArgumentBuffer&) = delete;
  ArgumentBuffer& operator=(const ArgumentBuffer&) = delete;
  Value* data() { return m_data; }
  std::size_t size() const { return m_count; }

 private:
  static const std::size_t kInline = 3;
  Value m_inline[kInline];
  std::unique_ptr<Value[]> m_spill;
  Value* m_data;
  std::size_t m_count;
};

// The symbols of a call hold its values for as long as it runs: each value
// is swapped into its symbol's cell, and the cell's old value waits in the
// value's slot until the call ends, however it ends.
class SwappedBindings {
 public:
  SwappedBindings(const std::vector<Symbol*>& symbols, Value* slots) : m_symbols(symbols), m_slots(slots) {
    for (std::size_t i = 0; i < m_symbols.size(); ++i) std::swap(m_symbols[i]->value, m_slots[i]);
  }
  ~SwappedBindings() {
    for (std::size_t i = m_symbols.size(); i-- > 0;) std::swap(m_symbols[i]->value, m_slots[i]);
  }
  SwappedBindings(const SwappedBindings&) = delete;
  SwappedBindings& operator=(const SwappedBindings&) = delete;

 private:
  const std::vector<Symbol*>& m_symbols;
  Value* m_slots;
};

// An error leaving a user function names it in its trace; the place of
// the call is filled in by the form that made it (placeError).
void noteFrame(LispError& error, const std::string& function) {
  if (error.trace.size() < LispError::kTraceFrames) error.trace.push_back(LispError::Frame{function, ""});
  else ++error.framesLeft;
}

void placeError(LispError& error, const Value& form) {
  std::uint32_t origin = form.cons()->origin;
  if (origin == 0) return;
  if (error.where.empty()) error.where = describeOrigin(origin);
  std::vector<LispError::Frame>& trace = error.trace;
  if (trace.empty() || error.framesLeft > 0 || !trace.back().calledAt.empty()) return;
  trace.back().calledAt = describeOrigin(origin);
  std::size_t last = trace.size() - 1;
  if (last > 0 && trace[last - 1].function == trace[last].function &&
      trace[last - 1].calledAt == trace[last].calledAt) {
    ++trace[last - 1].calls;
    trace.pop_back();
  }
}

Value applyUser(const UserFunction& f, Value* args, std::size_t count) {
  if (count < f.params.size()) throw LispError("too few arguments");
  if (count > f.params.size()) throw LispError("too many arguments");
  try {
    SwappedBindings params(f.params, args);
    if (f.locals.empty()) return evalBody(f.body);
    ArgumentBuffer nils(f.locals.size());
    SwappedBindings locals(f.locals, nils.data());
    return evalBody(f.body);
  } catch (LispError& error) {
    noteFrame(error, f.name);
    throw;
  }
}

Value apply(const Value& function, Value* args, std::size_t count, bool* isVoid) {
  DepthGuard guard;
  countStep();
  switch (function.type()) {
    case Type::Subr: {
      const Builtin& b = as<Builtin>(function);
      if (b.special && !b.fn) throw LispError("bad function: " + printed(function));
      if (static_cast<int>(count) < b.minArgs) throw LispError("too few arguments");
      if (b.maxArgs >= 0 && static_cast<int>(count) > b.maxArgs) throw LispError("too many arguments");
      Args checked(args, count);
      return b.fn(checked);
    }
    case Type::Usubr: return applyUser(as<UserFunction>(function), args, count);
    case Type::Exrxsubr: {
      ExternalResult result = as<ExternalFunction>(function).call(args, count);
      if (isVoid) *isVoid = result.isVoid;
      return std::move(result.value);
    }
    default: throw LispError("bad function: " + printed(function));
  }
}

// The function a form calls: a symbol's, or what its head evaluates to;
// a list that AutoLISP calls as a function is made one for the call.
Value calledFunction(const Value& head) {
  if (is(head, Type::Sym)) {
    const Value& function = as<Symbol>(head).value;
    if (isFunction(function)) return function;
    Value fromList = functionFromList(function, as<Symbol>(head).name);
    if (!fromList) throw LispError("no function definition: " + as<Symbol>(head).name);
    return fromList;
  }
  Value function = is(head, Type::List) ? eval(head) : head;
  if (isFunction(function)) return function;
  Value fromList = functionFromList(function, "LAMBDA");
  if (!fromList) throw LispError("bad function: " + printed(function));
  return fromList;
}

// The operands are counted first, so that their values go straight into a
// buffer of the right size, and evaluated in place along the form.
Value evalCall(const Cons& form, bool* isVoid) {
  Value function = calledFunction(form.car);
  if (function.type() == Type::Subr && as<Builtin>(function).special) return as<Builtin>(function).special(form.cdr);
  std::size_t count = 0;
  const Value* end = &form.cdr;
  for (; is(*end, Type::List); end = &as<Cons>(*end).cdr) ++count;
  if (*end) listLength(form.cdr);  // a dotted form: its error
  ArgumentBuffer args(count);
  Value* slot = args.data();
  for (const Value* rest = &form.cdr; *rest; rest = &as<Cons>(*rest).cdr) *slot++ = eval(as<Cons>(*rest).car);
  return apply(function, args.data(), args.size(), isVoid);
}

Value evalForm(const Value& form, bool* isVoid) {
  if (!form) return nullptr;
  switch (form.type()) {
    case Type::Sym: return as<Symbol>(form).value;
    case Type::List: {
      DepthGuard guard;
      countStep();
      try {
        return evalCall(as<Cons>(form), isVoid);
      } catch (LispError& error) {
        placeError(error, form);
        reportError(error);
        throw;
      }
    }
    default: return form;
  }
}

}  // namespace

void setLimits(const Limits& limits) { evaluator().limits = limits; }
const Limits& limits() { return evaluator().limits; }
void startTopLevel() { evaluator().steps = 0; }

EvaluatorState* runningEvaluator = nullptr;

void stepsSpent() {
  EvaluatorState& state = evaluator();
  state.steps = state.limits.maxSteps;  // spent until the next top-level evaluation
  throw LispError("evaluation step limit reached");
}

void interrupted(EvaluatorState& state) {
  Interruption asked = state.interruption.load();
  if (asked == Interruption::TimeUp) {
    if (!state.inErrorHandler) throw LispError(state.timeUpMessage);
    return;
  }
  if (!state.interruption.compare_exchange_strong(asked, Interruption::None)) return;
  out().markMidLine();  // after the terminal's ^C
  throw LispError("Function cancelled");
}

bool DepthGuard::roomForHandler(const EvaluatorState& state) {
  return state.inErrorHandler && state.depth < state.limits.maxDepth + kHandlerHeadroom;
}

CatchAllScope::CatchAllScope() { ++evaluator().catchAlls; }
CatchAllScope::~CatchAllScope() { --evaluator().catchAlls; }

void reportError(LispError& error) {
  EvaluatorState& state = evaluator();
  if (error.reported || state.catchAlls > 0 || state.inErrorHandler) return;
  error.reported = true;
  Value handler = as<Symbol>(intern("*ERROR*")).value;
  if (!isFunction(handler)) return;
  // An error inside the handler is not given to it again: its own default
  // message shows instead.
  struct HandlerScope {
    explicit HandlerScope(EvaluatorState& state) : state(state) { state.inErrorHandler = true; }
    ~HandlerScope() { state.inErrorHandler = false; }
    EvaluatorState& state;
  } scope(state);
  std::vector<Value> args = {makeString(error.what())};
  try {
    applyFunction(handler, args);
  } catch (LispError& nested) {
    nested.reported = true;
    throw;
  }
  error.handled = true;
}

void DynamicBindings::bind(const Value& symbol, Value value) {
  Symbol& s = as<Symbol>(symbol);
  m_saved.emplace_back(symbol, s.value);
  s.value = std::move(value);
}

DynamicBindings::~DynamicBindings() {
  for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) as<Symbol>(it->first).value = it->second;
}

Value evalCallForm(const Value& form) { return evalForm(form, nullptr); }

TopLevelValue evalTopLevel(const Value& form) {
  bool isVoid = false;
  TopLevelValue result;
  result.value = evalForm(form, &isVoid);
  bool applicationCall = is(form, Type::List) && is(as<Cons>(form).car, Type::Sym) &&
                         is(as<Symbol>(as<Cons>(form).car).value, Type::Exrxsubr);
  result.shown = !(result.value == intern("")) && !(applicationCall && isVoid);
  return result;
}

Value applyFunction(const Value& function, std::vector<Value>& args) {
  return apply(function, args.data(), args.size(), nullptr);
}

Value functionDesignator(const Value& designator) {
  if (isFunction(designator)) return designator;
  if (is(designator, Type::Sym)) {
    const Symbol& symbol = as<Symbol>(designator);
    if (isFunction(symbol.value)) return symbol.value;
    if (Value fromList = functionFromList(symbol.value, symbol.name)) return fromList;
    throw LispError("no function definition: " + symbol.name);
  }
  if (Value fromList = functionFromList(designator, "LAMBDA")) return fromList;
  throw LispError("bad function: " + printed(designator));
}

Value evalBody(const Value& forms) {
  Value result;
  for (const Value* rest = &forms; is(*rest, Type::List); rest = &as<Cons>(*rest).cdr)
    result = eval(as<Cons>(*rest).car);
  return result;
}

void badArgument(const char* predicate, const Value& value) {
  // AutoLISP puts a colon after numberp and fixnump only.
  std::string name = predicate;
  std::string separator = (name == "numberp" || name == "fixnump") ? ": " : " ";
  throw LispError("bad argument type: " + name + separator + printed(value));
}

const std::string& Args::string(std::size_t i) const {
  if (!is(m_values[i], Type::Str)) badArgument("stringp", m_values[i]);
  return as<String>(m_values[i]).text;
}

Value Args::list(std::size_t i) const {
  if (!isListOrNil(m_values[i])) badArgument("listp", m_values[i]);
  return m_values[i];
}

const HostName& Args::ename(std::size_t i) const {
  if (!is(m_values[i], Type::Ename)) badArgument("lentityp", m_values[i]);
  return as<HostName>(m_values[i]);
}

const HostName& Args::pickset(std::size_t i) const {
  if (!is(m_values[i], Type::Pickset)) badArgument("lselsetp", m_values[i]);
  return as<HostName>(m_values[i]);
}

namespace {

std::vector<std::string>& registeredNames() {
  static std::vector<std::string> names;
  return names;
}

void noteName(const char* name) {
  std::vector<std::string>& names = registeredNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

const std::vector<std::string>& builtinNames() { return registeredNames(); }

void registerBuiltins(const BuiltinReg* table) {
  for (; table->name; ++table) {
    noteName(table->name);
    Symbol& symbol = as<Symbol>(intern(table->name));
    symbol.value = makeObject<Builtin>(symbol.name, table->fn, table->minArgs, table->maxArgs);
  }
}

void registerSpecials(const SpecialReg* table) {
  for (; table->name; ++table) {
    noteName(table->name);
    Symbol& symbol = as<Symbol>(intern(table->name));
    symbol.value = makeObject<Builtin>(symbol.name, table->fn, table->applied);
  }
}

}  // namespace lisp
