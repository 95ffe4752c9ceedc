// Control and the environment: identity and equality, types, symbols and
// their values, evaluation, errors caught as objects, leaving a program,
// and the host's system variables.
//
//   (not x) (null x) (eq a b) (equal a b [fuzz]) (type x) (boundp 'sym) (set 'sym value)
//   (eval x) (vl-symbol-name 'sym) (vl-symbol-value 'sym) (vl-symbolp x)
//   (vl-catch-all-apply f args) (vl-catch-all-error-p x) (vl-catch-all-error-message err)
//   (exit [status]) (quit [status]) (*push-error-using-stack*) (*push-error-using-command*) (*pop-error-mode*)
//   (getvar name) (setvar name value) (vl-load-com)
//   (getenv name) (setenv name value) (atoms-family format [names])
//   (vl-bb-ref 'sym) (vl-bb-set 'sym value) (vl-doc-ref 'sym) (vl-doc-set 'sym value) (vl-propagate 'sym)
#include <cstdlib>
#include <map>

#include "builtins.h"
#include "eval.h"
#include "printer.h"
#include "sysvars.h"
#include "text.h"

namespace lisp {
namespace {

Value notFn(Args& a) { return boolean(!a[0]); }
Value eqFn(Args& a) { return boolean(eqValues(a[0], a[1])); }
Value equalFn(Args& a) { return boolean(equalValues(a[0], a[1], a.has(2) ? a.number(2) : 0)); }

Value type(Args& a) {
  static const char* const kNames[] = {"INT",        "REAL",     "STR",      "SYM",
                                       "LIST",       "ENAME",    "PICKSET",  "SUBR",
                                       "USUBR",      "EXRXSUBR", "FILE",     "VL-CATCH-ALL-APPLY-ERROR",
                                       "VLA-OBJECT", "VARIANT",  "SAFEARRAY"};
  return a[0] ? intern(kNames[static_cast<int>(typeOf(a[0]))]) : nullptr;
}

Symbol& symbolArg(Args& a, std::size_t i) {
  if (!is(a[i], Type::Sym)) badArgument("symbolp", a[i]);
  return as<Symbol>(a[i]);
}

Value boundp(Args& a) { return boolean(symbolArg(a, 0).value != nullptr); }

Value set(Args& a) {
  Symbol& symbol = symbolArg(a, 0);
  if (a[0] == t()) badArgument("symbolp", a[0]);
  symbol.value = a[1];
  return a[1];
}

Value evalFn(Args& a) { return eval(a[0]); }
Value symbolName(Args& a) { return makeString(symbolArg(a, 0).name); }
Value symbolValue(Args& a) { return symbolArg(a, 0).value; }
Value symbolp(Args& a) { return boolean(is(a[0], Type::Sym)); }

Value catchAllApply(Args& a) {
  CatchAllScope catching;
  try {
    Value function = functionDesignator(a[0]);
    std::vector<Value> args = listItems(a.list(1));
    return applyFunction(function, args);
  } catch (const LispError& error) {
    return makeObject<CatchAllError>(error.what());
  }
}

Value catchAllErrorp(Args& a) { return boolean(is(a[0], Type::CatchAllError)); }

Value catchAllErrorMessage(Args& a) {
  if (!is(a[0], Type::CatchAllError)) badArgument("vl-catch-all-apply-error", a[0]);
  return makeString(as<CatchAllError>(a[0]).message);
}

// (exit) is the host's error; (exit N), which a test runner needs, ends
// the run with status N.
Value exitFn(Args& a) {
  if (a.size() == 0) throw LispError("quit / exit abort");
  std::int32_t status = a.integer(0);
  if (status < 0 || status > 255) throw LispError("bad argument value: " + printed(a[0]));
  throw ExitRequest{status};
}

// *error* already sees the erring function's locals, as after
// *push-error-using-stack*; these only answer as the host does.
Value errorModeFn(Args&) { return t(); }

// A variable is named by a string or a symbol: (getvar 'CMDECHO).
std::string variableName(Args& a) {
  if (is(a[0], Type::Sym)) return as<Symbol>(a[0]).name;
  return a.string(0);
}

Value getvar(Args& a) { return systemVariable(variableName(a)); }

Value setvar(Args& a) {
  setSystemVariable(variableName(a), a[1]);
  return a[1];
}

Value loadCom(Args&) { return nullptr; }

// ---- The environment: the host's own settings, then the process's ----

// setenv writes the host's settings, which getenv reads before the
// process's environment.
std::map<std::string, std::string> g_settings;

Value getenvFn(Args& a) {
  auto kept = g_settings.find(upperAscii(a.string(0)));
  if (kept != g_settings.end()) return makeString(kept->second);
  const char* value = std::getenv(a.string(0).c_str());
  return value != nullptr ? makeString(value) : nullptr;
}

Value setenvFn(Args& a) {
  g_settings[upperAscii(a.string(0))] = a.string(1);
  return a[1];
}

// (atoms-family 0|1 [names]): every bound symbol, as symbols or names;
// with names, each of them if bound, else nil.
Value atomsFamily(Args& a) {
  std::int32_t format = a.integer(0);
  if (format != 0 && format != 1) throw LispError("bad argument value: " + printed(a[0]));
  auto asFormat = [&](const Value& symbol) { return format == 0 ? symbol : makeString(as<Symbol>(symbol).name); };
  ListBuilder list;
  if (a.has(1) && a[1]) {
    for (const Value& name : listItems(a.list(1))) {
      if (!is(name, Type::Str)) badArgument("stringp", name);
      Value symbol = intern(as<String>(name).text);
      list.add(as<Symbol>(symbol).value ? asFormat(symbol) : nullptr);
    }
    return list.take();
  }
  for (const auto& binding : currentBindings()) list.add(asFormat(binding.first));
  return list.take();
}

// ---- Namespaces: one document, and the blackboard all documents share ----

std::map<std::string, Value>& blackboard() {
  static std::map<std::string, Value> values;
  return values;
}

Value bbRef(Args& a) {
  auto found = blackboard().find(symbolArg(a, 0).name);
  return found != blackboard().end() ? found->second : nullptr;
}

Value bbSet(Args& a) {
  blackboard()[symbolArg(a, 0).name] = a[1];
  return a[1];
}

Value docRef(Args& a) { return symbolArg(a, 0).value; }

Value docSet(Args& a) {
  Symbol& symbol = symbolArg(a, 0);
  if (a[0] == t()) badArgument("symbolp", a[0]);
  symbol.value = a[1];
  return a[1];
}

// The console has one document: the value is everywhere already.
Value propagate(Args& a) { return symbolArg(a, 0).value; }

const BuiltinReg kControl[] = {
    {"not", notFn, 1, 1},
    {"null", notFn, 1, 1},
    {"eq", eqFn, 2, 2},
    {"equal", equalFn, 2, 3},
    {"type", type, 1, 1},
    {"boundp", boundp, 1, 1},
    {"set", set, 2, 2},
    {"eval", evalFn, 1, 1},
    {"vl-symbol-name", symbolName, 1, 1},
    {"vl-symbol-value", symbolValue, 1, 1},
    {"vl-symbolp", symbolp, 1, 1},
    {"vl-catch-all-apply", catchAllApply, 2, 2},
    {"vl-catch-all-error-p", catchAllErrorp, 1, 1},
    {"vl-catch-all-error-message", catchAllErrorMessage, 1, 1},
    {"exit", exitFn, 0, 1},
    {"quit", exitFn, 0, 1},
    {"*push-error-using-stack*", errorModeFn, 0, 0},
    {"*push-error-using-command*", errorModeFn, 0, 0},
    {"*pop-error-mode*", errorModeFn, 0, 0},
    {"getvar", getvar, 1, 1},
    {"setvar", setvar, 2, 2},
    {"vl-load-com", loadCom, 0, 0},
    {"getenv", getenvFn, 1, 1},
    {"setenv", setenvFn, 2, 2},
    {"atoms-family", atomsFamily, 1, 2},
    {"vl-bb-ref", bbRef, 1, 1},
    {"vl-bb-set", bbSet, 2, 2},
    {"vl-doc-ref", docRef, 1, 1},
    {"vl-doc-set", docSet, 2, 2},
    {"vl-propagate", propagate, 1, 1},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerControlBuiltins() { registerBuiltins(kControl); }

}  // namespace lisp
