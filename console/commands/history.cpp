#include "history.h"

#include "../../sim/sim.h"
#include "../sysvars.h"
#include "../value.h"

namespace lisp::commands {
namespace {

// Where the drawing and the settings stood: the host's undo steps made,
// the system variables.
struct Place {
  std::size_t steps = 0;
  VariableSettings settings;
};

Place here() { return Place{zqsim::undoCheckpoint(), variableSettings()}; }

struct Operation {
  Place start;
  std::string name;
};

struct History {
  UndoSettings settings;
  std::vector<Operation> operations;
  std::vector<Place> marks;
  Place commandStart;  // where the last command ended
  bool grouped = false;
  Place groupStart;
  bool inCall = false;
  bool autoGrouped = false;  // Auto's group of the commands of a call
  Place autoStart;
  std::size_t autoCommands = 0;
  std::string autoName;  // its command, when it has one only
  bool begun = false;
  Place first;  // where the record begins: the first command
};

History& history() {
  static History h;
  return h;
}

bool recording() { return history().settings.control != UndoControl::None; }

// UNDOCTL: 1 on, 2 one operation only, 4 Auto, 8 a group open, 16 zooms
// combined, 32 layer changes combined.
void publish() {
  const History& h = history();
  const UndoSettings& s = h.settings;
  int flags = (s.control != UndoControl::None ? 1 : 0) | (s.control == UndoControl::One ? 2 : 0) |
              (s.automatic && s.control == UndoControl::All ? 4 : 0) | (h.grouped ? 8 : 0) | (s.zoomCombined ? 16 : 0) |
              (s.layerCombined ? 32 : 0);
  setHostVariable("UNDOCTL", makeInt(flags));
}

// What changed from `start` to `now` is an operation: for a command, in
// the drawing or the settings; for what a script does between commands,
// in the drawing only. Control One keeps the last.
void add(const Place& start, const Place& now, const std::string& name, bool settingsCount = true) {
  History& h = history();
  bool changed = now.steps > start.steps || (settingsCount && now.settings != start.settings);
  if (!changed) return;
  if (h.settings.control == UndoControl::One) h.operations.clear();
  h.operations.push_back(Operation{start, name});
}

// Where the last command began or ended is where the drawing stands when
// the group closes (at the end of a call, or as UNDO begins): no
// checkpoint of its own.
void closeAutoGroup() {
  History& h = history();
  if (!h.autoGrouped) return;
  h.autoGrouped = false;
  add(h.autoStart, h.commandStart, h.autoCommands == 1 ? h.autoName : "GROUP");
}

void backTo(const Place& place) {
  History& h = history();
  zqsim::undoBackTo(place.steps);
  restoreVariableSettings(place.settings);
  while (!h.operations.empty() && h.operations.back().start.steps >= place.steps) h.operations.pop_back();
  while (!h.marks.empty() && h.marks.back().steps > place.steps) h.marks.pop_back();
  h.grouped = false;
  h.commandStart = here();
  publish();
}

// The record begins anew here: nothing before it can be undone.
void beginAnew() {
  History& h = history();
  h.operations.clear();
  h.marks.clear();
  h.grouped = h.autoGrouped = false;
  h.begun = false;
}

}  // namespace

const UndoSettings& undoSettings() { return history().settings; }

void setUndoSettings(const UndoSettings& settings) {
  History& h = history();
  UndoControl was = h.settings.control;
  h.settings = settings;
  if (settings.control == UndoControl::None && was != UndoControl::None) {
    beginAnew();
    zqsim::undoForget();
  } else if (settings.control != UndoControl::None && was == UndoControl::None) {
    beginAnew();
  } else if (settings.control == UndoControl::One && was == UndoControl::All) {
    if (h.operations.size() > 1) h.operations.erase(h.operations.begin(), h.operations.end() - 1);
    h.marks.clear();
    h.grouped = h.autoGrouped = false;
  }
  publish();
}

void beginCall() { history().inCall = true; }

void endCall(bool commandUnderWay) {
  if (commandUnderWay) return;
  history().inCall = false;
  if (recording()) closeAutoGroup();
}

void beginOperation() {
  History& h = history();
  if (!recording()) return;
  Place now = here();
  if (!h.begun) {
    h.begun = true;
    h.first = h.commandStart = now;
  }
  if (h.grouped || h.autoGrouped) {
    h.commandStart = std::move(now);
    return;
  }
  add(h.commandStart, now, "LISP", false);
  if (h.inCall && h.settings.automatic && h.settings.control == UndoControl::All) {
    h.autoGrouped = true;
    h.autoStart = now;
    h.autoCommands = 0;
  }
  h.commandStart = std::move(now);
}

void endOperation(const std::string& name) {
  History& h = history();
  if (!recording()) return;
  Place now = here();
  if (h.autoGrouped) {
    ++h.autoCommands;
    h.autoName = name;
  } else if (!h.grouped) {
    add(h.commandStart, now, name);
  }
  h.commandStart = std::move(now);
}

// With UNDO off there is no group to open (the document's StartUndoMark
// comes here too), nor a mark to place.
void beginGroup() {
  History& h = history();
  if (h.grouped || !recording()) return;
  closeAutoGroup();
  h.grouped = true;
  h.groupStart = h.commandStart;
  publish();
}

void endGroup() {
  History& h = history();
  if (!h.grouped) return;
  h.grouped = false;
  add(h.groupStart, here(), "GROUP");
  publish();
}

void mark() {
  if (recording()) history().marks.push_back(here());
}

std::vector<std::string> undoOperations(std::size_t count) {
  History& h = history();
  closeAutoGroup();
  if (h.grouped) endGroup();
  std::vector<std::string> names;
  Place target = here();
  while (count-- > 0 && !h.operations.empty()) {
    target = h.operations.back().start;
    names.push_back(h.operations.back().name);
    h.operations.pop_back();
  }
  backTo(target);
  return names;
}

bool backToMark() {
  History& h = history();
  closeAutoGroup();
  if (h.grouped) endGroup();
  if (h.marks.empty()) return false;
  Place target = h.marks.back();
  h.marks.pop_back();
  backTo(target);
  return true;
}

void undoAll() {
  History& h = history();
  closeAutoGroup();
  backTo(h.first);
  h.operations.clear();
  h.marks.clear();
}

void resetHistory() {
  history() = History();
  publish();
}

}  // namespace lisp::commands
