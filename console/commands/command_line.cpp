#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "../answers.h"
#include "../builtins.h"
#include "../console_io.h"
#include "../eval.h"
#include "../host_values.h"
#include "../picks.h"
#include "../printer.h"
#include "../sysvars.h"
#include "../text.h"
#include "../units.h"
#include "command.h"
#include "history.h"

namespace lisp::commands {
namespace {

const char* const kPause = "\\";  // the value of PAUSE

bool echoing() { return integerVariable("CMDECHO") != 0; }

// What the command line refuses, whatever CMDECHO says.
void complain(const std::string& message) {
  out().freshLine();
  out().write(message + "\n");
}

Point pointFrom(const Value& list) {
  std::vector<Value> items = listItems(list);
  Point p;
  p.x = numberValue(items[0]);
  p.y = numberValue(items[1]);
  p.z = items.size() > 2 ? numberValue(items[2]) : numberValue(systemVariable("ELEVATION"));
  return p;
}

bool isPointList(const Value& v) {
  if (!is(v, Type::List)) return false;
  std::vector<Value> items;
  for (Value rest = v; rest; rest = cdr(rest)) {
    if (!is(rest, Type::List) || !isNumber(car(rest))) return false;
    items.push_back(car(rest));
  }
  return items.size() == 2 || items.size() == 3;
}

// What entsel answers: (name point).
bool isPickList(const Value& v) {
  return is(v, Type::List) && is(car(v), Type::Ename) && is(cdr(v), Type::List) && isPointList(car(cdr(v))) &&
         !cdr(cdr(v));
}

// "x,y[,z]", "@dx,dy[,dz]" from the last point, "d<a" and "@d<a" (a in
// degrees) in polar form.
bool readPoint(const std::string& typed, Point& p) {
  bool relative = !typed.empty() && typed[0] == '@';
  std::string rest = relative ? typed.substr(1) : typed;
  Point origin;
  if (relative) origin = pointFrom(systemVariable("LASTPOINT"));
  if (relative && rest.empty()) {
    p = origin;
    return true;
  }
  std::size_t angle = rest.find('<');
  if (angle != std::string::npos) {
    char* end = nullptr;
    std::string distanceText = trimmed(rest.substr(0, angle)), angleText = trimmed(rest.substr(angle + 1));
    double distance = std::strtod(distanceText.c_str(), &end);
    if (distanceText.empty() || *end != '\0') return false;
    double degrees = std::strtod(angleText.c_str(), &end);
    if (angleText.empty() || *end != '\0') return false;
    p = origin;
    p.x += distance * std::cos(degrees * kPi / 180);
    p.y += distance * std::sin(degrees * kPi / 180);
    return true;
  }
  Value point = parsePoint(rest);
  if (!point) return false;
  p = pointFrom(point);
  if (relative) {
    if (rest.find(',') == rest.rfind(',')) p.z = 0;  // "@dx,dy": in the plane of the last point
    p.x += origin.x, p.y += origin.y, p.z += origin.z;
  }
  return true;
}

bool readNumber(const std::string& typed, double& number) {
  char* end = nullptr;
  number = std::strtod(typed.c_str(), &end);
  return !typed.empty() && *end == '\0';
}

std::string required(const Ask& ask) {
  if (ask.accepts & kPoint) return "Point or option keyword required.";
  if (ask.accepts & kNumber) return "Requires numeric value.";
  if (ask.accepts & kObjects) return "*Invalid selection*";
  return "Invalid option keyword.";
}

void addLive(std::vector<AcDbObjectId>& objects, AcDbObjectId id) {
  zqsim::EntityInfo info;
  if (!id.isNull() && zqsim::entityInfo(id, info) && !info.erased) objects.push_back(id);
}

void addPickAt(std::vector<AcDbObjectId>& objects, const Point& at) {
  double point[3] = {at.x, at.y, at.z};
  addLive(objects, entityAt(point));
}

// Selection keywords of a "Select objects" prompt, and a point: the entity there.
bool readSelection(const std::string& typed, std::vector<AcDbObjectId>& objects) {
  Value point = parsePoint(typed);
  if (point) {
    addPickAt(objects, pointFrom(point));
    return true;
  }
  if (matchesKeyword(typed, "Last")) {
    addLive(objects, zqsim::lastEntity());
    return true;
  }
  if (matchesKeyword(typed, "ALL")) {
    objects = liveEntityIds();
    return true;
  }
  if (matchesKeyword(typed, "Previous")) {
    ads_name set;
    std::vector<AcDbObjectId> members;
    if (zqsim::selectEntities(L"_P", nullptr, nullptr, nullptr, set) == RTNORM &&
        zqsim::selectionMembers(set, members)) {
      objects = members;
      zqsim::releaseSelectionSet(set);
    }
    return true;
  }
  return false;
}

// A string as the prompt reads it.
bool fromText(const std::string& typed, const Ask& ask, Input& input) {
  if (trimmed(typed).empty()) {
    input.kind = Input::Enter;
    return (ask.accepts & (kEnter | kObjects)) != 0;
  }
  std::string word = trimmed(typed);
  std::string english = word[0] == '_' ? word.substr(1) : word;
  for (const std::string& option : ask.options)
    if (matchesKeyword(english, option)) {
      input.kind = Input::Option;
      input.text = option;
      return true;
    }
  if ((ask.accepts & kPoint) && readPoint(word, input.point)) {
    input.kind = Input::Point;
    return true;
  }
  if ((ask.accepts & kNumber) && readNumber(word, input.number)) {
    input.kind = Input::Number;
    return true;
  }
  if ((ask.accepts & kObjects) && readSelection(english, input.objects)) {
    input.kind = Input::Objects;
    return true;
  }
  if (ask.accepts & kText) {
    input.kind = Input::Text;
    input.text = typed;
    return true;
  }
  return false;
}

// A script's argument as the prompt reads it; false when the prompt does
// not take it.
bool fromValue(const Value& v, const Ask& ask, Input& input) {
  if (is(v, Type::Str)) return fromText(as<String>(v).text, ask, input);
  if (isNumber(v)) {
    if (ask.accepts & kNumber) {
      input.kind = Input::Number;
      input.number = numberValue(v);
      return true;
    }
    return fromText(displayed(v), ask, input);
  }
  if (isPointList(v) && (ask.accepts & kPoint)) {
    input.kind = Input::Point;
    input.point = pointFrom(v);
    return true;
  }
  if (isPickList(v) && (ask.accepts & kPoint) && !(ask.accepts & kObjects)) {  // the object picked, and where
    input.kind = Input::Point;
    input.point = pointFrom(car(cdr(v)));
    addLive(input.objects, zqsim::entityByName(as<HostName>(car(v)).words));
    return true;
  }
  if (!(ask.accepts & kObjects)) return false;
  input.kind = Input::Objects;
  if (is(v, Type::Ename)) {
    addLive(input.objects, zqsim::entityByName(as<HostName>(v).words));
  } else if (is(v, Type::Pickset)) {
    std::vector<AcDbObjectId> members;
    if (!zqsim::selectionMembers(as<HostName>(v).words, members)) return false;
    for (AcDbObjectId id : members) addLive(input.objects, id);
  } else if (is(v, Type::List) && is(car(v), Type::Ename)) {  // what entsel answers
    addLive(input.objects, zqsim::entityByName(as<HostName>(car(v)).words));
  } else if (isPointList(v)) {
    addPickAt(input.objects, pointFrom(v));
  } else {
    return false;
  }
  return true;
}

// An answer typed at a selection prompt, as the module's selection prompts read it.
void fromPicks(const std::string& line, Input& input) {
  input.objects = picksOfAnswer(line);
  input.kind = input.objects.empty() ? Input::Enter : Input::Objects;
}

// The one-shot object snap a word names at a point prompt whose options
// it names none of: a mode of OSNAP's, FROm or M2P (MTP); null for none.
const char* snapOverride(const std::string& typed, const Ask& ask) {
  std::string word = trimmed(typed);
  std::string english = !word.empty() && word[0] == '_' ? word.substr(1) : word;
  if (!(ask.accepts & kPoint) || english.empty()) return nullptr;
  for (const std::string& option : ask.options)
    if (matchesKeyword(english, option)) return nullptr;
  for (const char* special : {"FROm", "M2P", "MTP"})
    if (matchesKeyword(english, special)) return special;
  const char* mode = snapModeNamed(english);
  return mode != nullptr && std::string(mode) != "OFF" ? mode : nullptr;
}

// "_.-LAYER" and the like: the name without its prefixes, upper case.
std::string commandName(const std::string& given) {
  std::size_t start = given.find_first_not_of("_.-'");
  return start == std::string::npos ? std::string() : upperAscii(given.substr(start));
}

bool isPause(const Value& v) { return is(v, Type::Str) && as<String>(v).text == kPause; }

bool isCommandValue(const Value& v) {
  return !v || is(v, Type::Str) || isNumber(v) || is(v, Type::Ename) || is(v, Type::Pickset) || is(v, Type::List);
}

class CommandLine {
 public:
  bool active() const { return m_command != nullptr; }

