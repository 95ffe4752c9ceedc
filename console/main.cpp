// zqhost [OPTION...] [--] [SCRIPT.lsp | - ...]
//
// Loads the module as the CAD host does and runs each script in turn ("-"
// reads one from standard input), or, with none, reads expressions from
// standard input as the command line does, on the drawing opened (or a new
// one); then saves the drawing when every script ran to its end, and
// shows it (a picture, a report) as the scripts left it. The options are
// the table kOptions; how a save goes and the exit statuses
// are in the help (kDetails).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <pthread.h>
#endif

#include "../common/utf8.h"
#include "../dxf/dxf.h"
#include "../objects/builtins.h"
#include "../picture/picture.h"
#include "builtins.h"
#include "commands/command_line.h"
#include "console_io.h"
#include "drawing_variables.h"
#include "eval.h"
#include "interpreter.h"
#include "printer.h"
#include "search_path.h"
#include "session.h"
#include "signals.h"
#include "sysvars.h"

namespace {

const char* const kVersion = "zqhost 1.0.3";

// ---- The command line ----

struct Options {
  std::string module, open, save, path, codePage, saveAs;
  std::string svgBefore, svg, report;  // what is shown of the drawing; report: "json" or a file
  std::vector<std::string> scripts;    // paths; "-" for standard input
  bool help = false, version = false, builtins = false;
};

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

bool takeSvgBefore(Options& options, const std::string& value, std::string& error) {
  return once(options.svgBefore, "--svg-before", value, error);
}

bool takeSvg(Options& options, const std::string& value, std::string& error) {
  return once(options.svg, "--svg", value, error);
}

bool takeReport(Options& options, const std::string& value, std::string& error) {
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
    {"--svg-before", nullptr, "FILE", "an SVG picture of the drawing as opened, with its groups", takeSvgBefore},
    {"--svg", nullptr, "FILE", "an SVG picture of the drawing as the scripts left it", takeSvg},
    {"--report", nullptr, "json|FILE",
     "the drawing's groups and entities as the scripts left them,\n"
     "as JSON: on standard output for json (what scripts print\n"
     "then goes to standard error), else into the file named",
     takeReport},
    {"--help", "-h", nullptr, "show this help", takeHelp},
    {"--version", nullptr, nullptr, "show the version", takeVersion},
    {"--builtins", nullptr, nullptr, "list every built-in function and system variable (as the README has them)",
     takeBuiltins},
};

const char* const kAbout = "  Runs each script against a drawing with the module loaded, or reads\n"
                           "  expressions from standard input when no script is given and nothing\n"
                           "  is to be shown (--svg, --svg-before, --report).\n";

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
                             "Exit status: 0 every script ran to its end (and the drawing was saved);\n"
                             "  1 a script, or an expression typed, stopped on an error (a file that\n"
                             "  (close) could not write is one); 2 a usage error, a file that cannot be\n"
                             "  read or saved, or output that cannot be written (a full disk); 3 the\n"
                             "  module broke the host's contract; 128+N stopped by signal N, the drawing\n"
                             "  file as it was.";

std::string usageLine() {
  std::string text = "usage: zqhost";
  for (const Option& option : kOptions)
    if (option.value != nullptr) text += std::string(" [") + option.name + " " + option.value + "]";
  return text + " [--] [SCRIPT.lsp | - ...]";
}

std::string usage() {
  std::string text = usageLine() + "\n" + kAbout;
  auto row = [&text](const std::string& names, const std::string& help) {
    const std::size_t kColumn = 19;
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
  if (arg == "-" && std::find(options.scripts.begin(), options.scripts.end(), "-") != options.scripts.end()) {
    error = "standard input (-) is read once";
    return false;
  }
  options.scripts.push_back(arg);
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
    if (!(isOption ? takeOption(argc, argv, i, options, error) : takeScript(options, arg, error))) return false;
  }
  return true;
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "zqhost: %s\n%s\n(zqhost --help tells more)\n", message.c_str(), usageLine().c_str());
  return 2;
}

// ---- The run ----

// The console gives its interpreter a stack of this size, whatever the
// shell's limit, and so can allow deeper recursion than the default.
const std::size_t kInterpreterStack = 256u << 20;
const int kConsoleDepth = 50000;

int reportBreach(const lisp::HostBreach& breach) {
  lisp::out().freshLine();
  lisp::out().flush();
  for (const std::string& name : breach.breaches) std::fprintf(stderr, "zqhost: contract breach: %s\n", name.c_str());
  return 3;
}

bool isLiveSelectionSet(const std::int64_t words[2]) { return zqsim::isLiveSelectionSet(words); }

