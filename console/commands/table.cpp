// The commands of the console's command line, by their English names.
// "-NAME" (the command-line form) finds the same row: every command here
// is the command-line form.
#include "command.h"

namespace lisp::commands {

namespace {

const CommandReg kCommands[] = {
    {"ARC", makeArc},
    {"ATTDEF", makeAttdef},
    {"BLOCK", makeBlock},
    {"CHANGE", makeChange},
    {"CHPROP", makeChprop},
    {"CIRCLE", makeCircle},
    {"COPY", makeCopy},
    {"DTEXT", makeText},
    {"ERASE", makeErase},
    {"EXPLODE", makeExplode},
    {"GROUP", makeGroup},
    {"INSERT", makeInsert},
    {"LAYER", makeLayer, true},
    {"LINE", makeLine},
    {"MIRROR", makeMirror},
    {"MOVE", makeMove},
    {"MTEXT", makeMtext},
    {"OSNAP", makeOsnap, true},
    {"PAN", makePan, true},
    {"PLINE", makePline},
    {"PURGE", makePurge},
    {"REDRAW", makeRegen, true},
    {"REDRAWALL", makeRegen, true},
    {"REGEN", makeRegen},
    {"REGENALL", makeRegen},
    {"ROTATE", makeRotate},
    {"SCALE", makeScale},
    {"SETVAR", makeSetvar, true},
    {"TEXT", makeText},
    {"U", makeU},
    {"UNDO", makeUndo},
    {"UNGROUP", makeUngroup},
    {"ZOOM", makeZoom, true},
    {nullptr, nullptr},
};

}  // namespace

const CommandReg* findCommand(const std::string& name) {
  for (const CommandReg* row = kCommands; row->name != nullptr; ++row)
    if (name == row->name) return row;
  return nullptr;
}

}  // namespace lisp::commands
