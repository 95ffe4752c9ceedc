// A command of the host's command line, as scripts drive it through
// command, vl-cmdf and command-s: it waits at one prompt at a time, takes
// one input there, and says whether it wants more. The command line
// (command_line.cpp) reads the script's arguments into inputs, shows the
// prompts and turns away what a prompt does not take.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../sim/sim.h"
#include "../value.h"

namespace lisp::commands {

struct Point {
  double x = 0, y = 0, z = 0;
};

// What a prompt takes besides its options.
enum Accept : unsigned {
  kPoint = 1,
  kNumber = 2,
  kText = 4,      // any string, taken as it is
  kEnter = 8,     // an empty answer
  kObjects = 16,  // a selection: picked until an empty answer ends it
  kOnePick = 32,  // with kObjects: the first answer is the whole selection
};

// A prompt: its text without the colon, what it takes, and its options by
// their names (the capitals are the letters that choose one).
struct Ask {
  std::string text;
  unsigned accepts = 0;
  std::vector<std::string> options;
};

struct Input {
  enum Kind { Enter, Point, Number, Text, Option, Objects };
  Kind kind = Enter;
  commands::Point point;
  double number = 0;
  std::string text;  // Text: as given; Option: the option's name as its prompt has it
  std::vector<AcDbObjectId> objects;  // Objects; Point: the object picked there, if one was
};

enum class Outcome { More, Done, Refused };

class Command {
 public:
  virtual ~Command() = default;
  virtual Ask ask() const = 0;
  virtual Outcome take(const Input& input) = 0;
  // A command that asks nothing: done once made.
  virtual bool immediate() const { return false; }

  // What the command line says when take answers Refused.
  const std::string& refusal() const { return m_refusal; }

 protected:
  Outcome refuse(std::string message) {
    m_refusal = std::move(message);
    return Outcome::Refused;
  }

 private:
  std::string m_refusal;
};

// A command that asks nothing: what it does, it does when made.
class ImmediateCommand : public Command {
 public:
  Ask ask() const override { return Ask{}; }
  Outcome take(const Input&) override { return Outcome::Done; }
  bool immediate() const override { return true; }
};

// A value as the command line shows it: a string as it is, a point as
// x,y,z, anything else as princ writes it.
std::string shownValue(const Value& value);

// What a command reports on the command line, unless CMDECHO is 0 (a
// refusal is shown whatever CMDECHO says).
void say(const std::string& message);

// One row of the table of commands: the English name, upper case, what
// starts one, and whether it may run at another command's prompt ('ZOOM),
// which then goes on.
struct CommandReg {
  const char* name;
  std::unique_ptr<Command> (*make)();
  bool transparent = false;
};

// The table (table.cpp); null when the name is no command of it.
const CommandReg* findCommand(const std::string& name);

// Each command's maker, one a file.
std::unique_ptr<Command> makeArc();
std::unique_ptr<Command> makeAttdef();
std::unique_ptr<Command> makeBlock();
std::unique_ptr<Command> makeChange();
std::unique_ptr<Command> makeChprop();
std::unique_ptr<Command> makeCircle();
std::unique_ptr<Command> makeCopy();
std::unique_ptr<Command> makeErase();
std::unique_ptr<Command> makeExplode();
std::unique_ptr<Command> makeGroup();
std::unique_ptr<Command> makeInsert();
std::unique_ptr<Command> makeLayer();
std::unique_ptr<Command> makeLine();
std::unique_ptr<Command> makeMirror();
std::unique_ptr<Command> makeMove();
std::unique_ptr<Command> makeMtext();
std::unique_ptr<Command> makeOsnap();
std::unique_ptr<Command> makePan();
std::unique_ptr<Command> makePline();
std::unique_ptr<Command> makePurge();
std::unique_ptr<Command> makeRegen();
std::unique_ptr<Command> makeRotate();
std::unique_ptr<Command> makeScale();
std::unique_ptr<Command> makeSetvar();
std::unique_ptr<Command> makeText();
std::unique_ptr<Command> makeU();
std::unique_ptr<Command> makeUndo();
std::unique_ptr<Command> makeUngroup();
std::unique_ptr<Command> makeZoom();
// The object snap mode (ENDpoint, NONe, OFF, ...) a word names by its name
// or its capitals, after an optional "_"; null for none (osnap.cpp).
const char* snapModeNamed(const std::string& word);
// CHPROP's property prompts for objects selected already: CHANGE's Properties.
std::unique_ptr<Command> makePropertyChange(const std::vector<AcDbObjectId>& objects);
// SETVAR with the variable named already: a system variable given as a command.
std::unique_ptr<Command> makeVariable(const std::string& name);

}  // namespace lisp::commands
