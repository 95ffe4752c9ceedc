// Control and the environment: identity and equality, types, symbols and
// their values, evaluation, errors caught as objects, leaving a program,
// and the host's system variables.
//
//   (not x) (null x) (eq a b) (equal a b [fuzz]) (type x) (boundp 'sym) (set 'sym value)
//   (eval x) (vl-symbol-name 'sym) (vl-symbol-value 'sym) (vl-symbolp x)
//   (vl-catch-all-apply f args) (vl-catch-all-error-p x) (vl-catch-all-error-message err)
//   (exit [status]) (quit [status]) (*push-error-using-stack*) (*push-error-using-command*) (*pop-error-mode*)
//   (getvar name) (setvar name value) (vl-load-com)
#include "builtins.h"
#include "eval.h"
#include "printer.h"
#include "sysvars.h"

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

Value getvar(Args& a) { return systemVariable(a.string(0)); }

Value setvar(Args& a) {
  setSystemVariable(a.string(0), a[1]);
  return a[1];
}

Value loadCom(Args&) { return nullptr; }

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
    {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerControlBuiltins() { registerBuiltins(kControl); }

}  // namespace lisp
