// zqhost test FILES...: each file is run as a script, then the test cases
// it defined (testing.h), each as an evaluation of its own. The results
// go to standard output as TAP, one line a test as it ends, and to a
// JUnit XML file when asked.
#pragma once

#include <string>
#include <vector>

#include "interpreter.h"

namespace lisp {

struct TestFile {
  std::string name;  // as given, which names its tests
  std::string text;
  std::string folder;  // where load looks first; empty for standard input and --eval
};

// True when every file ran to its end and every test passed; false when
// the report cannot be written too, with the reason on standard error.
bool runTestFiles(Interpreter& interpreter, const std::vector<TestFile>& files, const std::string& junitPath);

}  // namespace lisp