  // Feeds the arguments in turn; false once one was refused (the rest dropped).
  bool feed(const std::vector<Value>& args) {
    beginCall();
    for (const Value& arg : args) {
      if (!arg) continue;
      bool taken = !m_command ? start(arg) : isQuoted(arg) ? startTransparent(arg) : give(arg);
      if (!taken) return waiting(false);
    }
    return waiting(true);
  }

  // Esc: the command ends where it stands, and one it interrupted with it.
  void cancel() {
    if (!m_command) return;
    complain("*Cancel*");
    if (m_outer) resume();
    finish();
    waiting(true);
  }

  void reset() {
    m_command.reset();
    m_outer.reset();
    m_picked.clear();
    m_override = Override{};
    m_outerPicked.clear();
    setHostVariable("CMDACTIVE", makeInt(0));
  }

 private:
  // The prompt a command waits at is shown when its input comes, so that
  // what the script prints between two calls stands before it. CMDACTIVE
  // adds 2 while a transparent command runs.
  bool waiting(bool result) {
    setHostVariable("CMDACTIVE", makeInt(!m_command ? 0 : m_outer ? 3 : 1));
    endCall(m_command != nullptr);
    return result;
  }

  // Pause at the Command prompt: the user names the command.
  bool startTyped() {
    out().freshLine();
    out().write("Command: ");
    std::string line;
    if (!answerWrittenPrompt("Command: ", line)) throw LispError("Function cancelled");
    return start(makeString(trimmed(line)), false);
  }