// A script's text and the folder it came from (empty for standard input),
// where findfile and load look first while it runs.
struct Script {
  std::string text;
  std::string folder;
};

int run(lisp::Interpreter& interpreter, lisp::HostSession& session, const std::vector<Script>& scripts, bool repl) {
  int status = 0;
  if (scripts.empty() && repl && !interpreter.runRepl()) status = 1;
  for (const Script& script : scripts) {
    lisp::setScriptFolder(script.folder);
    if (!interpreter.runScript(script.text)) status = 1;
  }
  session.stop();
  lisp::out().freshLine();
  lisp::out().flush();
  return status;
}

// The drawing as a file on standard output, where the scripts' output is
// not (it went to standard error).
bool writeToStandardOutput(zqsim::FileFormat format, std::string& error) {
#if defined(_WIN32)
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (zqsim::writeDrawing(stdout, error, format)) return true;
  error = "standard output: " + error + ": not saved";
  return false;
}

// A drawing is saved only after every script ran to its end (or, with
// none, every expression typed), so that a script stopped half-way
// changes no file.
zqsim::FileFormat formatOf(const std::string& saveAs) {
  if (saveAs.empty()) return zqsim::FileFormat::AsOpened;
  return saveAs == "binary" ? zqsim::FileFormat::Binary : zqsim::FileFormat::Ascii;
}

int save(int status, const std::string& path, zqsim::FileFormat format, bool typed) {
  if (path.empty()) return status;
  std::string target = path == "-" ? "the drawing" : utf8::shown(path, 200);
  if (status != 0) {
    std::fprintf(stderr, "zqhost: %s not saved: %s stopped on an error\n", target.c_str(),
                 typed ? "an expression" : "a script");
    return status;
  }
  if (!lisp::out().failure().empty()) {
    std::fprintf(stderr, "zqhost: %s not saved: the output could not be written\n", target.c_str());
    return 2;
  }
  std::string error;
  if (path == "-" ? writeToStandardOutput(format, error) : zqsim::saveDrawing(path, error, format)) return status;
  std::fprintf(stderr, "zqhost: %s\n", error.c_str());
  return 2;
}

// A file of what the console shows; false, with the reason on standard
// error, when it cannot be written.
bool written(const std::string& path, const std::string& text) {
  std::string error;
  if (picture::writeText(path, text, error)) return true;
  std::fprintf(stderr, "zqhost: %s\n", error.c_str());
  return false;
}

bool writePicture(const std::string& path) { return path.empty() || written(path, picture::svgPicture()); }

// The drawing as the scripts left it, whether or not they ran to their end:
// what a script did before it stopped is worth seeing too.
int show(int status, const Options& options) {
  if (!writePicture(options.svg)) return 2;
  if (options.report.empty()) return status;
  std::string report = picture::jsonReport();
  if (options.report != "json") return written(options.report, report) ? status : 2;
  if (std::fwrite(report.data(), 1, report.size(), stdout) == report.size() && std::fflush(stdout) == 0) return status;
  std::fprintf(stderr, "zqhost: the report could not be written to standard output\n");
  return 2;
}

// A module named without a folder is the file in the current folder, as
// a user means it, not a library for the loader to search for.
std::string modulePathFrom(const std::string& given) {
  std::filesystem::path path(given);
  return path.has_parent_path() ? given : (std::filesystem::current_path() / path).string();
}

