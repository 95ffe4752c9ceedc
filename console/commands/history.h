// The operations UNDO counts and takes back: each command a script runs,
// what the script changed itself between two commands, and a BEgin ... End
// group of them as one; the marks UNDO Back goes back to.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lisp::commands {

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
// A new drawing: no operations, no marks.
void resetHistory();

}  // namespace lisp::commands
