// Running LISP text: a script as load runs it, or a read-eval-print loop
// over standard input as the CAD command line runs it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "eval.h"
#include "value.h"

namespace lisp {

// A file's text with line ends made alike; false when it cannot be read.
bool readFile(const std::string& path, std::string& text);
// The same for a stream read to its end (a script on standard input).
bool readStream(std::FILE* stream, std::string& text);

// An interpreter: the evaluator's state (eval.h) and the memory held
// back for the way out of an error. The one made last and still alive is
// the one that runs: eval and the built-ins work in it. A program that
// makes none gets one on first use, with the default limits.
class Interpreter {
 public:
  explicit Interpreter(const Limits& limits = Limits());
  ~Interpreter();  // the interpreter made before it runs again
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  static Interpreter& current();
  EvaluatorState& state() { return m_state; }

  // Evaluates every expression of the text and answers the last value.
  // Errors propagate to the caller. `name` (a file's) places its forms
  // and errors; text without one is not placed.
  Value evalText(const std::string& text, const std::string& name = "");
  // Runs a script to its end or its first error, which is printed as
  // "; error: ..." and, with its place and the user functions it left, on
  // standard error; answers false on an error.
  bool runScript(const std::string& text, const std::string& name = "");
  // Reads and evaluates standard input, echoing each value that its form
  // says the command line shows. An error ends only its expression;
  // answers false when any expression ended in one.
  bool runRepl();
  // Calls a function of no arguments (a test case) as a top-level
  // evaluation of its own; on an error, false with its message and place.
  bool runTest(const Value& function, std::string& message, std::string& where);

 private:
  template <class Step>
  bool topLevel(Step step, bool typed);
  void renewReserve();

  EvaluatorState m_state;
  std::unique_ptr<char[]> m_reserve;
  Interpreter* m_outer;
};

// The running interpreter's evalText and runScript.
Value evalText(const std::string& text, const std::string& name = "");
bool runScript(const std::string& text, const std::string& name = "");

}  // namespace lisp
