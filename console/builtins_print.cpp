// Printing and loading: princ, prin1, print, terpri, load.
#include "builtins.h"
#include "console_io.h"
#include "eval.h"
#include "interpreter.h"
#include "printer.h"

namespace lisp {
namespace {

// (princ) with nothing to print answers the null symbol, which the REPL
// does not echo: AutoLISP's quiet ending of a command.
Value quietSymbol() { return intern(""); }

Value princ(Args& a) {
  if (a.size() == 0) return quietSymbol();
  out().write(displayed(a[0]));
  return a[0];
}

Value prin1(Args& a) {
  if (a.size() == 0) return quietSymbol();
  out().write(printed(a[0]));
  return a[0];
}

Value print(Args& a) {
  if (a.size() == 0) return quietSymbol();
  out().write("\n" + printed(a[0]) + " ");
  return a[0];
}

Value terpri(Args&) {
  out().write("\n");
  return nullptr;
}

Value load(Args& a) {
  const std::string& path = a.string(0);
  std::string text;
  if (!readFile(path, text) && !readFile(path + ".lsp", text)) {
    if (a.has(1)) return a[1];
    throw LispError("LOAD failed: " + printed(a[0]));
  }
  return evalText(text);
}

const BuiltinReg kPrinting[] = {
    {"princ", princ, 0, 2}, {"prin1", prin1, 0, 2}, {"print", print, 0, 2}, {"terpri", terpri, 0, 0},
    {"load", load, 1, 2},   {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerPrintBuiltins() { registerBuiltins(kPrinting); }

}  // namespace lisp
