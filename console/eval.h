// Evaluation: symbols to their values, lists to calls, special forms by
// their own rules; functions are applied with AutoLISP's dynamic binding.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "value.h"

namespace lisp {

// A form: a symbol answers its value, a list is a call, anything else
// answers itself. The atoms, half of what a program evaluates, are dealt
// with here without a call.
Value evalCallForm(const Value& form);
inline Value eval(const Value& form) {
  if (!form || form.isInteger()) return form;
  Type type = form.type();
  if (type == Type::Sym) return as<Symbol>(form).value;
  return type == Type::List ? evalCallForm(form) : form;
}
// The same for a form at the top of an evaluation, which also tells whether
// the command line shows its value: not when it is the empty symbol, as
// princ answers it, nor when it is a call of an application's function
// that set no value.
struct TopLevelValue {
  Value value;
  bool shown = true;
};
TopLevelValue evalTopLevel(const Value& form);
// Applies a function to evaluated arguments; the values in `args` may be
// moved about during the call and are back in place when it returns.
Value applyFunction(const Value& function, std::vector<Value>& args);
// A function value from what mapcar and apply are given: a function, a
// symbol naming one, or a quoted (lambda ...) list.
Value functionDesignator(const Value& designator);
// A function from a list that AutoLISP calls as one: (lambda params . body),
// or (params . body) as defun-q keeps a function; null for any other value.
Value functionFromList(const Value& list, const std::string& name);
// Evaluates each form of a list in turn and answers the last value.
Value evalBody(const Value& forms);

// Settings of the interpreter: how deep evaluation, printing and
// comparison may nest, and how many steps one top-level evaluation may
// take (0: no bound), so that every input ends. The default depth fits a
// stack of 3 MB even with AddressSanitizer's larger frames (about 1.2 KB
// a level); a program that gives the interpreter a larger stack may allow
// more.
struct Limits {
  int maxDepth = 1500;
  std::uint64_t maxSteps = 0;
};

// The evaluator's state, owned by the Interpreter (interpreter.h) that is
// running: its limits, how deep evaluation nests now, the steps of this
// top-level evaluation, and whether an error is being caught or handled.
// `interruption` is what another thread asked of the evaluation (a timer,
// the user's Ctrl-C): read at every step, it costs one load.
enum class Interruption : int { None, Cancel, TimeUp };
struct EvaluatorState {
  Limits limits;
  int depth = 0;
  std::uint64_t steps = 0;
  int catchAlls = 0;
  bool inErrorHandler = false;
  std::atomic<Interruption> interruption{Interruption::None};
  std::string timeUpMessage;  // set before TimeUp is asked for
};
// The state of the running interpreter; every step of evaluation reads
// it, so the way to it is one load.
extern EvaluatorState* runningEvaluator;  // set by Interpreter
EvaluatorState& firstEvaluator();         // of the interpreter made on first use
inline EvaluatorState& evaluator() { return runningEvaluator ? *runningEvaluator : firstEvaluator(); }

void setLimits(const Limits& limits);
const Limits& limits();
// A new top-level evaluation: its steps are counted from zero.
void startTopLevel();
// One step of evaluation; throws once the steps are spent, or when the
// evaluation was interrupted: a cancel ends the evaluation under way
// ("Function cancelled"), once; a time that is up ends every evaluation
// from then on, but lets *error* run.
[[noreturn]] void stepsSpent();
void interrupted(EvaluatorState& state);
inline void countStep() {
  EvaluatorState& state = evaluator();
  if (state.interruption.load(std::memory_order_relaxed) != Interruption::None) interrupted(state);
  if (state.limits.maxSteps != 0 && ++state.steps > state.limits.maxSteps) stepsSpent();
}

// Held by every recursive step of evaluation, printing, comparison and
// conversion: nesting is counted, and past the limit ends in "stack
// overflow", whatever the stack's size or where its frames live.
class DepthGuard {
 public:
  DepthGuard() : m_state(evaluator()) {
    if (m_state.depth >= m_state.limits.maxDepth && !roomForHandler(m_state)) throw LispError("stack overflow");
    ++m_state.depth;
  }
  ~DepthGuard() { --m_state.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  static bool roomForHandler(const EvaluatorState& state);
  EvaluatorState& m_state;
};

// *error*: an error that would end the evaluation is given to *error* (if
// it is a function) once, at the innermost evaluation that sees it, while
// the bindings of the functions it passed through still hold; they are
// restored as it goes on to the top. Inside vl-catch-all-apply nothing is
// reported: the error is caught there.
void reportError(LispError& error);
class CatchAllScope {
 public:
  CatchAllScope();
  ~CatchAllScope();
  CatchAllScope(const CatchAllScope&) = delete;
  CatchAllScope& operator=(const CatchAllScope&) = delete;
};

// Binds symbols for the length of a scope (a call, a foreach) and gives
// the old values back however the scope ends.
class DynamicBindings {
 public:
  DynamicBindings() = default;
  DynamicBindings(const DynamicBindings&) = delete;
  DynamicBindings& operator=(const DynamicBindings&) = delete;
  void bind(const Value& symbol, Value value);
  ~DynamicBindings();

 private:
  std::vector<std::pair<Value, Value>> m_saved;
};

[[noreturn]] void badArgument(const char* predicate, const Value& value);

// The evaluated arguments of a built-in, with AutoLISP's checks. They live
// where the caller keeps them (on its stack for a few), and are read in
// place.
class Args {
 public:
  Args(Value* values, std::size_t count) : m_values(values), m_size(count) {}
  explicit Args(std::vector<Value>& values) : m_values(values.data()), m_size(values.size()) {}
  std::size_t size() const { return m_size; }
  bool has(std::size_t i) const { return i < m_size; }
  const Value& operator[](std::size_t i) const { return m_values[i]; }
  const Value* begin() const { return m_values; }
  const Value* end() const { return m_values + m_size; }

  std::int32_t integer(std::size_t i) const {  // fixnump
    if (!m_values[i].isInteger()) badArgument("fixnump", m_values[i]);
    return m_values[i].integer();
  }
  double number(std::size_t i) const {  // numberp
    if (!isNumber(m_values[i])) badArgument("numberp", m_values[i]);
    return numberValue(m_values[i]);
  }
  const std::string& string(std::size_t i) const;  // stringp
  Value list(std::size_t i) const;                 // listp (nil allowed)
  const HostName& ename(std::size_t i) const;      // lentityp
  const HostName& pickset(std::size_t i) const;    // lselsetp

 private:
  Value* m_values;
  std::size_t m_size;
};

// One row of a built-in table, as registerBuiltins walks it.
struct BuiltinReg {
  const char* name;
  BuiltinFn fn;
  int minArgs;
  int maxArgs;  // -1: any number
};
struct SpecialReg {
  const char* name;
  SpecialFn fn;
  BuiltinFn applied = nullptr;  // the form called by apply, or null when it cannot be
};
void registerBuiltins(const BuiltinReg* table);
void registerSpecials(const SpecialReg* table);
// Every name the tables registered (the README's list is made from it).
const std::vector<std::string>& builtinNames();
void registerSpecialForms();  // quote, setq, defun, if, ... (forms.cpp)

}  // namespace lisp