  static bool isQuoted(const Value& arg) {
    if (!is(arg, Type::Str)) return false;
    std::string word = trimmed(as<String>(arg).text);
    return word.size() > 1 && word[0] == '\'';
  }

  // "'ZOOM" at a prompt: the transparent command runs there, and the
  // command it interrupted asks its prompt again when it is done. A name of
  // no command is the prompt's to read.
  bool startTransparent(const Value& arg) {
    const std::string& typed = as<String>(arg).text;
    std::string name = commandName(typed);
    const CommandReg* found = findCommand(name);
    if (found == nullptr && !systemVariable(name)) return give(arg);
    showPrompt();
    if (echoing()) out().write(typed + "\n");
    m_shown = m_written = false;
    if (m_outer || (found != nullptr && !found->transparent))
      return refused("** That command may not be invoked transparently **");
    m_outer = std::move(m_command);
    m_outerName = m_name;
    m_outerPicked.swap(m_picked);
    m_command = found != nullptr ? found->make() : makeVariable(name);
    m_name = found != nullptr ? found->name : name;
    if (m_command->immediate()) finish();
    return true;
  }

  // The interrupted command takes over again.
  void resume() {
    m_command = std::move(m_outer);
    m_name = m_outerName;
    m_picked.swap(m_outerPicked);
    m_outerPicked.clear();
    m_shown = m_written = false;
  }

  // A prompt as the command line writes it: its text and a colon, unless
  // the text ends in a blank of its own ("of ").
  std::string promptText(const Ask& ask) const {
    bool bare = !ask.text.empty() && ask.text.back() == ' ';
    return (m_outer ? ">>" : "") + ask.text + (bare ? "" : ": ");
  }

  bool start(const Value& arg, bool echo = true) {
    if (isPause(arg)) return startTyped();
    if (is(arg, Type::Str) && trimmed(as<String>(arg).text).empty()) return true;  // Enter at the Command prompt
    std::string name = commandName(shownValue(arg));
    const CommandReg* found = is(arg, Type::Str) ? findCommand(name) : nullptr;
    bool variable = found == nullptr && is(arg, Type::Str) && !name.empty() && systemVariable(name);
    if (found == nullptr && !variable) {
      complain("Unknown command \"" + name + "\".  Press F1 for help.");
      return false;
    }
    if (echo) say("Command: " + as<String>(arg).text);
    beginOperation();
    m_command = found != nullptr ? found->make() : makeVariable(name);
    m_name = found != nullptr ? found->name : name;
    m_shown = m_written = false;
    if (m_command->immediate()) finish();
    else takePickFirst();
    return true;
  }

