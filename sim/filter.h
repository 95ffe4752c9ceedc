// Selection filters as the host's selection applies them: a chain of group
// tests, read once and then asked of each candidate entity's data.
#pragma once

#include "state.h"

namespace zqsim {

class SelectionFilter {
 public:
  // Reads a filter chain; a null chain passes every entity. False when the
  // chain is not a well-formed filter: the selection then fails.
  bool read(const resbuf* chain);
  bool passes(const std::vector<DataGroup>& data) const;
  bool passesAll() const { return m_program.empty(); }

  // How a test compares the entity's value with the filter's.
  enum class Compare { Any, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, BitsAny, BitsAll };
  struct Test {
    int code = 0;
    ValueKind kind = ValueKind::None;
    Compare compare[3] = {Compare::Equal, Compare::Equal, Compare::Equal};  // one per coordinate
    bool wholeVector = false;                                               // a direction: equal or not as a whole
    Value value;
  };

 private:
  // The tests and groupings in postfix order: a test pushes its answer, a
  // grouping takes its operands off and pushes its own. Postfix keeps both
  // reading and asking free of recursion, however deep a filter nests.
  struct Step {
    enum Kind { Ask, And, Or, Xor, Not } kind;
    std::size_t operand;  // Ask: the test's index; groupings: how many operands
  };
  std::vector<Test> m_tests;
  std::vector<Step> m_program;
  mutable std::vector<char> m_answers;
};

}  // namespace zqsim
