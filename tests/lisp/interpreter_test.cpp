// The interpreter core without the host: reading, printing and evaluating.
#include <gtest/gtest.h>

#include <memory>

#include "builtins.h"
#include "eval.h"
#include "interpreter.h"
#include "printer.h"
#include "reader.h"
#include "tests/common/limited_heap.h"
#include "text.h"
#include "value.h"

namespace {

class Interpreter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lisp::registerCoreBuiltins(); }
  // The printed value of the text's last expression, or "; error: ...".
  static std::string run(const std::string& text) {
    try {
      return lisp::printed(lisp::evalText(text));
    } catch (const lisp::LispError& error) {
      return std::string("; error: ") + error.what();
    }
  }
};

TEST_F(Interpreter, ReadsAndPrintsEveryKindOfAtom) {
  const std::pair<const char*, const char*> cases[] = {
      {"'(1 -2 +3 2.5 0.5 1e3 1. nil t sym 1+)", "(1 -2 3 2.5 0.5 1000.0 1.0 nil T SYM 1+)"},
      {"'(a . b)", "(A . B)"},
      {"'(a b . c)", "(A B . C)"},
      {"\"tab\\tnew\\nquote\\\"back\\\\ \\101\"", "\"tab\\tnew\\nquote\\\"back\\\\ A\""},
      {"3000000000", "3.0e+09"},
      {"(/ 1.0 3)", "0.333333"},
      {"1e-7", "1.0e-07"},
      {"'x ;| block\n comment |; ; line comment", "X"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(run(text), expected) << text;
}

TEST_F(Interpreter, MalformedInputIsAnErrorNotACrash) {
  const std::pair<const char*, const char*> cases[] = {
      {"(+ 1 2", "; error: malformed list on input"},     {")", "; error: extra right paren on input"},
      {"\"open", "; error: malformed string on input"},   {"'", "; error: malformed list on input"},
      {"( . a)", "; error: misplaced dot on input"},      {"(a . b c)", "; error: misplaced dot on input"},
      {"(setq a .5)", "; error: misplaced dot on input"}, {"'.5", "; error: misplaced dot on input"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(run(text), expected) << text;
  EXPECT_EQ(run(std::string(100000, '(')), "; error: malformed list on input");
}

TEST_F(Interpreter, ArgumentErrorsReadAsAutoLispWritesThem) {
  const std::pair<const char*, const char*> cases[] = {
      {"(+ 1 \"2\")", "; error: bad argument type: numberp: \"2\""},
      {"(itoa 1.5)", "; error: bad argument type: fixnump: 1.5"},
      {"(strcat \"a\" 1)", "; error: bad argument type: stringp 1"},
      {"(car 1)", "; error: bad argument type: consp 1"},
      {"(length 1)", "; error: bad argument type: listp 1"},
      {"(setq 1 2)", "; error: bad argument type: symbolp 1"},
      {"(undefined-fn)", "; error: no function definition: UNDEFINED-FN"},
      {"(1 2)", "; error: bad function: 1"},
      {"(car)", "; error: too few arguments"},
      {"(car '(1) 2)", "; error: too many arguments"},
      {"((lambda (x) x))", "; error: too few arguments"},
      {"(/ 1 0)", "; error: divide by zero"},
      {"(load \"no such file\")", "; error: LOAD failed: \"no such file\""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(run(text), expected) << text;
}

TEST_F(Interpreter, NestingIsLimitedByMemoryNotByTheReader) {
  // Read in full, however deep; only evaluating or printing it meets the depth limit.
  std::string deep = "(setq l '" + std::string(30000, '(') + std::string(30000, ')') + ") 'read";
  EXPECT_EQ(run(deep), "READ");
  EXPECT_EQ(run("l"), "; error: stack overflow");
  EXPECT_EQ(run("'" + std::string(40000, '\'') + "a 'read"), "READ");
  EXPECT_EQ(run(std::string(2000, '(') + std::string(2000, ')')), "; error: stack overflow");
  // Deeper than 1,000 and within the depth limit: read, evaluated and printed.
  EXPECT_EQ(run("(setq l nil) '" + std::string(1200, '(') + std::string(1200, ')')),
            std::string(1199, '(') + "nil" + std::string(1199, ')'));
}

TEST_F(Interpreter, ANulByteIsRefusedByName) {
  EXPECT_EQ(run(std::string("(princ \"a\0b\")", 13)), "; error: null character (byte 0) in input");
  EXPECT_EQ(run(std::string("'sym\0", 5)), "; error: null character (byte 0) in input");
}

TEST_F(Interpreter, StepsAndDepthAreSettingsSoEveryInputEnds) {
  lisp::Limits bounded;
  bounded.maxSteps = 10000;
  bounded.maxDepth = 100;
  lisp::setLimits(bounded);
  lisp::startTopLevel();
  EXPECT_EQ(run("(while t)"), "; error: evaluation step limit reached");
  lisp::startTopLevel();
  EXPECT_EQ(run("(while t (vl-catch-all-apply 'car '(1)))"), "; error: evaluation step limit reached");
  lisp::startTopLevel();
  EXPECT_EQ(run("(defun down (n) (down (1+ n))) (down 0)"), "; error: stack overflow");
  lisp::setLimits(lisp::Limits());
  lisp::startTopLevel();
  EXPECT_EQ(run("(repeat 20000 (setq x 1)) 'done"), "DONE");
}

// An interpreter's limits and counts are its own: one made inside another
// runs until it goes, and the outer one then runs on as it was.
TEST_F(Interpreter, EachInterpreterOwnsItsStateAndTheOuterRunsAgainAfterIt) {
  lisp::Limits outerLimits = lisp::limits();
  {
    lisp::Limits bounded;
    bounded.maxSteps = 50;
    lisp::Interpreter inner(bounded);
    EXPECT_EQ(&lisp::Interpreter::current(), &inner);
    EXPECT_EQ(run("(repeat 100 (setq x 1))"), "; error: evaluation step limit reached");
    EXPECT_EQ(lisp::evaluator().depth, 0);
  }
  EXPECT_EQ(lisp::limits().maxSteps, outerLimits.maxSteps);
  EXPECT_EQ(run("(repeat 100 (setq x 1)) 'done"), "DONE");
}

// What the command line echoes comes with the top-level value: nothing for
// princ's empty symbol, everything else, nil included.
TEST_F(Interpreter, TheTopLevelValueSaysWhetherTheCommandLineShowsIt) {
  const std::pair<const char*, bool> cases[] = {
      {"(princ)", false}, {"(+ 1 2)", true}, {"nil", true}, {"(setq q (princ))", false}, {"'sym", true},
  };
  for (const auto& [text, shown] : cases) {
    lisp::TextSource source(text);
    lisp::Value form;
    ASSERT_TRUE(lisp::readExpression(source, form));
    EXPECT_EQ(lisp::evalTopLevel(form).shown, shown) << text;
  }
}

TEST_F(Interpreter, RedefiningAFunctionFreesItsOldBody) {
  run("(defun f (x) (list x \"old body\" (f x)))");
  lisp::Value oldFunction = lisp::as<lisp::Symbol>(lisp::intern("F")).value;
  run("(defun f (x) x)");
  EXPECT_EQ(oldFunction.useCount(), 1u);  // held here alone: it goes with this value
}

TEST_F(Interpreter, RunningOutOfMemoryIsAnErrorAndTheSessionGoesOn) {
  run("(setq l nil)");
  ::testing::internal::CaptureStdout();
  limited_heap::byteLimit = limited_heap::bytesInUse + (64 << 20);
  bool finished = lisp::runScript("(princ \"before\") (while t (setq l (cons 1 l)))");
  limited_heap::byteLimit = limited_heap::kNoLimit;
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(finished);
  EXPECT_EQ(printed, "before\n; error: insufficient memory\n");
  // The long list is freed without recursion or allocation, and work goes on.
  EXPECT_EQ(run("(setq l nil) (length (list 1 2 3))"), "3");
}

TEST_F(Interpreter, RunawayRecursionIsStopped) {
  EXPECT_EQ(run("(defun down (n) (down (1+ n))) (down 0)"), "; error: stack overflow");
  // Afterwards the interpreter is usable and the bindings are restored.
  EXPECT_EQ(run("(setq n 'outer) (defun f (n) n) (f 1) n"), "OUTER");
}

TEST_F(Interpreter, BindsDynamicallyAndRestoresOnError) {
  EXPECT_EQ(run("(setq v 'global) (defun get-v () v) (defun with-v (v) (get-v)) (with-v 'local)"), "LOCAL");
  EXPECT_EQ(run("(defun bad (v / w) (setq w 1) (car 1)) (bad 'inside)"), "; error: bad argument type: consp 1");
  EXPECT_EQ(run("(list v w)"), "(GLOBAL nil)");
}

TEST_F(Interpreter, LongListsAreBuiltAndFreedWithoutDeepRecursion) {
  EXPECT_EQ(run("(setq l nil) (repeat 200000 (setq l (cons 1 l))) (setq n (length l)) (setq l nil) n"), "200000");
}

TEST_F(Interpreter, DeepDataEndsInAnErrorNotACrash) {
  const std::string nested = "(setq l nil m nil) (repeat 200000 (setq l (list l) m (list m))) ";
  const std::pair<std::string, const char*> cases[] = {
      {"(setq l nil m nil) (repeat 300000 (setq l (cons 1 l) m (cons 1 m))) (equal l m)", "T"},
      {nested + "(equal l m)", "; error: stack overflow"},
      {nested + "l", "; error: stack overflow"},
      {nested + "(setq l nil m nil) 'freed", "FREED"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(run(text), expected) << text.substr(0, 60);
  run("(setq l nil m nil)");
}

TEST(Text, Utf16AndUtf32AgreeOnCharactersOutsideTheBasicPlane) {
  std::string utf8 = "a\xE6\x97\xA5\xF0\x9F\x98\x80";  // a, 日, an emoji
  std::wstring wide = lisp::toWide(utf8);
  EXPECT_EQ(wide.size(), sizeof(wchar_t) == 2 ? 4u : 3u);
  EXPECT_EQ(lisp::toUtf8(wide), utf8);
  EXPECT_EQ(lisp::toCodePoints(utf8).size(), 3u);
  EXPECT_EQ(lisp::toCodePoints("\xE6\x97").size(), 2u);  // a cut sequence: one character per byte
}

TEST(Text, BytesThatAreNotUtf8MakeTheRoundTripUnchanged) {
  const std::string texts[] = {
      "caf\xE9",     "\x93\xFA\x96\x7B", "\xC0\x80 overlong", "\xED\xA0\x80 surrogate", "\xF4\x90\x80\x80 too large",
      "\xF0\x9F\x98"};
  for (const std::string& text : texts) {
    EXPECT_EQ(lisp::toUtf8(lisp::toWide(text)), text);
    EXPECT_EQ(lisp::fromCodePoints(lisp::toCodePoints(text)), text);
    EXPECT_EQ(lisp::toCodePoints(text).size(), text.size()) << "each byte one character";
  }
}

}  // namespace
