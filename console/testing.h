// Tests for script authors: assertions, and test cases that `zqhost test`
// runs and reports (test_report.h).
//
//   (deftest name body...)       a test case of the current suite; it runs
//                                 when `zqhost test` has loaded its file
//   (test-suite "name")           the suite of the tests defined after it
//                                 (at first: the file's name, without .lsp)
//   (assert-equal expected actual [fuzz])  equal, reals within fuzz (1e-9)
//   (assert-true x [message])  (assert-nil x [message])
//   (assert-error function [text])  calling it (no arguments) errs, with
//                                 a message that holds text
// An assertion answers T, or fails with "assertion failed: ...", an error
// like any other, placed where the assertion stands.
#pragma once

#include <string>
#include <vector>

#include "value.h"

namespace lisp {

struct TestCase {
  std::string suite;
  std::string name;
  Value function;
};

void registerTestingBuiltins();
// The suite tests are defined in at first, for the file loaded next.
void startTestFile(const std::string& suite);
// The test cases defined since the last call, in order.
std::vector<TestCase> takeTestCases();

}  // namespace lisp
