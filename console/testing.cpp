#include "testing.h"

#include "builtins.h"
#include "eval.h"
#include "printer.h"

namespace lisp {
namespace {

struct Tests {
  std::string suite = "tests";
  std::vector<TestCase> defined;
};

Tests& tests() {
  static Tests all;
  return all;
}

[[noreturn]] void failed(const std::string& what, Args& a, std::size_t messageAt) {
  std::string message = a.has(messageAt) && a[messageAt] ? a.string(messageAt) + ": " : "";
  throw LispError("assertion failed: " + message + what);
}

// Reals compare within this unless the assertion says otherwise: what a
// computation and a literal in the script differ by.
const double kDefaultFuzz = 1e-9;

Value assertEqual(Args& a) {
  double fuzz = a.has(2) ? a.number(2) : kDefaultFuzz;
  if (equalValues(a[0], a[1], fuzz)) return t();
  throw LispError("assertion failed: expected " + printed(a[0]) + ", got " + printed(a[1]));
}

Value assertTrue(Args& a) {
  if (a[0]) return t();
  failed("expected a true value, got nil", a, 1);
}

Value assertNil(Args& a) {
  if (!a[0]) return t();
  failed("expected nil, got " + printed(a[0]), a, 1);
}

Value assertError(Args& a) {
  Value function = functionDesignator(a[0]);
  const std::string* expected = a.has(1) ? &a.string(1) : nullptr;
  std::string message;
  bool erred = false;
  {
    CatchAllScope catching;
    try {
      std::vector<Value> none;
      applyFunction(function, none);
    } catch (const LispError& error) {
      erred = true;
      message = error.what();
    }
  }
  if (!erred) throw LispError("assertion failed: expected an error, none came");
  if (expected && message.find(*expected) == std::string::npos)
    throw LispError("assertion failed: expected an error with " + printed(a[1]) + ", got \"" + message + "\"");
  return t();
}

Value testSuite(Args& a) {
  tests().suite = a.string(0);
  return a[0];
}

const BuiltinReg kTesting[] = {
    {"assert-equal", assertEqual, 2, 3}, {"assert-true", assertTrue, 1, 2}, {"assert-nil", assertNil, 1, 2},
    {"assert-error", assertError, 1, 2}, {"test-suite", testSuite, 1, 1},   {nullptr, nullptr, 0, 0},
};

// (deftest name body...): the body becomes a function of no arguments.
Value deftestForm(const Value& operands) {
  if (listLength(operands) < 1) throw LispError("too few arguments");
  const Value& name = as<Cons>(operands).car;
  if (!is(name, Type::Sym) && !is(name, Type::Str)) badArgument("symbolp", name);
  std::string text = is(name, Type::Sym) ? as<Symbol>(name).name : as<String>(name).text;
  Value function =
      makeObject<UserFunction>(text, std::vector<Symbol*>(), std::vector<Symbol*>(), as<Cons>(operands).cdr);
  tests().defined.push_back(TestCase{tests().suite, text, function});
  return name;
}

const SpecialReg kTestingForms[] = {{"deftest", deftestForm}, {nullptr, nullptr}};

}  // namespace

void registerTestingBuiltins() {
  registerBuiltins(kTesting);
  registerSpecials(kTestingForms);
}

void startTestFile(const std::string& suite) { tests().suite = suite; }

std::vector<TestCase> takeTestCases() {
  std::vector<TestCase> taken;
  taken.swap(tests().defined);
  return taken;
}

}  // namespace lisp