std::FILE* openScript(const std::string& path) {
#if defined(_WIN32)
  return _wfopen(utf8::toWide(path).c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// The text of a script: a file, or standard input for "-". A script that
// cannot be read is named with the system's reason.
bool readScript(const std::string& arg, std::string& text) {
  std::string name = arg == "-" ? "standard input" : utf8::shown(arg, 200);
  std::error_code failed;
  if (arg != "-" && std::filesystem::is_directory(std::filesystem::u8path(arg), failed)) {
    std::fprintf(stderr, "zqhost: %s: is a folder, not a script\n", name.c_str());
    return false;
  }
  std::FILE* file = arg == "-" ? stdin : openScript(arg);
  bool read = file != nullptr && lisp::readStream(file, text);
  int reason = errno;
  if (file != nullptr && file != stdin) std::fclose(file);
  if (read) return true;
  std::fprintf(stderr, "zqhost: %s: cannot be read: %s\n", name.c_str(), std::strerror(reason));
  return false;
}

// The README's list, from the tables themselves: Markdown, names in order.
std::string builtinList() {
  std::vector<std::string> functions = lisp::builtinNames();
  std::sort(functions.begin(), functions.end());
  std::vector<std::string> settable, readOnly;
  lisp::forEachSystemVariable([&](const char* name, bool fixed) { (fixed ? readOnly : settable).push_back(name); });
  auto line = [](const char* title, const std::vector<std::string>& names) {
    std::string text = std::string("**") + title + "** (" + std::to_string(names.size()) + "):";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? " `" : ", `") + names[i] + "`";
    return text + "\n";
  };
  return line("Functions", functions) + "\n" + line("System variables", settable) + "\n" +
         line("Read-only system variables", readOnly);
}

void registerEveryBuiltin() {
  lisp::registerCoreBuiltins();
  lisp::registerEntityBuiltins();
  lisp::registerDrawingBuiltins();
  lisp::registerSelectionSetBuiltins();
  lisp::commands::registerCommandBuiltins();
  lisp::objects::registerObjectModelBuiltins();
}

int console(int argc, char** argv) {
  Options options;
  std::string error;
  if (!parseArguments(argc, argv, options, error)) return usageError(error);
  if (options.help || options.version) {
    lisp::out().write((options.help ? usage() : kVersion) + "\n");
    return 0;
  }
  if (options.builtins) {
    registerEveryBuiltin();
    lisp::evalText("(vl-load-com)");  // the object model's functions too
    lisp::out().write(builtinList());
    return 0;
  }
  if (!options.saveAs.empty() && options.save.empty()) return usageError("--save-as needs --save");
  if (!options.codePage.empty() && options.open.empty()) return usageError("--codepage needs --open");
  std::vector<Script> scripts;
  for (const std::string& path : options.scripts) {
    std::string text;
    if (!readScript(path, text)) return 2;
    std::string folder = path == "-" ? std::string() : std::filesystem::u8path(path).parent_path().u8string();
    scripts.push_back(Script{text, folder.empty() && path != "-" ? "." : folder});
  }
  lisp::setSupportPath(options.path);
  if (options.save == "-" && options.report == "json")
    return usageError("--save - and --report json cannot both write to standard output");
  if (options.save == "-" || options.report == "json") lisp::out().sendTo(stderr);

  lisp::Limits limits;
  limits.maxDepth = kConsoleDepth;
  lisp::Interpreter interpreter(limits);
  registerEveryBuiltin();
  lisp::setSelectionSetLiveness(isLiveSelectionSet);

  if (!options.open.empty() && !zqsim::openDrawing(options.open, error, options.codePage)) {
    std::fprintf(stderr, "zqhost: %s\n", error.c_str());
    return 2;
  }
  if (!options.open.empty()) lisp::readDrawingVariables(options.open);
  if (!writePicture(options.svgBefore)) return 2;
  std::string modulePath = options.module.empty() ? lisp::defaultModulePath(argv[0]) : modulePathFrom(options.module);
  std::unique_ptr<lisp::HostSession> session;
  try {
    session = lisp::HostSession::start(modulePath, error);
    if (!session) {
      std::fprintf(stderr, "zqhost: cannot load module %s: %s\n", modulePath.c_str(), error.c_str());
      return 2;
    }
    bool shows = !options.svgBefore.empty() || !options.svg.empty() || !options.report.empty();
    int status =
        save(run(interpreter, *session, scripts, !shows), options.save, formatOf(options.saveAs), scripts.empty());
    return show(status, options);
  } catch (const lisp::HostBreach& breach) {
    return reportBreach(breach);
  }
}

#if defined(_WIN32)
// The linker gives the main thread the interpreter's stack.
int runWithInterpreterStack(int argc, char** argv) { return console(argc, argv); }
#else
struct ConsoleRun {
  int argc;
  char** argv;
  int status;
};

void* consoleThread(void* data) {
  ConsoleRun* run = static_cast<ConsoleRun*>(data);
  run->status = console(run->argc, run->argv);
  return nullptr;
}

int runWithInterpreterStack(int argc, char** argv) {
  ConsoleRun run{argc, argv, 0};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kInterpreterStack);
  pthread_t thread;
  bool started = pthread_create(&thread, &attributes, consoleThread, &run) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    std::fprintf(stderr, "zqhost: cannot start the interpreter's thread\n");
    return 2;
  }
  pthread_join(thread, nullptr);
  return run.status;
}
#endif

// Output that could not all be written is an error, whatever else ran: the
// user has not seen what the run said.
int finishOutput(int status) {
  lisp::out().flush();
  if (lisp::out().failure().empty()) return status;
  std::fprintf(stderr, "zqhost: the output cannot be written: %s\n", lisp::out().failure().c_str());
  return std::max(status, 2);
}

}  // namespace

int main(int argc, char** argv) {
  lisp::endCleanlyOnSignals();
  return finishOutput(runWithInterpreterStack(argc, argv));
}
