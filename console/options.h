// zqhost's command line: the options, one table (kOptions, options.cpp)
// that the help is made from, and the scripts to run, in their order.
#pragma once

#include <string>
#include <vector>

namespace zqhost {

extern const char* const kVersion;

// A script to run: a file, standard input ("-") or an expression (--eval).
struct ScriptArgument {
  std::string text;
  bool expression = false;
};

struct Options {
  std::string module, open, save, path, codePage, saveAs, answers;
  std::string svgBefore, svg, report;  // what is shown of the drawing; report: "json" or a file
  std::vector<ScriptArgument> scripts;
  std::string maxSteps, timeout;  // as given; checked when taken
  std::string junitReport;        // with test: --report junit:FILE
  std::string scriptCodePage;     // as given; "drawing": the opened drawing's
  bool help = false, version = false, builtins = false, keepGoing = false, testing = false;
};

// The arguments into options and scripts; false with the reason on a usage
// error. After "--" every argument is a script; "-" is standard input;
// "test" before the first script runs the scripts as tests.
bool parseArguments(int argc, char** argv, Options& options, std::string& error);
// The help, made from the table.
std::string usage();
// A usage error: the reason and the usage line on standard error; 2.
int usageError(const std::string& message);

}  // namespace zqhost
