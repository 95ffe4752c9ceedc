// The host's command line as command, vl-cmdf and command-s reach it:
//
//   (command [arg ...])    nil; with no argument, the command under way is cancelled
//   (vl-cmdf [arg ...])    T, or nil when an argument is of no kind a command
//                          takes (then nothing runs) or the command line refused one
//   (command-s [arg ...])  nil; the command must end within the call
//
// An argument is a command name (with the prefixes "_" for the English
// name, "." for the built-in one, "-" for the command-line form, "'" for
// a transparent one), an option, a string for the prompt to read, a number,
// a point, an entity name, a selection set, "" for Enter, or pause (the next
// input line answers the prompt). An unknown command or an input its prompt
// does not take is refused as the host refuses it, and the rest of that
// call is dropped; a command that waits for more at the end of a call goes
// on with the next call (CMDACTIVE 1). Prompts and inputs are echoed unless
// CMDECHO is 0.
#pragma once

namespace lisp::commands {

void registerCommandBuiltins();
// No command under way, and UNDO's record begins anew: for a new drawing.
void resetCommandLine();

}  // namespace lisp::commands
