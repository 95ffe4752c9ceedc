#include "interpreter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>

#include "console_io.h"
#include "eval.h"
#include "printer.h"
#include "reader.h"

namespace lisp {
namespace {

std::string withoutCarriageReturns(const std::string& content) {
  std::string text;
  text.reserve(content.size());
  for (char c : content)
    if (c != '\r') text += c;
  return text;
}

void printError(const std::string& message) {
  out().freshLine();
  out().write("; error: " + message + "\n");
  out().flush();
}

const char kOutOfMemory[] = "insufficient memory";

// Where the error happened, on standard error (the transcript keeps the
// host's own "; error:" line): the place of the form, as compilers give it
// so that editors can jump there, then the user functions it left.
void printPlace(const LispError& error, bool messageToo) {
  std::string text;
  if (messageToo) text = (error.where.empty() ? "zqhost" : error.where) + ": error: " + error.what() + "\n";
  for (const LispError::Frame& frame : error.trace)
    text += "  in " + frame.function + (frame.calledAt.empty() ? "" : ", called at " + frame.calledAt) +
            (frame.calls > 1 ? " (" + std::to_string(frame.calls) + " times)" : "") + "\n";
  if (error.framesLeft > 0) text += "  and " + std::to_string(error.framesLeft) + " calls more\n";
  if (text.empty()) return;
  out().flush();
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

// The end of an error at the top of an evaluation: *error* takes it if it
// has not seen it yet; otherwise, or when *error* is not a function, the
// default message shows.
void finishError(LispError& error, bool messageToo) {
  try {
    reportError(error);
  } catch (LispError& nested) {
    printError(nested.what());
    printPlace(nested, messageToo);
    return;
  }
  if (!error.handled) printError(error.what());
  printPlace(error, messageToo);
}

Interpreter* g_running = nullptr;

}  // namespace

bool readFile(const std::string& path, std::string& text) {
  std::error_code failed;
  if (std::filesystem::is_directory(path, failed)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  text = withoutCarriageReturns(content.str());
  return true;
}

bool readStream(std::FILE* stream, std::string& text) {
  std::string content;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) content.append(buffer, got);
  if (std::ferror(stream)) return false;
  text = withoutCarriageReturns(content);
  return true;
}

Interpreter::Interpreter(const Limits& limits) : m_outer(g_running) {
  m_state.limits = limits;
  g_running = this;
  runningEvaluator = &m_state;
}

Interpreter::~Interpreter() {
  g_running = m_outer;
  runningEvaluator = m_outer ? &m_outer->m_state : nullptr;
}

Interpreter& Interpreter::current() {
  if (g_running) return *g_running;
  static Interpreter first;
  return first;
}

EvaluatorState& firstEvaluator() { return Interpreter::current().state(); }

// Memory held back for the way out of an error: given up when memory has
// run out, so that the message can still be written and the session go
// on, and taken again before the next evaluation.
void Interpreter::renewReserve() {
  const std::size_t kReserve = 1 << 20;
  if (!m_reserve) m_reserve.reset(new (std::nothrow) char[kReserve]);
}

// One top-level evaluation (reading included): false when it ended in an
// error, which has been dealt with here. At a terminal's command line the
// message is seen once, on the transcript; elsewhere standard error gets
// it too, with its place.
template <class Step>
bool Interpreter::topLevel(Step step, bool typed) {
  renewReserve();
  m_state.steps = 0;
  // A cancel that came after the last evaluation ended is not for this one.
  Interruption late = Interruption::Cancel;
  m_state.interruption.compare_exchange_strong(late, Interruption::None);
  try {
    step();
    return true;
  } catch (LispError& error) {
    finishError(error, !typed);
  } catch (const std::bad_alloc&) {
    m_reserve.reset();
    printError(kOutOfMemory);
  }
  return false;
}

Value Interpreter::evalText(const std::string& text, const std::string& name) {
  TextSource source(text, name);
  Value form, result;
  while (readExpression(source, form)) result = eval(form);
  return result;
}

bool Interpreter::runScript(const std::string& text, const std::string& name) {
  TextSource source(text, name);
  bool more = true;
  while (more) {
    bool ok = topLevel(
        [&] {
          Value form;
          more = readExpression(source, form);
          if (more) eval(form);
        },
        false);
    if (!ok) return false;
  }
  return true;
}

bool Interpreter::runRepl() {
  LineSource source(in(), "standard input");
  bool more = true, clean = true;
  while (more) {
    source.setPrompts("_$ ", "... ");
    bool ok = topLevel(
        [&] {
          Value form;
          more = readExpression(source, form);
          if (!more) return;
          TopLevelValue result = evalTopLevel(form);
          if (!result.shown) return;
          out().freshLine();
          out().write(printed(result.value) + "\n");
        },
        in().isTerminal());
    if (!ok) source.discardLine();  // what followed the error on its line is not read
    clean = clean && ok;
  }
  out().freshLine();
  return clean;
}

bool Interpreter::runTest(const Value& function, std::string& message, std::string& where) {
  renewReserve();
  m_state.steps = 0;
  try {
    std::vector<Value> none;
    applyFunction(function, none);
    return true;
  } catch (LispError& error) {
    message = error.what();
    where = error.where;
  } catch (const std::bad_alloc&) {
    m_reserve.reset();
    message = kOutOfMemory;
  }
  return false;
}

Value evalText(const std::string& text, const std::string& name) { return Interpreter::current().evalText(text, name); }
bool runScript(const std::string& text, const std::string& name) {
  return Interpreter::current().runScript(text, name);
}

}  // namespace lisp
