// The operations UNDO counts and takes back: each command a script runs,
// what the script changed itself between two commands, and a BEgin ... End
// group of them as one; the marks UNDO Back goes back to. UNDOCTL says how
// it stands.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lisp::commands {

// UNDO's Control and Auto. Control One keeps the last operation only;
// None keeps nothing (U and UNDO are off). Auto makes the commands one
// command call runs a single operation, as the host does a macro's.
enum class UndoControl { All, One, None };
struct UndoSettings {
  UndoControl control = UndoControl::All;
  bool automatic = true;
  bool zoomCombined = true;   // Combine: kept for UNDOCTL, zooms change nothing here
  bool layerCombined = true;  // Layer: likewise
};
const UndoSettings& undoSettings();
// Control None gives up what was recorded; One keeps only the last operation.
void setUndoSettings(const UndoSettings& settings);

// A command call (command, vl-cmdf, command-s) begins and ends; a command
// still under way at its end keeps an Auto group open until a call ends
// with none.
void beginCall();
void endCall(bool commandUnderWay);
// A command begins: what the script changed since the last one is an
// operation of its own.
void beginOperation();
// It ended; its changes, if any, are one operation (or part of the open group).
void endOperation(const std::string& name);

void beginGroup();
void endGroup();
void mark();
// Undoes the last `count` operations (fewer when there are fewer); answers
// their names, the last first.
std::vector<std::string> undoOperations(std::size_t count);
// Back to the last mark, which goes; false (and nothing undone) when there is none.
bool backToMark();
// Undoes everything.
void undoAll();
// A new drawing: no operations, no marks, UNDO's settings as the host starts.
void resetHistory();

}  // namespace lisp::commands
