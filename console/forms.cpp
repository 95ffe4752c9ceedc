// The forms that see their operands unevaluated: quote, setq, defun,
// defun-q, lambda, progn, if, cond, while, repeat, foreach, and, or,
// function; and the functions a defun-q keeps as a list.
//
//   (defun-q name (args / locals) body...) (defun-q-list-ref 'name) (defun-q-list-set 'name list)
#include "builtins.h"
#include "eval.h"
#include "printer.h"
#include "testing.h"

namespace lisp {
namespace {

// Operands are read where they stand in the form: counted (and the form
// checked to be a proper list) first, then taken in place.
std::size_t operandCount(const Value& operands, std::size_t least, std::size_t most) {
  std::size_t count = listLength(operands);
  if (count < least) throw LispError("too few arguments");
  if (count > most) throw LispError("too many arguments");
  return count;
}

const std::size_t kAny = static_cast<std::size_t>(-1);

const Value& first(const Value& list) { return as<Cons>(list).car; }
const Value& rest(const Value& list) { return as<Cons>(list).cdr; }

Value quoteForm(const Value& operands) {
  operandCount(operands, 1, 1);
  return first(operands);
}

Value setqForm(const Value& operands) {
  if (operandCount(operands, 0, kAny) % 2 != 0) throw LispError("too few arguments");
  Value value;
  for (const Value* pair = &operands; *pair; pair = &rest(rest(*pair))) {
    const Value& symbol = first(*pair);
    if (!is(symbol, Type::Sym) || symbol == t()) badArgument("symbolp", symbol);
    value = eval(first(rest(*pair)));
    as<Symbol>(symbol).value = value;
  }
  return value;
}

// (args / locals): the symbols before and after the slash.
void splitParameters(const Value& list, std::vector<Symbol*>& params, std::vector<Symbol*>& locals) {
  if (!isListOrNil(list)) badArgument("listp", list);
  bool slash = false;
  for (const Value& p : listItems(list)) {
    if (!is(p, Type::Sym)) badArgument("symbolp", p);
    if (as<Symbol>(p).name == "/" && !slash) {
      slash = true;
      continue;
    }
    (slash ? locals : params).push_back(&as<Symbol>(p));
  }
}

// The symbol a definition names, its operands checked: a name, then the
// parameters (args / locals).
Symbol& definedName(const Value& operands, std::vector<Symbol*>& params, std::vector<Symbol*>& locals) {
  operandCount(operands, 2, kAny);
  const Value& nameSymbol = first(operands);
  if (!is(nameSymbol, Type::Sym)) badArgument("symbolp", nameSymbol);
  splitParameters(first(rest(operands)), params, locals);
  return as<Symbol>(nameSymbol);
}

Value defunForm(const Value& operands) {
  std::vector<Symbol*> params, locals;
  Symbol& name = definedName(operands, params, locals);
  name.value = makeObject<UserFunction>(name.name, std::move(params), std::move(locals), rest(rest(operands)));
  return first(operands);
}

// The function is kept as the list (args body...), which a script may read
// and change (defun-q-list-ref, defun-q-list-set) and still call.
Value defunQForm(const Value& operands) {
  std::vector<Symbol*> params, locals;
  definedName(operands, params, locals).value = rest(operands);
  return first(operands);
}

Value lambdaForm(const Value& operands) {
  operandCount(operands, 1, kAny);
  std::vector<Symbol*> params, locals;
  splitParameters(first(operands), params, locals);
  return makeObject<UserFunction>("LAMBDA", std::move(params), std::move(locals), rest(operands));
}

Value functionForm(const Value& operands) {
  operandCount(operands, 1, 1);
  const Value& designator = first(operands);
  return isSymbolNamed(car(designator), "LAMBDA") ? eval(designator) : designator;
}

Value prognForm(const Value& operands) { return evalBody(operands); }

Value ifForm(const Value& operands) {
  std::size_t count = operandCount(operands, 2, 3);
  const Value& branches = rest(operands);
  if (eval(first(operands))) return eval(first(branches));
  return count == 3 ? eval(first(rest(branches))) : nullptr;
}

Value condForm(const Value& operands) {
  listLength(operands);
  for (const Value* clause = &operands; *clause; clause = &rest(*clause)) {
    const Value& forms = first(*clause);
    if (!is(forms, Type::List)) badArgument("listp", forms);
    Value test = eval(first(forms));
    if (test) return rest(forms) ? evalBody(rest(forms)) : test;
  }
  return nullptr;
}

Value whileForm(const Value& operands) {
  operandCount(operands, 1, kAny);
  Value result;
  while (countStep(), eval(first(operands))) result = evalBody(rest(operands));
  return result;
}

Value repeatForm(const Value& operands) {
  operandCount(operands, 1, kAny);
  Value count = eval(first(operands));
  if (!count.isInteger()) badArgument("fixnump", count);
  Value result;
  for (std::int32_t i = 0; i < count.integer(); ++i) {
    countStep();
    result = evalBody(rest(operands));
  }
  return result;
}

// The list is held for the loop and walked in place.
Value foreachForm(const Value& operands) {
  operandCount(operands, 2, kAny);
  const Value& name = first(operands);
  if (!is(name, Type::Sym)) badArgument("symbolp", name);
  Value list = eval(first(rest(operands)));
  if (!isListOrNil(list)) badArgument("listp", list);
  listLength(list);
  DynamicBindings binding;
  binding.bind(name, nullptr);
  Symbol& variable = as<Symbol>(name);
  const Value& body = rest(rest(operands));
  Value result;
  for (const Value* item = &list; *item; item = &rest(*item)) {
    countStep();
    variable.value = first(*item);
    result = evalBody(body);
  }
  return result;
}

Value andForm(const Value& operands) {
  listLength(operands);
  for (const Value* form = &operands; *form; form = &rest(*form))
    if (!eval(first(*form))) return nullptr;
  return t();
}

Value orForm(const Value& operands) {
  listLength(operands);
  for (const Value* form = &operands; *form; form = &rest(*form))
    if (eval(first(*form))) return t();
  return nullptr;
}

// (apply 'and list) and (apply 'or list): the values are given already.
Value andApplied(Args& a) {
  for (const Value& value : a)
    if (!value) return nullptr;
  return t();
}

Value orApplied(Args& a) {
  for (const Value& value : a)
    if (value) return t();
  return nullptr;
}

Symbol& quotedSymbol(Args& a) {
  if (!is(a[0], Type::Sym)) badArgument("symbolp", a[0]);
  return as<Symbol>(a[0]);
}

Value defunQListRef(Args& a) {
  const Value& list = quotedSymbol(a).value;
  return is(list, Type::List) ? list : nullptr;
}

Value defunQListSet(Args& a) {
  Symbol& symbol = quotedSymbol(a);
  if (!functionFromList(a[1], symbol.name)) throw LispError("bad function: " + printed(a[1]));
  symbol.value = a[1];
  return a[0];
}

const SpecialReg kSpecialForms[] = {
    {"quote", quoteForm, nullptr},    {"setq", setqForm, nullptr},     {"defun", defunForm, nullptr},
    {"defun-q", defunQForm, nullptr}, {"lambda", lambdaForm, nullptr}, {"function", functionForm, nullptr},
    {"progn", prognForm, nullptr},    {"if", ifForm, nullptr},         {"cond", condForm, nullptr},
    {"while", whileForm, nullptr},    {"repeat", repeatForm, nullptr}, {"foreach", foreachForm, nullptr},
    {"and", andForm, andApplied},     {"or", orForm, orApplied},       {nullptr, nullptr, nullptr},
};

const BuiltinReg kFunctionLists[] = {
    {"defun-q-list-ref", defunQListRef, 1, 1},
    {"defun-q-list-set", defunQListSet, 2, 2},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

// Checked as lambda checks its parameters; the list is held by the body.
Value functionFromList(const Value& list, const std::string& name) {
  if (!is(list, Type::List)) return nullptr;
  const Value* definition = &list;
  if (isSymbolNamed(first(list), "LAMBDA")) definition = &rest(list);
  if (!is(*definition, Type::List) || !isListOrNil(first(*definition))) return nullptr;
  std::vector<Symbol*> params, locals;
  splitParameters(first(*definition), params, locals);
  return makeObject<UserFunction>(name, std::move(params), std::move(locals), rest(*definition));
}

void registerSpecialForms() {
  registerSpecials(kSpecialForms);
  registerBuiltins(kFunctionLists);
}

void registerCoreBuiltins() {
  registerSpecialForms();
  registerMathBuiltins();
  registerListBuiltins();
  registerStringBuiltins();
  registerControlBuiltins();
  registerInputOutputBuiltins();
  registerFileBuiltins();
  registerDialogBuiltins();
  registerTestingBuiltins();
}

}  // namespace lisp