  // A command that begins by selecting takes the pick-first set (PICKFIRST 1)
  // without asking, and the set is spent.
  void takePickFirst() {
    if (!(m_command->ask().accepts & kObjects) || integerVariable("PICKFIRST") != 1) return;
    Input input;
    input.objects = takeImpliedSelection();
    if (input.objects.empty()) return;
    input.kind = Input::Objects;
    say(found(input));
    if (m_command->take(input) == Outcome::Done) finish();
  }

  // The prompt the next input answers: a pending object snap's, or the command's.
  Ask currentAsk() const {
    Ask ask = m_command->ask();
    const std::string& mode = m_override.mode;
    bool first = m_override.step == 0;
    if (mode.empty()) return ask;
    if (mode == "NONe") return Ask{ask.text, kPoint, {}};
    if (mode == "FROm") return Ask{first ? "Base point" : "<Offset>", kPoint, {}};
    if (mode == "M2P" || mode == "MTP") return Ask{first ? "First point of mid" : "Second point of mid", kPoint, {}};
    return Ask{"of ", kPoint, {}};
  }

  void showPrompt() {
    if (m_shown) return;
    m_shown = true;
    if (!echoing()) return;
    out().freshLine();
    out().write(promptText(currentAsk()));
    m_written = true;
  }

  // FROm's offset is from its base point, whether written with "@" or not.
  Value fromBase(const Value& arg) const {
    if (m_override.mode != "FROm" || m_override.step == 0) return arg;
    std::string text = is(arg, Type::Str) ? as<String>(arg).text : isPointList(arg) ? shownValue(arg) : "";
    if (text.empty() || text[0] == '@') return arg;
    return makeString("@" + text);
  }

  bool give(const Value& given) {
    Ask ask = currentAsk();
    Input input;
    Value arg = fromBase(given);
    bool overridable = m_override.mode.empty();
    if (isPause(arg)) {
      showPrompt();
      if (!m_written) out().write(promptText(ask));  // the user answers it, echo or not
      std::string line;
      if (!answerWrittenPrompt(promptText(ask), line)) {
        cancel();
        throw LispError("Function cancelled");
      }
      m_shown = m_written = false;
      if (const char* mode = overridable ? snapOverride(line, ask) : nullptr) return snapNext(mode);
      line = as<String>(fromBase(makeString(trimmed(line)))).text;
      if (ask.accepts & kObjects) fromPicks(line, input);
      else if (!fromText(line, ask, input)) return refused(required(ask));
      return deliver(ask, input);
    }
    showPrompt();
    if (const char* mode = overridable && is(arg, Type::Str) ? snapOverride(as<String>(arg).text, ask) : nullptr) {
      if (echoing()) out().write(as<String>(arg).text + "\n");
      m_shown = m_written = false;
      return snapNext(mode);
    }
    if (!fromValue(arg, ask, input)) {
      if (echoing()) out().write(shownValue(arg) + "\n");
      return refused(required(ask));
    }
    if (echoing()) out().write((input.kind == Input::Objects ? found(input) : shownValue(arg)) + "\n");
    m_shown = m_written = false;
    return deliver(ask, input);
  }

  std::string found(const Input& input) const { return std::to_string(input.objects.size()) + " found"; }

  bool refused(const std::string& message) {
    complain(message);
    m_shown = m_written = false;
    m_override = Override{};
    return false;
  }

  bool snapNext(const char* mode) {
    m_override = Override{mode, 0, Point{}};
    return true;
  }

  enum class Snapped { Ready, Waiting, Missed };

  // The point the pending object snap makes of the one given; Waiting while
  // it takes a second point (FROm's offset, M2P's other end).
  Snapped applySnap(Point& point) {
    Override& snap = m_override;
    if (snap.mode == "FROm" || snap.mode == "M2P" || snap.mode == "MTP") {
      if (snap.step++ == 0) {
        snap.first = point;
        return Snapped::Waiting;
      }
      if (snap.mode != "FROm")
        point = {(snap.first.x + point.x) / 2, (snap.first.y + point.y) / 2, (snap.first.z + point.z) / 2};
    } else if (snap.mode != "NONe") {
      double at[3] = {point.x, point.y, point.z}, snapped[3];
      if (!snapNear(at, snap.mode, snapped)) return Snapped::Missed;
      point = {snapped[0], snapped[1], snapped[2]};
    }
    snap = Override{};
    return Snapped::Ready;
  }

