#include "interpreter.h"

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

// Memory held back for the way out of an error: given up when memory has
// run out, so that the message can still be written and the session go
// on, and taken again before the next evaluation.
std::unique_ptr<char[]>& reserve() {
  static std::unique_ptr<char[]> block;
  return block;
}

void renewReserve() {
  const std::size_t kReserve = 1 << 20;
  if (!reserve()) reserve().reset(new (std::nothrow) char[kReserve]);
}

// The end of an error at the top of an evaluation: *error* takes it if it
// has not seen it yet; otherwise, or when *error* is not a function, the
// default message shows.
void finishError(LispError& error) {
  try {
    reportError(error);
  } catch (LispError& nested) {
    printError(nested.what());
    return;
  }
  if (!error.handled) printError(error.what());
}

// One top-level evaluation (reading included): false when it ended in an
// error, which has been dealt with here.
template <class Step>
bool topLevel(Step step) {
  renewReserve();
  startTopLevel();
  try {
    step();
    return true;
  } catch (LispError& error) {
    finishError(error);
  } catch (const std::bad_alloc&) {
    reserve().reset();
    printError(kOutOfMemory);
  }
  return false;
}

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

Value evalText(const std::string& text) {
  TextSource source(text);
  Value form, result;
  while (readExpression(source, form)) result = eval(form);
  return result;
}

bool runScript(const std::string& text) {
  TextSource source(text);
  bool more = true;
  while (more) {
    bool ok = topLevel([&] {
      Value form;
      more = readExpression(source, form);
      if (more) eval(form);
    });
    if (!ok) return false;
  }
  return true;
}

bool runRepl(const std::function<bool(const Value& form, const Value& value)>& silent) {
  LineSource source(in());
  bool more = true, clean = true;
  while (more) {
    source.setPrompt("_$ ");
    bool ok = topLevel([&] {
      Value form;
      more = readExpression(source, form);
      if (!more) return;
      Value value = eval(form);
      if (value == intern("") || silent(form, value)) return;
      out().freshLine();
      out().write(printed(value) + "\n");
    });
    if (!ok) source.discardLine();  // what followed the error on its line is not read
    clean = clean && ok;
  }
  out().freshLine();
  return clean;
}

}  // namespace lisp
