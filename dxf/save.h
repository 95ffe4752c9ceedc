// The two ways a drawing is written: back over the file it came from, or as
// a new file for a drawing that scripts built.
#pragma once

#include <string>

#include "output.h"

class AcDbImpDatabase;

namespace dxf {

// False, with the reason, when the drawing cannot be written as it stands.
bool writeOpenedDrawing(AcDbImpDatabase& d, Output& out, std::string& error);
bool writeNewDrawing(AcDbImpDatabase& d, Output& out, std::string& error);

}  // namespace dxf
