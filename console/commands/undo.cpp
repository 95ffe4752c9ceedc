// UNDO and U: the drawing back as it was before the last operations.
//   Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>:
//   Back without a mark: This will undo everything. OK? [Yes/No] <Y>:
//   Auto asks [ON/OFF], Control [All/None/One/Combine/Layer]: both are
//   taken and change nothing (the console always records everything).
#include <string>

#include "drawing.h"
#include "history.h"

namespace lisp::commands {
namespace {

void reportUndone(const std::vector<std::string>& names, std::size_t asked) {
  std::string line;
  for (const std::string& name : names) line += (line.empty() ? "" : " ") + name;
  if (!line.empty()) say(line);
  if (names.size() < asked) say("Everything has been undone");
}

class Undo : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::Option:
        return Ask{"Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>",
                   kNumber | kEnter,
                   {"Auto", "Control", "BEgin", "End", "Mark", "Back"}};
      case Stage::Auto: return Ask{"Enter UNDO Auto mode [ON/OFF] <On>", kEnter, {"ON", "OFF"}};
      case Stage::Control:
        return Ask{"Enter an UNDO control option [All/None/One/Combine/Layer] <All>",
                   kEnter,
                   {"All", "None", "One", "Combine", "Layer"}};
      case Stage::Everything: return Ask{"This will undo everything. OK? [Yes/No] <Y>", kEnter, {"Yes", "No"}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    if (m_stage == Stage::Everything) {
      if (input.kind == Input::Option && input.text == "No") return Outcome::Done;
      undoAll();
      say("Everything has been undone");
      return Outcome::Done;
    }
    if (m_stage != Stage::Option) return Outcome::Done;
    if (input.kind != Input::Option) {
      double count = input.kind == Input::Number ? input.number : 1;
      if (count < 1 || count != static_cast<long>(count)) return refuse("Requires a positive integer.");
      reportUndone(undoOperations(static_cast<std::size_t>(count)), static_cast<std::size_t>(count));
      return Outcome::Done;
    }
    const std::string& option = input.text;
    if (option == "Auto") m_stage = Stage::Auto;
    else if (option == "Control") m_stage = Stage::Control;
    else if (option == "BEgin") beginGroup();
    else if (option == "End") endGroup();
    else if (option == "Mark") mark();
    else if (backToMark()) say("Mark encountered");
    else m_stage = Stage::Everything;
    return m_stage == Stage::Option ? Outcome::Done : Outcome::More;
  }

 private:
  enum class Stage { Option, Auto, Control, Everything };
  Stage m_stage = Stage::Option;
};

class UndoOne : public ImmediateCommand {
 public:
  UndoOne() { reportUndone(undoOperations(1), 1); }
};

}  // namespace

std::unique_ptr<Command> makeUndo() { return std::make_unique<Undo>(); }
std::unique_ptr<Command> makeU() { return std::make_unique<UndoOne>(); }

}  // namespace lisp::commands
