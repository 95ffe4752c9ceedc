// The commands of the console's command line, by their English names.
// "-NAME" (the command-line form) finds the same row: every command here
// is the command-line form.
#include "command.h"

namespace lisp::commands {

std::unique_ptr<Command> makeZoom();
std::unique_ptr<Command> makePan();
std::unique_ptr<Command> makeRegen();
std::unique_ptr<Command> makeU();

namespace {

const CommandReg kCommands[] = {
    {"CIRCLE", makeCircle}, {"ERASE", makeErase},   {"LAYER", makeLayer},         {"LINE", makeLine},
    {"PAN", makePan},       {"REDRAW", makeRegen},  {"REDRAWALL", makeRegen},     {"REGEN", makeRegen},
    {"REGENALL", makeRegen}, {"SETVAR", makeSetvar}, {"U", makeU},                {"UNDO", makeUndo},
    {"ZOOM", makeZoom},      {nullptr, nullptr},
};

}  // namespace

const CommandReg* findCommand(const std::string& name) {
  for (const CommandReg* row = kCommands; row->name != nullptr; ++row)
    if (name == row->name) return row;
  return nullptr;
}

}  // namespace lisp::commands
