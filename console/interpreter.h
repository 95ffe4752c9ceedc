// Running LISP text: a script as load runs it, or a read-eval-print loop
// over standard input as the CAD command line runs it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "value.h"

namespace lisp {

// A file's text with line ends made alike; false when it cannot be read.
bool readFile(const std::string& path, std::string& text);
// The same for a stream read to its end (a script on standard input).
bool readStream(std::FILE* stream, std::string& text);

// Evaluates every expression of the text and answers the last value.
// Errors propagate to the caller.
Value evalText(const std::string& text);

// Runs a script to its end or its first error, which is printed as
// "; error: ..."; answers false on an error.
bool runScript(const std::string& text);

// Reads and evaluates standard input, echoing each value with prin1
// unless `silent` says the value is not to be shown. An error ends only
// its expression; answers false when any expression ended in one.
bool runRepl(const std::function<bool(const Value& form, const Value& value)>& silent);

}  // namespace lisp
