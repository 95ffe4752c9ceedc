// The command line's editing at a terminal, on libedit (BSD licence):
// arrow keys, history kept in a file, Ctrl-C cancelling the line being
// typed or the evaluation under way, Ctrl-D ending an empty line.
#pragma once

#include <memory>
#include <string>

#include "console_io.h"
#include "eval.h"

namespace lisp {

// Null where zqhost is built without libedit (Windows): lines are read
// as they come.
std::unique_ptr<LineEditor> makeLineEditor(const char* program, EvaluatorState& evaluation);

// Where the history is kept: $ZQHOST_HISTORY, else ~/.zqhost_history.
std::string historyPath();

}  // namespace lisp
