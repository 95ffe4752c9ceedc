// OSNAP (-OSNAP): the running object snaps, as OSMODE keeps them.
//   Enter list of object snap modes:  (names or their first three letters,
//   comma-separated; NONe or OFF for none)
#include <sstream>

#include "../answers.h"
#include "../sysvars.h"
#include "../text.h"
#include "../value.h"
#include "drawing.h"

namespace lisp::commands {
namespace {

struct SnapMode {
  const char* name;
  int bit;
};

const SnapMode kModes[] = {
    {"ENDpoint", 1},     {"MIDpoint", 2},      {"CENter", 4},     {"NODe", 8},
    {"QUAdrant", 16},    {"INTersection", 32}, {"INSertion", 64}, {"PERpendicular", 128},
    {"TANgent", 256},    {"NEArest", 512},     {"GCEnter", 1024}, {"APParent", 2048},
    {"EXTension", 4096}, {"PARallel", 8192},   {"NONe", 0},       {"OFF", 0},
};

// The mode a word names, by its name or its capitals, after an optional "_".
const SnapMode* modeNamed(std::string word) {
  if (!word.empty() && word[0] == '_') word.erase(0, 1);
  for (const SnapMode& mode : kModes)
    if (matchesKeyword(word, mode.name)) return &mode;
  return nullptr;
}

class Osnap : public Command {
 public:
  Ask ask() const override { return Ask{"Enter list of object snap modes", kText | kEnter, {}}; }

  Outcome take(const Input& input) override {
    if (input.kind == Input::Enter) return Outcome::Done;
    int bits = 0;
    std::stringstream names(input.text);
    std::string name;
    while (std::getline(names, name, ',')) {
      std::string word = trimmed(name);
      const SnapMode* found = modeNamed(word);
      if (found == nullptr) return refuse("Invalid object snap mode: " + word);
      bits |= found->bit;
    }
    setSystemVariable("OSMODE", makeInt(bits));
    return Outcome::Done;
  }
};

}  // namespace

const char* snapModeNamed(const std::string& word) {
  const SnapMode* mode = modeNamed(word);
  return mode != nullptr ? mode->name : nullptr;
}

std::unique_ptr<Command> makeOsnap() { return std::make_unique<Osnap>(); }

}  // namespace lisp::commands
