// The system variables a drawing opened from a file gives: its name and
// folder, and what its header holds of its extents, limits, dates and
// current dimension style.
#pragma once

#include <string>

namespace lisp {

void readDrawingVariables(const std::string& path);

}  // namespace lisp
