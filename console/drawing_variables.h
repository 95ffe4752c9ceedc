// The system variables a drawing opened from a file gives: its name and
// folder, what its header holds of its extents, limits and dates, and the
// layer, linetype, text style, dimension style and colour it makes current.
#pragma once

#include <string>

namespace lisp {

void readDrawingVariables(const std::string& path);
// What the drawing makes current when it comes (opened, or new), and what
// of it a script changed since, given to the host to save in the header.
void noteCurrentSettings();
void keepCurrentSettings();

}  // namespace lisp
