// UNDO and U: the drawing back as it was before the last operations.
//   Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>:
//   Group, the older name of BEgin, is taken though the prompt no longer shows it.
//   Back without a mark: This will undo everything. OK? [Yes/No] <Y>:
//   Auto: Enter UNDO Auto mode [ON/OFF] <On>:
//   Control: Enter an UNDO control option [All/None/One/Combine/Layer] <All>:
//     Combine: Combine zoom and pan operations? [Yes/No] <Yes>:
//     Layer: Combine layer property change operations? [Yes/No] <Yes>:
// With Control One only the last operation can be undone, and UNDO asks
//   Enter an UNDO option [Control] <1>:
// with Control None, U and UNDO are off: UNDO asks the control option at once.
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

std::string yesNo(bool yes) { return yes ? "<Yes>" : "<No>"; }

struct ControlOption {
  const char* name;
  UndoControl control;
};

const ControlOption kControls[] = {
    {"All", UndoControl::All},
    {"None", UndoControl::None},
    {"One", UndoControl::One},
};

class Undo : public Command {
 public:
  Ask ask() const override {
    const UndoSettings& settings = undoSettings();
    switch (m_stage) {
      case Stage::Option:
        if (settings.control == UndoControl::One)
          return Ask{"Enter an UNDO option [Control] <1>", kNumber | kEnter, {"Control"}};
        return Ask{"Enter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>",
                   kNumber | kEnter,
                   {"Auto", "Control", "BEgin", "End", "Mark", "Back", "Group"}};
      case Stage::Auto:
        return Ask{std::string("Enter UNDO Auto mode [ON/OFF] ") + (settings.automatic ? "<On>" : "<Off>"),
                   kEnter,
                   {"ON", "OFF"}};
      case Stage::Control:
        return Ask{"Enter an UNDO control option [All/None/One/Combine/Layer] <All>",
                   kEnter,
                   {"All", "None", "One", "Combine", "Layer"}};
      case Stage::Combine:
        return Ask{"Combine zoom and pan operations? [Yes/No] " + yesNo(settings.zoomCombined), kEnter, {"Yes", "No"}};
      case Stage::Layer:
        return Ask{"Combine layer property change operations? [Yes/No] " + yesNo(settings.layerCombined),
                   kEnter,
                   {"Yes", "No"}};
      case Stage::Everything: return Ask{"This will undo everything. OK? [Yes/No] <Y>", kEnter, {"Yes", "No"}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::Everything:
        if (input.kind == Input::Option && input.text == "No") return Outcome::Done;
        undoAll();
        say("Everything has been undone");
        return Outcome::Done;
      case Stage::Auto: return takeAuto(input);
      case Stage::Control: return takeControl(input);
      case Stage::Combine:
      case Stage::Layer: return takeCombine(input);
      case Stage::Option: break;
    }
    if (input.kind != Input::Option) return undoCount(input);
    const std::string& option = input.text;
    if (option == "Auto") m_stage = Stage::Auto;
    else if (option == "Control") m_stage = Stage::Control;
    else if (option == "BEgin" || option == "Group") beginGroup();
    else if (option == "End") endGroup();
    else if (option == "Mark") mark();
    else if (backToMark()) say("Mark encountered");
    else m_stage = Stage::Everything;
    return m_stage == Stage::Option ? Outcome::Done : Outcome::More;
  }

 private:
  enum class Stage { Option, Auto, Control, Combine, Layer, Everything };

  Outcome undoCount(const Input& input) {
    double count = input.kind == Input::Number ? input.number : 1;
    if (count < 1 || count != static_cast<long>(count)) return refuse("Requires a positive integer.");
    reportUndone(undoOperations(static_cast<std::size_t>(count)), static_cast<std::size_t>(count));
    return Outcome::Done;
  }

  Outcome takeAuto(const Input& input) {
    UndoSettings settings = undoSettings();
    if (input.kind == Input::Option) settings.automatic = input.text == "ON";
    setUndoSettings(settings);
    return Outcome::Done;
  }

  Outcome takeControl(const Input& input) {
    UndoSettings settings = undoSettings();
    if (input.kind == Input::Option && input.text == "Combine") m_stage = Stage::Combine;
    else if (input.kind == Input::Option && input.text == "Layer") m_stage = Stage::Layer;
    if (m_stage != Stage::Control) return Outcome::More;
    settings.control = UndoControl::All;
    for (const ControlOption& option : kControls)
      if (input.kind == Input::Option && input.text == option.name) settings.control = option.control;
    setUndoSettings(settings);
    return Outcome::Done;
  }

  Outcome takeCombine(const Input& input) {
    UndoSettings settings = undoSettings();
    bool& combined = m_stage == Stage::Combine ? settings.zoomCombined : settings.layerCombined;
    if (input.kind == Input::Option) combined = input.text == "Yes";
    setUndoSettings(settings);
    return Outcome::Done;
  }

  // With UNDO off, the control option is all it asks.
  Stage m_stage = undoSettings().control == UndoControl::None ? Stage::Control : Stage::Option;
};

class UndoOne : public ImmediateCommand {
 public:
  UndoOne() {
    if (undoSettings().control == UndoControl::None) say("U command disabled. Use UNDO command to turn it on");
    else reportUndone(undoOperations(1), 1);
  }
};

}  // namespace

std::unique_ptr<Command> makeUndo() { return std::make_unique<Undo>(); }
std::unique_ptr<Command> makeU() { return std::make_unique<UndoOne>(); }

}  // namespace lisp::commands
