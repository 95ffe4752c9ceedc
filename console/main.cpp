// zqhost [--module PATH] [--path FOLDERS] [--open FILE.dxf] [--save OUT.dxf] [SCRIPT.lsp | - ...]
//
// Loads the module as the CAD host does and runs each script in turn ("-"
// reads one from standard input), or, with none, reads expressions from
// standard input as the command line does, on the drawing opened (or a new
// one); then saves the drawing when every script ran to its end.
// Exit status: 0 every script ran to its end; 1 a script stopped on an
// error; 2 a usage error, or a file that cannot be read or saved; 3 a
// contract breach.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <pthread.h>
#endif

#include "../dxf/dxf.h"
#include "builtins.h"
#include "console_io.h"
#include "drawing_variables.h"
#include "eval.h"
#include "interpreter.h"
#include "printer.h"
#include "search_path.h"
#include "session.h"

namespace {

const char* const kVersion = "zqhost 1.0.3";
const char* const kUsage =
    "usage: zqhost [--module PATH] [--path FOLDERS] [--open FILE.dxf] [--save OUT.dxf] [SCRIPT.lsp | - ...]\n"
    "  Runs each script against a drawing with the module loaded, or reads\n"
    "  expressions from standard input when no script is given.\n"
    "  -                read a script from standard input\n"
    "  --module PATH    the module to load (default: beside zqhost)\n"
    "  --path FOLDERS   where findfile and load look after the script's folder and\n"
    "                   the current one (';'-separated; ZQHOST_PATH is searched after)\n"
    "  --open FILE.dxf  the drawing to work on (default: a new one)\n"
    "  --save OUT.dxf   where to save the drawing when every script ran to its end\n"
    "  -h, --help       show this help\n"
    "  --version        show the version";

// The console gives its interpreter a stack of this size, whatever the
// shell's limit, and so can allow deeper recursion than the default.
const std::size_t kInterpreterStack = 256u << 20;
const int kConsoleDepth = 50000;

int usageError(const std::string& message) {
  std::fprintf(stderr, "zqhost: %s\n%s\n", message.c_str(), kUsage);
  return 2;
}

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

int run(lisp::Interpreter& interpreter, lisp::HostSession& session, const std::vector<Script>& scripts) {
  int status = 0;
  if (scripts.empty()) interpreter.runRepl();
  for (const Script& script : scripts) {
    lisp::setScriptFolder(script.folder);
    if (!interpreter.runScript(script.text)) status = 1;
  }
  session.stop();
  lisp::out().freshLine();
  lisp::out().flush();
  return status;
}

// A drawing is saved only after every script ran to its end, so that a
// script stopped half-way changes no file.
int save(int status, const std::string& path) {
  if (path.empty()) return status;
  if (status != 0) {
    std::fprintf(stderr, "zqhost: %s not saved: a script stopped on an error\n", path.c_str());
    return status;
  }
  std::string error;
  if (zqsim::saveDrawing(path, error)) return status;
  std::fprintf(stderr, "zqhost: %s\n", error.c_str());
  return 2;
}

// A module named without a folder is the file in the current folder, as
// a user means it, not a library for the loader to search for.
std::string modulePathFrom(const std::string& given) {
  std::filesystem::path path(given);
  return path.has_parent_path() ? given : (std::filesystem::current_path() / path).string();
}

// The text of a script: a file, or standard input for "-".
bool readScript(const std::string& arg, std::string& text) {
  if (arg == "-") return lisp::readStream(stdin, text);
  std::error_code failed;
  if (std::filesystem::is_directory(arg, failed)) {
    std::fprintf(stderr, "zqhost: %s is a folder, not a script\n", arg.c_str());
    return false;
  }
  if (lisp::readFile(arg, text)) return true;
  std::fprintf(stderr, "zqhost: cannot read %s\n", arg.c_str());
  return false;
}

int console(int argc, char** argv) {
  std::string modulePath = lisp::defaultModulePath(argv[0]);
  std::vector<Script> scripts;
  std::string openPath, savePath;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::printf("%s\n", kUsage);
      return 0;
    }
    if (arg == "--version") {
      std::printf("%s\n", kVersion);
      return 0;
    }
    if (arg == "--module") {
      if (++i == argc) return usageError("--module needs a path");
      modulePath = modulePathFrom(argv[i]);
    } else if (arg == "--path") {
      if (++i == argc) return usageError("--path needs a list of folders");
      lisp::setSupportPath(argv[i]);
    } else if (arg == "--open" || arg == "--save") {
      if (++i == argc) return usageError(arg + " needs a file");
      (arg == "--open" ? openPath : savePath) = argv[i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option " + arg);
    } else {
      std::string text;
      if (!readScript(arg, text)) return 2;
      std::string folder = arg == "-" ? std::string() : std::filesystem::path(arg).parent_path().string();
      scripts.push_back(Script{text, folder.empty() && arg != "-" ? "." : folder});
    }
  }

  lisp::Limits limits;
  limits.maxDepth = kConsoleDepth;
  lisp::Interpreter interpreter(limits);
  lisp::registerCoreBuiltins();
  lisp::registerEntityBuiltins();
  lisp::registerDrawingBuiltins();
  lisp::registerSelectionSetBuiltins();
  lisp::setSelectionSetLiveness(isLiveSelectionSet);

  std::string error;
  if (!openPath.empty() && !zqsim::openDrawing(openPath, error)) {
    std::fprintf(stderr, "zqhost: %s\n", error.c_str());
    return 2;
  }
  if (!openPath.empty()) lisp::readDrawingVariables(openPath);
  std::unique_ptr<lisp::HostSession> session;
  try {
    session = lisp::HostSession::start(modulePath, error);
    if (!session) {
      std::fprintf(stderr, "zqhost: cannot load module %s: %s\n", modulePath.c_str(), error.c_str());
      return 2;
    }
    return save(run(interpreter, *session, scripts), savePath);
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

}  // namespace

int main(int argc, char** argv) { return runWithInterpreterStack(argc, argv); }
