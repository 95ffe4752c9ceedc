// zqhost [OPTION...] [--] [SCRIPT.lsp | - ...]
//
// Loads the module as the CAD host does and runs each script in turn ("-"
// reads one from standard input), or, with none, reads expressions from
// standard input as the command line does, on the drawing opened (or a new
// one); then saves the drawing when every script ran to its end, and
// shows it (a picture, a report) as the scripts left it. The options are
// the table kOptions (options.cpp); how a save goes and the exit statuses
// are in the help (kDetails).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
#include "../picture/picture.h"
#include "answer_file.h"
#include "builtins.h"
#include "code_page.h"
#include "console_io.h"
#include "drawing_variables.h"
#include "every_builtin.h"
#include "eval.h"
#include "interpreter.h"
#include "line_editor.h"
#include "options.h"
#include "printer.h"
#include "search_path.h"
#include "session.h"
#include "signals.h"
#include "sysvars.h"
#include "test_run.h"
#include "watchdog.h"

namespace {

using zqhost::Options;
using zqhost::ScriptArgument;
using zqhost::usageError;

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

using Script = lisp::TestFile;  // a name, as its errors place it, and a text

// The scripts in turn, up to the first that stops on an error unless the
// run is to keep going; (exit N) ends the run there with N. Without
// scripts, the command line when asked.
int runScripts(lisp::Interpreter& interpreter, const std::vector<Script>& scripts, bool keepGoing, bool repl) {
  int status = 0;
  try {
    if (scripts.empty() && repl) {
      std::unique_ptr<lisp::LineEditor> editor;
      if (lisp::in().isTerminal()) editor = lisp::makeLineEditor("zqhost", interpreter.state());
      lisp::in().setEditor(editor.get());
      struct Detach {
        ~Detach() { lisp::in().setEditor(nullptr); }
      } detach;
      if (!interpreter.runRepl()) status = 1;
    }
    for (const Script& script : scripts) {
      lisp::setScriptFolder(script.folder);
      if (interpreter.runScript(script.text, script.name)) continue;
      status = 1;
      if (!keepGoing) break;
    }
  } catch (const lisp::ExitRequest& exit) {
    status = exit.status;
  }
  return status;
}

int run(lisp::Interpreter& interpreter, lisp::HostSession& session, const std::vector<Script>& scripts,
        const Options& options, bool repl) {
  int status = 0;
  if (options.testing) {
    try {
      status = lisp::runTestFiles(interpreter, scripts, options.junitReport) ? 0 : 1;
    } catch (const lisp::ExitRequest& exit) {
      status = exit.status;
    }
  } else {
    status = runScripts(interpreter, scripts, options.keepGoing, repl);
  }
  if (!lisp::answersAllUsed() && status == 0) status = 1;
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
  lisp::keepCurrentSettings();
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

// The folder a script's own loads are looked for in first.
std::string scriptFolder(const std::string& path) {
  std::string folder = std::filesystem::u8path(path).parent_path().u8string();
  return folder.empty() ? "." : folder;
}

// The code page the drawing's header names ($DWGCODEPAGE), read from its
// file: only the header, a pair of lines (code, value) at a time.
std::string drawingCodePage(const std::string& path) {
  std::FILE* file = openScript(path);
  if (file == nullptr) return "";
  auto trimmed = [](std::string text) {
    std::size_t first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  };
  char code[256], value[4096];
  std::string found;
  bool named = false;
  while (found.empty() && std::fgets(code, sizeof code, file) && std::fgets(value, sizeof value, file)) {
    std::string tag = trimmed(code), text = trimmed(value);
    if (tag == "0" && text == "ENDSEC") break;
    if (named && tag == "3") found = text;
    named = tag == "9" ? text == "$DWGCODEPAGE" : named;
  }
  std::fclose(file);
  return found;
}

bool useScriptCodePage(const Options& options, std::string& error) {
  std::string name = options.scriptCodePage;
  if (name == "drawing") {
    if (options.open.empty()) {
      error = "--script-codepage drawing needs a drawing (--open)";
      return false;
    }
    name = drawingCodePage(options.open);
    if (name.empty()) name = options.codePage;  // what --codepage says of a drawing that names none
    if (name.empty()) {
      error = utf8::shown(options.open, 200) + ": names no code page ($DWGCODEPAGE)";
      return false;
    }
  }
  return lisp::setScriptCodePage(name, error);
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

int console(int argc, char** argv) {
  Options options;
  std::string error;
  if (!zqhost::parseArguments(argc, argv, options, error)) return usageError(error);
  if (options.testing && options.scripts.empty() && !options.help && !options.version)
    return usageError("test needs the files of tests to run");
  if (options.help || options.version) {
    lisp::out().write((options.help ? zqhost::usage() : zqhost::kVersion) + "\n");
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
  if (!options.scriptCodePage.empty() && !useScriptCodePage(options, error)) {
    std::fprintf(stderr, "zqhost: %s\n", error.c_str());
    return 2;
  }
  std::vector<Script> scripts;
  for (const ScriptArgument& argument : options.scripts) {
    if (argument.expression) {
      scripts.push_back(Script{"--eval", argument.text, ""});
      continue;
    }
    const std::string& path = argument.text;
    Script script{path == "-" ? "standard input" : path, "", path == "-" ? "" : scriptFolder(path)};
    if (!readScript(path, script.text)) return 2;
    if (!lisp::scriptTextToUtf8(script.text, error)) {
      std::fprintf(stderr, "zqhost: %s: %s\n", utf8::shown(script.name, 200).c_str(), error.c_str());
      return 2;
    }
    scripts.push_back(script);
  }
  if (!options.answers.empty() && !lisp::useAnswersFile(options.answers, error)) {
    std::fprintf(stderr, "zqhost: %s\n", error.c_str());
    return 2;
  }
  lisp::setSupportPath(options.path);
  if (options.save == "-" && options.report == "json")
    return usageError("--save - and --report json cannot both write to standard output");
  if (options.save == "-" || options.report == "json") lisp::out().sendTo(stderr);

  lisp::Limits limits;
  limits.maxDepth = kConsoleDepth;
  if (!options.maxSteps.empty()) limits.maxSteps = std::strtoull(options.maxSteps.c_str(), nullptr, 10);
  lisp::Interpreter interpreter(limits);
  std::unique_ptr<lisp::Watchdog> watchdog;
  if (!options.timeout.empty())
    watchdog.reset(new lisp::Watchdog(interpreter.state(), std::strtod(options.timeout.c_str(), nullptr),
                                      "time limit reached: the run took more than " + options.timeout + " seconds"));
  registerEveryBuiltin();
  lisp::setSelectionSetLiveness(isLiveSelectionSet);

  if (!options.open.empty() && !zqsim::openDrawing(options.open, error, options.codePage)) {
    std::fprintf(stderr, "zqhost: %s\n", error.c_str());
    return 2;
  }
  if (!options.open.empty()) lisp::readDrawingVariables(options.open);
  lisp::noteCurrentSettings();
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
    int status = save(run(interpreter, *session, scripts, options, !shows), options.save, formatOf(options.saveAs),
                      scripts.empty());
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
