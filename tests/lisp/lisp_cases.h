// Table-driven tests of the interpreter: each row is LISP text and what its
// last expression prints as (prin1), or "; error: message" when it ends in
// an error. Rows are evaluated as the console evaluates a script's forms,
// one top-level form after another, but an error does not stop the row:
// the forms after it run, so a row can look at what the error left.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "builtins.h"
#include "eval.h"
#include "interpreter.h"
#include "printer.h"
#include "reader.h"
#include "sysvars.h"
#include "tests/common/case_names.h"

struct LispCase {
  const char* code;
  const char* expected;
};

inline std::ostream& operator<<(std::ostream& out, const LispCase& c) {
  return out << c.code << "  =>  " << c.expected;
}

// A test name from the row's text: its letters and digits, numbered.
inline std::string lispCaseName(const ::testing::TestParamInfo<LispCase>& info) {
  return testNameOf(std::to_string(info.index) + "_" + std::string(info.param.code).substr(0, 46), info.index);
}

inline std::string evaluate(const std::string& text) {
  lisp::TextSource source(text);
  std::string result = "nil";
  for (;;) {
    lisp::startTopLevel();
    lisp::Value form;
    try {
      if (!lisp::readExpression(source, form)) break;
    } catch (const lisp::LispError& error) {
      return std::string("; error: ") + error.what();  // input after it is not read
    }
    try {
      result = lisp::printed(lisp::eval(form));
    } catch (lisp::LispError& error) {
      try {
        lisp::reportError(error);
      } catch (const lisp::LispError& nested) {
        error.handled = false;
      }
      result = std::string(error.handled ? "; handled: " : "; error: ") + error.what();
    }
  }
  return result;
}

// A row of the drawing's tables: what it checks, one expression, and what
// the expression prints (prin1) or "; error: ..." for the error it ends in.
struct DrawingCase {
  const char* what;
  const char* expression;
  const char* expected;
};

inline std::ostream& operator<<(std::ostream& out, const DrawingCase& c) { return out << c.expression; }

// The text evaluated as a whole: its last value as prin1 prints it, or
// "; error: message" for the error that ended it.
inline std::string printedOrError(const std::string& text) {
  try {
    return lisp::printed(lisp::evalText(text));
  } catch (const lisp::LispError& error) {
    return std::string("; error: ") + error.what();
  }
}

class LispTable : public ::testing::TestWithParam<LispCase> {
 protected:
  static void SetUpTestSuite() { lisp::registerCoreBuiltins(); }
  // Rows share one interpreter when they run in one process: each starts
  // from the defaults.
  void SetUp() override {
    lisp::resetSystemVariables();
    lisp::as<lisp::Symbol>(lisp::intern("*ERROR*")).value = nullptr;
  }
  void check() {
    const LispCase& c = GetParam();
    EXPECT_EQ(evaluate(c.code), c.expected) << c.code;
  }
};
