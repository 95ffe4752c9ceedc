#include "interpreter.h"

#include <fstream>
#include <new>
#include <sstream>

#include "console_io.h"
#include "eval.h"
#include "printer.h"
#include "reader.h"

namespace lisp {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  content << file.rdbuf();
  text.clear();
  for (char c : content.str())
    if (c != '\r') text += c;
  return true;
}

Value evalText(const std::string& text) {
  TextSource source(text);
  Value form, result;
  while (readExpression(source, form)) result = eval(form);
  return result;
}

namespace {

void printError(const std::string& message) {
  out().freshLine();
  out().write("; error: " + message + "\n");
}

const char kOutOfMemory[] = "insufficient memory";

}  // namespace

bool runScript(const std::string& text) {
  try {
    evalText(text);
    return true;
  } catch (const LispError& error) {
    printError(error.what());
    return false;
  } catch (const std::bad_alloc&) {
    printError(kOutOfMemory);
    return false;
  }
}

void runRepl(const std::function<bool(const Value& form, const Value& value)>& silent) {
  LineSource source(in());
  for (;;) {
    source.setPrompt("_$ ");
    try {
      Value form;
      if (!readExpression(source, form)) break;
      Value value = eval(form);
      if (value == intern("") || silent(form, value)) continue;
      out().freshLine();
      out().write(printed(value) + "\n");
    } catch (const LispError& error) {
      printError(error.what());
      source.discardLine();  // what followed the error on its line is not read
    } catch (const std::bad_alloc&) {
      printError(kOutOfMemory);
      source.discardLine();
    }
  }
  out().freshLine();
}

}  // namespace lisp
