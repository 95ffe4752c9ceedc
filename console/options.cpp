#include "options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../common/utf8.h"

namespace zqhost {

const char* const kVersion = "zqhost 1.0.3";

namespace {

// An option with a value is given once, and its value is not empty: a
// second one, or an empty name left by an unset shell variable, is a
// mistake that would otherwise lose a drawing.
bool once(std::string& slot, const char* option, const std::string& value, std::string& error) {
  if (value.empty()) {
    error = std::string(option) + " needs a name, not an empty one";
    return false;
  }
  if (!slot.empty()) {
    error = std::string(option) + " is given twice (" + utf8::shown(slot) + " and " + utf8::shown(value) + ")";
    return false;
  }
  slot = value;
  return true;
}

bool takeModule(Options& options, const std::string& value, std::string& error) {
  return once(options.module, "--module", value, error);
}

bool takeOpen(Options& options, const std::string& value, std::string& error) {
  if (value == "-") {
    error = "--open takes a drawing's file, not standard input (a file named - is ./-)";
    return false;
  }
  return once(options.open, "--open", value, error);
}

bool takeSave(Options& options, const std::string& value, std::string& error) {
  return once(options.save, "--save", value, error);
}

bool takePath(Options& options, const std::string& value, std::string& error) {
  return once(options.path, "--path", value, error);
}

bool takeCodePage(Options& options, const std::string& value, std::string& error) {
  return once(options.codePage, "--codepage", value, error);
}

bool takeSaveAs(Options& options, const std::string& value, std::string& error) {
  if (value != "ascii" && value != "binary" && !value.empty()) {
    error = "--save-as takes ascii or binary, not " + utf8::shown(value);
    return false;
  }
  return once(options.saveAs, "--save-as", value, error);
}

bool takeAnswers(Options& options, const std::string& value, std::string& error) {
  return once(options.answers, "--answers", value, error);
}

bool takeEval(Options& options, const std::string& value, std::string& error) {
  if (value.empty()) {
    error = "--eval needs an expression, not an empty one";
    return false;
  }
  options.scripts.push_back(ScriptArgument{value, true});
  return true;
}

// A count or a number of seconds: a positive number, written in full,
// `what` in the complaint.
bool positive(std::string& slot, const char* option, const std::string& value, bool whole, const char* what,
              std::string& error) {
  char* end = nullptr;
  double number = std::strtod(value.c_str(), &end);
  bool digits = value.find_first_not_of(whole ? "0123456789" : "0123456789.") == std::string::npos;
  if (value.empty() || !digits || *end != '\0' || !(number > 0 && number < 1e15)) {
    error = std::string(option) + " takes " + what + " above 0, not " + utf8::shown(value);
    return false;
  }
  return once(slot, option, value, error);
}

bool takeMaxSteps(Options& options, const std::string& value, std::string& error) {
  return positive(options.maxSteps, "--max-steps", value, true, "a whole number", error);
}

bool takeTimeout(Options& options, const std::string& value, std::string& error) {
  return positive(options.timeout, "--timeout", value, false, "a number of seconds", error);
}

bool takeScriptCodePage(Options& options, const std::string& value, std::string& error) {
  return once(options.scriptCodePage, "--script-codepage", value, error);
}

bool takeKeepGoing(Options& options, const std::string&, std::string&) { return options.keepGoing = true; }

bool takeSvgBefore(Options& options, const std::string& value, std::string& error) {
  return once(options.svgBefore, "--svg-before", value, error);
}

bool takeSvg(Options& options, const std::string& value, std::string& error) {
  return once(options.svg, "--svg", value, error);
}

// The drawing's JSON report, or with test the JUnit XML of the tests
// (junit:FILE; TAP always goes to standard output): one of each.
bool takeReport(Options& options, const std::string& value, std::string& error) {
  if (value.compare(0, 6, "junit:") == 0) return once(options.junitReport, "--report junit:", value.substr(6), error);
  return once(options.report, "--report", value, error);
}

bool takeHelp(Options& options, const std::string&, std::string&) { return options.help = true; }
bool takeVersion(Options& options, const std::string&, std::string&) { return options.version = true; }
bool takeBuiltins(Options& options, const std::string&, std::string&) { return options.builtins = true; }

struct Option {
  const char* name;
  const char* alias;  // a short name, or null
  const char* value;  // what its value is, or null for an option without one
  const char* help;   // a line end in it continues the help on the next line
  bool (*take)(Options& options, const std::string& value, std::string& error);
};

const Option kOptions[] = {
    {"--module", nullptr, "PATH", "the module to load (default: beside zqhost)", takeModule},
    {"--open", nullptr, "FILE.dxf", "the drawing to work on (default: a new one), ASCII or binary", takeOpen},
    {"--codepage", nullptr, "NAME",
     "the code page of a drawing before release 2007 that names\n"
     "none (ANSI_932, say; default: ANSI_1252)",
     takeCodePage},
    {"--save", nullptr, "OUT.dxf",
     "where to save the drawing when every script ran to its end;\n"
     "- writes it to standard output (what scripts print then goes\n"
     "to standard error)",
     takeSave},
    {"--path", nullptr, "FOLDERS",
     "where findfile and load look after the script's folder and\n"
     "the current one (';'-separated; then ZQHOST_PATH's)",
     takePath},
    {"--save-as", nullptr, "FORMAT", "ascii or binary DXF (default: the form it came in)", takeSaveAs},
    {"--answers", nullptr, "FILE",
     "answer the prompts from FILE, one answer a line (below),\n"
     "not from standard input",
     takeAnswers},
    {"--eval", "-e", "EXPR", "run the expressions EXPR as a script, in its turn", takeEval},
    {"--script-codepage", nullptr, "NAME",
     "the code page scripts, files they load and answers are\n"
     "saved in (default UTF-8): 932, CP1252, ANSI_932, SHIFT_JIS...;\n"
     "drawing: the one the opened drawing's $DWGCODEPAGE names",
     takeScriptCodePage},
    {"--keep-going", "-k", nullptr, "run every script, also after one stopped on an error", takeKeepGoing},
    {"--max-steps", nullptr, "N", "end each top-level expression after N steps of evaluation", takeMaxSteps},
    {"--timeout", nullptr, "SECONDS", "end the run once SECONDS have passed", takeTimeout},
    {"--svg-before", nullptr, "FILE", "an SVG picture of the drawing as opened, with its groups", takeSvgBefore},
    {"--svg", nullptr, "FILE", "an SVG picture of the drawing as the scripts left it", takeSvg},
    {"--report", nullptr, "json|FILE",
     "the drawing's groups and entities as the scripts left them,\n"
     "as JSON: on standard output for json (what scripts print\n"
     "then goes to standard error), else into the file named;\n"
     "with test, junit:FILE writes the tests' JUnit XML there",
     takeReport},
    {"--help", "-h", nullptr, "show this help", takeHelp},
    {"--version", nullptr, nullptr, "show the version", takeVersion},
    {"--builtins", nullptr, nullptr, "list every built-in function and system variable (as the README has them)",
     takeBuiltins},
};

const char* const kAbout = "  Runs each script against a drawing with the module loaded, or reads\n"
                           "  expressions from standard input when no script is given and nothing\n"
                           "  is to be shown (--svg, --svg-before, --report). With test, runs each\n"
                           "  file, then the test cases it defined (deftest), and reports them.\n";

const char* const kDetails = "  Each option is given once, with a value that is not empty; the value\n"
                             "  may follow it as one argument: --save=OUT.dxf.\n"
                             "\n"
                             "  Nothing is saved after an error, in a script or an expression typed, nor\n"
                             "  when the output could not be written. The file saved is replaced only by\n"
                             "  a complete one, which keeps its mode (and owner, where permitted); a\n"
                             "  symbolic link is followed and the file it names written. A folder,\n"
                             "  device, FIFO or socket, a read-only file and a file with other names\n"
                             "  (hard links) are never replaced: make the file writable, or save\n"
                             "  elsewhere.\n"
                             "\n"
                             "Scripts run in turn; the first that stops on an error ends the run, unless\n"
                             "  --keep-going is given. An error is printed as the host prints it, and on\n"
                             "  standard error with its place (FILE:LINE:COLUMN) and the functions it\n"
                             "  left, innermost first.\n"
                             "\n"
                             "Answers (typed, or one a line in --answers FILE): entity handles, * or ALL,\n"
                             "  L (the last entity), P (the previous selection), W or C and two corners\n"
                             "  (W 0,0 10,10); a point x,y[,z]; a number, a distance, a keyword; an\n"
                             "  empty line or <Enter>; <Esc> cancels the prompt. Answers left over, or\n"
                             "  a prompt met when none is left, are named at the end and make the status 1.\n"
                             "\n"
                             "Exit status: 0 every script ran to its end (and the drawing was saved);\n"
                             "  1 a script, or an expression typed, stopped on an error (a file that\n"
                             "  (close) could not write is one, so is the time or the step limit), or\n"
                             "  answers were left over or missing; N a script ended with (exit N);\n"
                             "  2 a usage error, a file that cannot be read or saved, or output that\n"
                             "  cannot be written (a full disk); 3 the module broke the host's contract;\n"
                             "  128+N stopped by signal N, the drawing file as it was.";

const Option* findOption(const std::string& name) {
  for (const Option& option : kOptions)
    if (name == option.name || (option.alias != nullptr && name == option.alias)) return &option;
  return nullptr;
}

bool takeScript(Options& options, const std::string& arg, std::string& error) {
  if (arg.empty()) {
    error = "a script needs a name, not an empty one";
    return false;
  }
  auto isStandardInput = [](const ScriptArgument& script) { return !script.expression && script.text == "-"; };
  if (arg == "-" && std::any_of(options.scripts.begin(), options.scripts.end(), isStandardInput)) {
    error = "standard input (-) is read once";
    return false;
  }
  options.scripts.push_back(ScriptArgument{arg, false});
  return true;
}

// The option argv[i] names, and its value: after '=' in the same argument
// (--save=OUT.dxf), or the next argument, which `i` then moves past.
bool takeOption(int argc, char** argv, int& i, Options& options, std::string& error) {
  std::string arg = argv[i];
  std::size_t equals = arg.compare(0, 2, "--") == 0 ? arg.find('=') : std::string::npos;
  const Option* option = findOption(arg.substr(0, equals));
  if (option == nullptr) {
    error = "unknown option " + utf8::shown(arg.substr(0, equals));
    return false;
  }
  bool inOneArgument = equals != std::string::npos;
  if (option->value == nullptr) {
    if (inOneArgument) error = std::string(option->name) + " takes no value";
    return !inOneArgument && option->take(options, "", error);
  }
  if (!inOneArgument && i + 1 == argc) {
    error = std::string(option->name) + " needs " + option->value;
    return false;
  }
  return option->take(options, inOneArgument ? arg.substr(equals + 1) : argv[++i], error);
}

}  // namespace

// Too many options to list on one line: the help lists them.
std::string usageLine() {
  return "usage: zqhost [OPTION...] [--] [SCRIPT.lsp | - ...]\n       zqhost [OPTION...] test TEST.lsp...";
}

std::string usage() {
  std::string text = usageLine() + "\n" + kAbout;
  auto row = [&text](const std::string& names, const std::string& help) {
    const std::size_t kColumn = 23;
    text += "  " + names + std::string(names.size() < kColumn ? kColumn - names.size() : 1, ' ');
    for (char c : help) text += c == '\n' ? "\n" + std::string(kColumn + 2, ' ') : std::string(1, c);
    text += "\n";
  };
  row("-", "read a script from standard input");
  row("--", "end the options: every argument after it is a script");
  for (const Option& option : kOptions) {
    std::string names = option.alias != nullptr ? std::string(option.alias) + ", " + option.name : option.name;
    row(option.value != nullptr ? names + " " + option.value : names, option.help);
  }
  return text + kDetails;
}

// The arguments into options and scripts; false with the reason on a usage
// error. After "--" every argument is a script; "-" is standard input.
bool parseArguments(int argc, char** argv, Options& options, std::string& error) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (isOption && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!isOption && !optionsEnded && arg == "test" && options.scripts.empty() && !options.testing) {
      options.testing = true;
      continue;
    }
    if (!(isOption ? takeOption(argc, argv, i, options, error) : takeScript(options, arg, error))) return false;
  }
  return true;
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "zqhost: %s\n%s\n(zqhost --help tells more)\n", message.c_str(), usageLine().c_str());
  return 2;
}

}  // namespace zqhost
