#include "history.h"

#include "../../sim/sim.h"
#include "../sysvars.h"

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
  std::vector<Operation> operations;
  std::vector<Place> marks;
  Place commandStart;  // where the last command ended
  bool grouped = false;
  Place groupStart;
  bool begun = false;
  Place first;  // where the record begins: the first command
};

History& history() {
  static History h;
  return h;
}

// What changed from `start` to `now` is an operation: for a command, in
// the drawing or the settings; for what a script does between commands,
// in the drawing only.
void add(const Place& start, const Place& now, const std::string& name, bool settingsCount = true) {
  bool changed = now.steps > start.steps || (settingsCount && now.settings != start.settings);
  if (changed) history().operations.push_back(Operation{start, name});
}

void backTo(const Place& place) {
  History& h = history();
  zqsim::undoBackTo(place.steps);
  restoreVariableSettings(place.settings);
  while (!h.operations.empty() && h.operations.back().start.steps >= place.steps) h.operations.pop_back();
  while (!h.marks.empty() && h.marks.back().steps > place.steps) h.marks.pop_back();
  h.grouped = false;
  h.commandStart = here();
}

}  // namespace

void beginOperation() {
  History& h = history();
  Place now = here();
  if (!h.begun) {
    h.begun = true;
    h.first = h.commandStart = now;
  }
  if (!h.grouped) add(h.commandStart, now, "LISP", false);
  h.commandStart = std::move(now);
}

void endOperation(const std::string& name) {
  History& h = history();
  Place now = here();
  if (!h.grouped) add(h.commandStart, now, name);
  h.commandStart = std::move(now);
}

void beginGroup() {
  History& h = history();
  if (h.grouped) return;
  h.grouped = true;
  h.groupStart = h.commandStart;
}

void endGroup() {
  History& h = history();
  if (!h.grouped) return;
  h.grouped = false;
  add(h.groupStart, here(), "GROUP");
}

void mark() { history().marks.push_back(here()); }

std::vector<std::string> undoOperations(std::size_t count) {
  History& h = history();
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
  if (h.grouped) endGroup();
  if (h.marks.empty()) return false;
  Place target = h.marks.back();
  h.marks.pop_back();
  backTo(target);
  return true;
}

void undoAll() {
  History& h = history();
  backTo(h.first);
  h.operations.clear();
  h.marks.clear();
}

void resetHistory() { history() = History(); }

}  // namespace lisp::commands
