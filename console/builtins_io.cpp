// Input and output: printing to the command line or a file, loading
// scripts, text files, and the user's answers to prompts, each taken from
// the next input line (the end of input cancels, as Esc does).
//
//   (princ [x [file]]) (prin1 [x [file]]) (print [x [file]]) (terpri) (prompt s) (alert s)
//   (load path [onfailure]) (findfile name) (open path mode) (close file) (read-line [file]) (write-line s [file])
//   (initget [bits] [keywords]) (getstring [cr] [msg]) (getint [msg]) (getreal [msg])
//   (getdist [pt] [msg]) (getpoint [pt] [msg]) (getkword [msg]) (getangle [pt] [msg]) (getorient [pt] [msg])
//   (getcorner pt [msg]) (getfiled title default ext flags) (grread [track [keys [cursor]]])
//   (menucmd "M=$(diesel,...)") (redraw [e [mode]]) (graphscr) (textscr)
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "answers.h"
#include "builtins.h"
#include "code_page.h"
#include "console_io.h"
#include "diesel.h"
#include "eval.h"
#include "interpreter.h"
#include "printer.h"
#include "search_path.h"
#include "sysvars.h"
#include "text.h"
#include "units.h"

namespace lisp {
namespace {

// ---- Printing ----

File& openFile(const Value& v, bool writing) {
  if (!is(v, Type::File) || !as<File>(v).stream || as<File>(v).writing != writing) badArgument("filep", v);
  return as<File>(v);
}

// Where a printing function writes: the file given after the value, or
// the command line.
void emit(Args& a, std::size_t fileAt, const std::string& text) {
  if (a.has(fileAt) && a[fileAt]) {
    File& file = openFile(a[fileAt], true);
    std::fwrite(text.data(), 1, text.size(), file.stream);
    return;
  }
  out().write(text);
}

// (princ) with nothing to print answers the null symbol, which the REPL
// does not echo: AutoLISP's quiet ending of a command.
Value quietSymbol() { return intern(""); }

Value princ(Args& a) {
  if (a.size() == 0) return quietSymbol();
  emit(a, 1, displayed(a[0]));
  return a[0];
}

Value prin1(Args& a) {
  if (a.size() == 0) return quietSymbol();
  emit(a, 1, printed(a[0]));
  return a[0];
}

Value print(Args& a) {
  if (a.size() == 0) return quietSymbol();
  emit(a, 1, "\n" + printed(a[0]) + " ");
  return a[0];
}

Value terpri(Args&) {
  out().write("\n");
  return nullptr;
}

Value prompt(Args& a) {
  out().write(a.string(0));
  return nullptr;
}

// No dialog in a console: the message stands on a line of its own.
Value alert(Args& a) {
  out().freshLine();
  out().write(a.string(0) + "\n");
  return nullptr;
}

// A name without a folder is looked for along the search path, as given
// and then with ".lsp" added.
Value load(Args& a) {
  const std::string& name = a.string(0);
  std::string path = findOnSearchPath(name);
  if (path.empty()) path = findOnSearchPath(name + ".lsp");
  std::string text;
  if (path.empty() || !readFile(path, text)) {
    if (a.has(1)) return a[1];
    throw LispError("LOAD failed: " + printed(a[0]));
  }
  std::string error;
  if (!scriptTextToUtf8(text, error)) throw LispError("LOAD failed: " + printed(a[0]) + ": " + error);
  return evalText(text, path);
}

Value findfile(Args& a) {
  std::string path = findOnSearchPath(a.string(0));
  return path.empty() ? nullptr : makeString(path);
}

// ---- Text files, as bytes: lines end at \n, a \r before it is dropped ----

// A script's path is UTF-8; Windows takes it as wide characters.
std::FILE* openStream(const std::string& path, const std::string& mode) {
#if defined(_WIN32)
  return _wfopen(toWide(path).c_str(), toWide(mode).c_str());
#else
  return std::fopen(path.c_str(), mode.c_str());
#endif
}

Value open(Args& a) {
  std::string mode = lowerAscii(a.string(1));
  if (mode != "r" && mode != "w" && mode != "a") throw LispError("bad argument value: " + printed(a[1]));
  std::FILE* stream = openStream(a.string(0), mode + "b");
  if (stream == nullptr) return nullptr;
  static int opened = 0;
  Value file = makeObject<File>(stream, mode != "r");
  as<File>(file).number = ++opened;
  as<File>(file).path = a.string(0);
  return file;
}

// The handle is cleared before the stream closes, so a second close is
// refused rather than repeated. What could not be written (a full disk)
// is an error here, where the script can still know it.
Value close(Args& a) {
  if (!is(a[0], Type::File) || !as<File>(a[0]).stream) badArgument("streamp", a[0]);
  File& file = as<File>(a[0]);
  std::FILE* stream = file.stream;
  file.stream = nullptr;
  int failure = 0;
  if (std::fflush(stream) != 0 || std::ferror(stream)) failure = errno != 0 ? errno : EIO;
  if (std::fclose(stream) != 0 && failure == 0) failure = errno;
  if (file.writing && failure != 0)
    throw LispError("file cannot be written: " + utf8::shown(file.path, 200) + ": " + std::strerror(failure));
  return nullptr;
}

Value readLine(Args& a) {
  std::string line;
  if (!a.has(0) || !a[0]) return promptLine("", line) ? makeString(line) : nullptr;
  std::FILE* stream = openFile(a[0], false).stream;
  int c;
  bool any = false;
  while ((c = std::fgetc(stream)) != EOF && c != '\n') any = true, line += static_cast<char>(c);
  if (!any && c == EOF) return nullptr;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return makeString(line);
}

Value writeLine(Args& a) {
  emit(a, 1, a.string(0) + "\n");
  return a[0];
}

// ---- Prompts ----

InputRules g_pendingRules;

Value initget(Args& a) {
  InputRules rules;
  std::size_t textAt = 0;
  if (a.has(0) && is(a[0], Type::Int)) rules.bits = a.integer(0), textAt = 1;
  if (a.has(textAt) && a[textAt]) {
    std::istringstream words(a.string(textAt));
    std::string word;
    bool global = false;
    while (words >> word) {
      if (word[0] == '_') global = true, word.erase(0, 1);
      if (!word.empty()) (global ? rules.globalKeywords : rules.keywords).push_back(word);
    }
  }
  g_pendingRules = rules;
  return nullptr;
}

// The value the answer gives, or null with `complaint` set.
using Parse = Value (*)(const std::string& answer, std::string& complaint);

// Asks until an answer is acceptable; an empty answer is nil unless
// initget forbids it; the end of input cancels.
Value ask(const std::string& prompt, Parse parse, const char* required) {
  InputRules rules = takeInputRules();
  for (;;) {
    std::string line;
    if (!promptLine(prompt, line)) throw LispError("Function cancelled");
    std::string answer = trimmed(line);
    std::string complaint = required;
    Value value;
    if (answer.empty()) {
      if (!(rules.bits & 1)) return nullptr;
    } else if (Value keyword = keywordAnswer(rules, answer)) {
      return keyword;
    } else if ((value = parse(answer, complaint))) {
      double number = isNumber(value) ? numberValue(value) : 1;
      if ((rules.bits & 2) && number == 0) complaint = "Value must be nonzero.";
      else if ((rules.bits & 4) && number < 0) complaint = "Value must be positive.";
      else return value;
    }
    out().write(complaint + "\n");
  }
}

Value parseInteger(const std::string& answer, std::string& complaint) {
  char* end = nullptr;
  long value = std::strtol(answer.c_str(), &end, 10);
  if (*end != '\0') return nullptr;
  if (value < -32768 || value > 32767) {
    complaint = "Requires an integer between -32768 and 32767.";
    return nullptr;
  }
  return makeInt(static_cast<std::int32_t>(value));
}

Value parseReal(const std::string& answer, std::string&) {
  char* end = nullptr;
  double value = std::strtod(answer.c_str(), &end);
  return *end == '\0' ? makeReal(value) : nullptr;
}

Value parseDistanceAnswer(const std::string& answer, std::string&) {
  double value = 0;
  return parseDistance(answer, -1, value) ? makeReal(value) : nullptr;
}

Value refuseAll(const std::string&, std::string&) { return nullptr; }

// ---- Angles: typed in the units of AUNITS, from ANGBASE in ANGDIR's
// direction, or shown by a second point from the base point given ----

double normalAngle(double radians) {
  double turn = 2 * kPi;
  double a = std::fmod(radians, turn);
  return a < 0 ? a + turn : a + 0.0;  // + 0.0: no -0.0
}

// The base point of the angle being asked for, when the call gave one.
bool g_hasAngleBase = false;
double g_angleBase[2] = {0, 0};

// The answer as an angle counterclockwise from east (absolute), or a
// typed angle as the user measures it (relative to ANGBASE).
struct AngleAnswer {
  double radians;
  bool absolute;
};

bool parseAngleAnswer(const std::string& answer, AngleAnswer& angle) {
  if (g_hasAngleBase && answer.find(',') != std::string::npos) {
    Value to = parsePoint(answer);
    if (!to) return false;
    double x = numberValue(car(to)) - g_angleBase[0], y = numberValue(car(cdr(to))) - g_angleBase[1];
    angle = AngleAnswer{std::atan2(y, x), true};
    return true;
  }
  double typed = 0;
  if (!parseAngle(answer, -1, typed)) return false;
  angle = AngleAnswer{integerVariable("ANGDIR") == 1 ? -typed : typed, false};
  return true;
}

double angleBase() { return numberValue(systemVariable("ANGBASE")); }

// getangle: a rotation, measured from ANGBASE.
Value parseRelativeAngle(const std::string& answer, std::string&) {
  AngleAnswer angle;
  if (!parseAngleAnswer(answer, angle)) return nullptr;
  return makeReal(normalAngle(angle.absolute ? angle.radians - angleBase() : angle.radians));
}

// getorient: a direction, measured from east.
Value parseAbsoluteAngle(const std::string& answer, std::string&) {
  AngleAnswer angle;
  if (!parseAngleAnswer(answer, angle)) return nullptr;
  return makeReal(normalAngle(angle.absolute ? angle.radians : angle.radians + angleBase()));
}

// The prompt is the last string argument; a point or a flag may come first.
std::string promptText(Args& a) {
  for (std::size_t i = a.size(); i-- > 0;)
    if (is(a[i], Type::Str)) return a.string(i);
  return "";
}

Value getstring(Args& a) {
  bool spaces = a.has(0) && a[0] && !is(a[0], Type::Str);
  takeInputRules();
  std::string line;
  if (!promptLine(promptText(a), line)) throw LispError("Function cancelled");
  return makeString(spaces ? line : line.substr(0, line.find(' ')));
}

Value getint(Args& a) { return ask(promptText(a), parseInteger, "Requires an integer value."); }
Value getreal(Args& a) { return ask(promptText(a), parseReal, "Requires numeric value."); }
Value getdist(Args& a) { return ask(promptText(a), parseDistanceAnswer, "Requires numeric distance or two points."); }
Value parsePointAnswer(const std::string& answer, std::string&) { return parsePoint(answer); }
Value getpoint(Args& a) { return ask(promptText(a), parsePointAnswer, "Invalid point."); }
Value getkword(Args& a) { return ask(promptText(a), refuseAll, "Invalid option keyword."); }

// The base point an input function was given before its prompt, if any.
bool basePoint(Args& a, double point[2]) {
  if (!a.has(0) || !is(a[0], Type::List)) return false;
  Value x = car(a[0]), y = car(cdr(a[0]));
  if (!isNumber(x) || !isNumber(y)) throw LispError("bad argument type: 2D/3D point: " + printed(a[0]));
  point[0] = numberValue(x), point[1] = numberValue(y);
  return true;
}

Value askAngle(Args& a, Parse parse) {
  g_hasAngleBase = basePoint(a, g_angleBase);
  return ask(promptText(a), parse, "Requires valid numeric angle or second point.");
}

Value getangle(Args& a) { return askAngle(a, parseRelativeAngle); }
Value getorient(Args& a) { return askAngle(a, parseAbsoluteAngle); }

// The other corner of a rectangle from the base point, which it needs.
Value getcorner(Args& a) {
  double base[2];
  if (!basePoint(a, base)) throw LispError("bad argument type: 2D/3D point: " + printed(a[0]));
  return ask(promptText(a), parsePointAnswer, "Invalid point.");
}

// The file dialog's answer is typed: a name (the default extension added
// to one without any), or an empty line for Cancel.
Value getfiled(Args& a) {
  const std::string& title = a.string(0);
  const std::string& extension = a.string(2);
  a.integer(3);
  takeInputRules();
  std::string line;
  if (!promptLine(title + ": ", line)) return nullptr;
  std::string name = trimmed(line);
  if (name.empty()) return nullptr;
  std::size_t slash = name.find_last_of("/\\");
  bool hasExtension = name.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
  return makeString(hasExtension || extension.empty() ? name : name + "." + extension);
}

// grread's input, a line for each event: a point "x,y[,z]" picked (3),
// one character typed (2, its code), an empty line Enter (2 13).
Value grread(Args&) {
  std::string line;
  if (!promptLine("", line)) throw LispError("Function cancelled");
  if (Value point = line.find(',') != std::string::npos ? parsePoint(trimmed(line)) : nullptr)
    return makeList({makeInt(3), point});
  int code = line.empty() ? 13 : static_cast<unsigned char>(line[0]);
  return makeList({makeInt(2), makeInt(code)});
}

// Of the menu's calls only "M=" (a DIESEL expression) has an answer here.
Value menucmd(Args& a) {
  const std::string& text = a.string(0);
  if (text.size() < 2 || (text[0] != 'M' && text[0] != 'm') || text[1] != '=') return nullptr;
  return makeString(evaluateDiesel(text.substr(2)));
}

// Nothing is drawn in a console: the screen functions only answer.
Value screen(Args&) { return nullptr; }

const BuiltinReg kInputOutput[] = {
    {"princ", princ, 0, 2},         {"prin1", prin1, 0, 2},         {"print", print, 0, 2},
    {"terpri", terpri, 0, 0},       {"prompt", prompt, 1, 1},       {"alert", alert, 1, 1},
    {"load", load, 1, 2},           {"findfile", findfile, 1, 1},   {"open", open, 2, 3},
    {"close", close, 1, 1},         {"read-line", readLine, 0, 1},  {"write-line", writeLine, 1, 2},
    {"initget", initget, 0, 2},     {"getstring", getstring, 0, 2}, {"getint", getint, 0, 1},
    {"getreal", getreal, 0, 1},     {"getdist", getdist, 0, 2},     {"getpoint", getpoint, 0, 2},
    {"getkword", getkword, 0, 1},   {"getangle", getangle, 0, 2},   {"getorient", getorient, 0, 2},
    {"getcorner", getcorner, 1, 2}, {"getfiled", getfiled, 4, 4},   {"grread", grread, 0, 3},
    {"menucmd", menucmd, 1, 1},     {"redraw", screen, 0, 2},       {"graphscr", screen, 0, 0},
    {"textscr", screen, 0, 0},      {nullptr, nullptr, 0, 0},
};

}  // namespace

InputRules takeInputRules() {
  InputRules rules = g_pendingRules;
  g_pendingRules = InputRules();
  return rules;
}

Value keywordAnswer(const InputRules& rules, const std::string& answer) {
  for (std::size_t i = 0; i < rules.keywords.size(); ++i) {
    if (!matchesKeyword(answer, rules.keywords[i])) continue;
    bool hasGlobal = i < rules.globalKeywords.size();
    return makeString(hasGlobal ? rules.globalKeywords[i] : rules.keywords[i]);
  }
  return nullptr;
}

void registerInputOutputBuiltins() { registerBuiltins(kInputOutput); }

}  // namespace lisp
