// The two ways a drawing is written: back over the file it came from, or as
// a new file for a drawing that scripts built.
#pragma once

#include <string>

#include "../drawing/drawing.h"
#include "../drawing/output.h"

namespace dxf {

// False, with the reason, when the drawing cannot be written as it stands.
bool writeOpenedDrawing(const drawing::Drawing& d, drawing::Output& out, std::string& error);
bool writeNewDrawing(const drawing::Drawing& d, drawing::Output& out, std::string& error);

}  // namespace dxf