  bool deliver(const Ask& ask, Input input) {
    if (input.kind == Input::Point) {
      std::string mode = m_override.mode;
      Snapped snapped = mode.empty() ? Snapped::Ready : applySnap(input.point);
      if (snapped == Snapped::Missed) return refused("No " + upperAscii(mode) + " snap point found.");
      if (!m_outer) setLastPoint(input.point);  // a transparent command's points are the view's
      if (snapped == Snapped::Waiting) return true;
    }
    if ((ask.accepts & kObjects) && !(ask.accepts & kOnePick) && input.kind == Input::Objects) {
      for (AcDbObjectId id : input.objects)
        if (std::find(m_picked.begin(), m_picked.end(), id) == m_picked.end()) m_picked.push_back(id);
      return true;
    }
    if ((ask.accepts & kObjects) && input.kind == Input::Enter) {
      input.kind = Input::Objects;
      input.objects.swap(m_picked);
    }
    Outcome outcome = m_command->take(input);
    if (outcome == Outcome::Refused) return refused(m_command->refusal());
    if (outcome == Outcome::Done) finish();
    return true;
  }

  static void setLastPoint(const Point& p) {
    setSystemVariable("LASTPOINT", makeList({makeReal(p.x), makeReal(p.y), makeReal(p.z)}));
  }

  // A transparent command's changes are the interrupted command's operation.
  void finish() {
    if (m_outer) {
      resume();
      say("Resuming " + m_name + " command.");
      return;
    }
    m_command.reset();
    m_picked.clear();
    m_override = Override{};
    endOperation(m_name);
  }

  std::unique_ptr<Command> m_command;
  std::string m_name;
  std::unique_ptr<Command> m_outer;  // the command a transparent one interrupted
  std::string m_outerName;
  std::vector<AcDbObjectId> m_picked;  // at a "Select objects" prompt, so far
  std::vector<AcDbObjectId> m_outerPicked;
  // A one-shot object snap typed at a point prompt, for the point that follows.
  struct Override {
    std::string mode;  // as its table names it: ENDpoint, NONe, FROm, M2P, ...
    int step = 0;      // FROm and M2P: the points taken so far
    Point first;
  };
  Override m_override;
  bool m_shown = false;    // the prompt it waits at has had its turn
  bool m_written = false;  // and is on the command line
};

CommandLine& commandLine() {
  static CommandLine line;
  return line;
}

void checkKinds(Args& a) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!isCommandValue(a[i])) throw LispError("bad argument type: " + printed(a[i]));
}

Value command(Args& a) {
  checkKinds(a);
  if (a.size() == 0) commandLine().cancel();
  else commandLine().feed(std::vector<Value>(a.begin(), a.end()));
  return nullptr;
}

Value vlCmdf(Args& a) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!isCommandValue(a[i])) return nullptr;
  if (a.size() == 0) {
    commandLine().cancel();
    return t();
  }
  return boolean(commandLine().feed(std::vector<Value>(a.begin(), a.end())));
}

// The command must be done by the end of the call.
Value commandS(Args& a) {
  checkKinds(a);
  if (commandLine().active()) throw LispError("command-s: a command is already under way");
  commandLine().feed(std::vector<Value>(a.begin(), a.end()));
  if (commandLine().active()) {
    commandLine().cancel();
    throw LispError("Function cancelled");
  }
  return nullptr;
}

const BuiltinReg kCommandLine[] = {
    {"command", command, 0, -1},
    {"vl-cmdf", vlCmdf, 0, -1},
    {"command-s", commandS, 0, -1},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

std::string shownValue(const Value& v) {
  if (is(v, Type::Str)) return as<String>(v).text;
  if (isPointList(v)) {
    std::string text;
    for (const Value& item : listItems(v)) text += (text.empty() ? "" : ",") + displayed(item);
    return text;
  }
  return displayed(v);
}

void say(const std::string& message) {
  if (echoing()) complain(message);
}

void registerCommandBuiltins() {
  registerBuiltins(kCommandLine);
  as<Symbol>(intern("PAUSE")).value = makeString(kPause);
}

void resetCommandLine() {
  commandLine().reset();
  resetHistory();
}

}  // namespace lisp::commands
