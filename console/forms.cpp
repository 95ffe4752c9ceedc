// The forms that see their operands unevaluated: quote, setq, defun,
// lambda, progn, if, cond, while, repeat, foreach, and, or, function.
#include "builtins.h"
#include "eval.h"
#include "printer.h"

namespace lisp {
namespace {

std::vector<Value> operandsOf(const Value& operands, std::size_t least, std::size_t most) {
  std::vector<Value> items = listItems(operands);
  if (items.size() < least) throw LispError("too few arguments");
  if (items.size() > most) throw LispError("too many arguments");
  return items;
}

const std::size_t kAny = static_cast<std::size_t>(-1);

Value quoteForm(const Value& operands) { return operandsOf(operands, 1, 1)[0]; }

Value setqForm(const Value& operands) {
  std::vector<Value> items = listItems(operands);
  if (items.size() % 2 != 0) throw LispError("too few arguments");
  Value value;
  for (std::size_t i = 0; i < items.size(); i += 2) {
    if (!is(items[i], Type::Sym) || items[i] == t()) badArgument("symbolp", items[i]);
    value = eval(items[i + 1]);
    as<Symbol>(items[i]).value = value;
  }
  return value;
}

// (args / locals): the symbols before and after the slash.
void splitParameters(const Value& list, Value& params, Value& locals) {
  if (!isListOrNil(list)) badArgument("listp", list);
  std::vector<Value> before, after;
  bool slash = false;
  for (const Value& p : listItems(list)) {
    if (!is(p, Type::Sym)) badArgument("symbolp", p);
    if (as<Symbol>(p).name == "/" && !slash) {
      slash = true;
      continue;
    }
    (slash ? after : before).push_back(p);
  }
  params = makeList(before);
  locals = makeList(after);
}

Value defunForm(const Value& operands) {
  std::vector<Value> items = operandsOf(operands, 2, kAny);
  if (!is(items[0], Type::Sym)) badArgument("symbolp", items[0]);
  Value params, locals;
  splitParameters(items[1], params, locals);
  Symbol& name = as<Symbol>(items[0]);
  name.value = std::make_shared<UserFunction>(name.name, params, locals, cdr(cdr(operands)));
  return items[0];
}

Value lambdaForm(const Value& operands) {
  std::vector<Value> items = operandsOf(operands, 1, kAny);
  Value params, locals;
  splitParameters(items[0], params, locals);
  return std::make_shared<UserFunction>("LAMBDA", params, locals, cdr(operands));
}

Value functionForm(const Value& operands) {
  Value designator = operandsOf(operands, 1, 1)[0];
  return isSymbolNamed(car(designator), "LAMBDA") ? eval(designator) : designator;
}

Value prognForm(const Value& operands) { return evalBody(operands); }

Value ifForm(const Value& operands) {
  std::vector<Value> items = operandsOf(operands, 2, 3);
  if (eval(items[0])) return eval(items[1]);
  return items.size() == 3 ? eval(items[2]) : nullptr;
}

Value condForm(const Value& operands) {
  for (const Value& clause : listItems(operands)) {
    if (!is(clause, Type::List)) badArgument("listp", clause);
    Value test = eval(car(clause));
    if (test) return cdr(clause) ? evalBody(cdr(clause)) : test;
  }
  return nullptr;
}

Value whileForm(const Value& operands) {
  operandsOf(operands, 1, kAny);
  Value result;
  while (countStep(), eval(car(operands))) result = evalBody(cdr(operands));
  return result;
}

Value repeatForm(const Value& operands) {
  operandsOf(operands, 1, kAny);
  Value count = eval(car(operands));
  if (!is(count, Type::Int)) badArgument("fixnump", count);
  Value result;
  for (std::int32_t i = 0; i < as<Integer>(count).value; ++i) {
    countStep();
    result = evalBody(cdr(operands));
  }
  return result;
}

Value foreachForm(const Value& operands) {
  std::vector<Value> items = operandsOf(operands, 2, kAny);
  if (!is(items[0], Type::Sym)) badArgument("symbolp", items[0]);
  Value list = eval(items[1]);
  if (!isListOrNil(list)) badArgument("listp", list);
  DynamicBindings binding;
  binding.bind(items[0], nullptr);
  Symbol& variable = as<Symbol>(items[0]);
  Value result;
  for (const Value& item : listItems(list)) {
    countStep();
    variable.value = item;
    result = evalBody(cdr(cdr(operands)));
  }
  return result;
}

Value andForm(const Value& operands) {
  for (const Value& form : listItems(operands))
    if (!eval(form)) return nullptr;
  return t();
}

Value orForm(const Value& operands) {
  for (const Value& form : listItems(operands))
    if (eval(form)) return t();
  return nullptr;
}

const SpecialReg kSpecialForms[] = {
    {"quote", quoteForm},   {"setq", setqForm},         {"defun", defunForm},
    {"lambda", lambdaForm}, {"function", functionForm}, {"progn", prognForm},
    {"if", ifForm},         {"cond", condForm},         {"while", whileForm},
    {"repeat", repeatForm}, {"foreach", foreachForm},   {"and", andForm},
    {"or", orForm},         {nullptr, nullptr},
};

}  // namespace

void registerSpecialForms() { registerSpecials(kSpecialForms); }

void registerCoreBuiltins() {
  registerSpecialForms();
  registerMathBuiltins();
  registerListBuiltins();
  registerStringBuiltins();
  registerControlBuiltins();
  registerInputOutputBuiltins();
}

}  // namespace lisp
