// Drawing files as the drawing's source text: a file read into a drawing.
#pragma once

#include <string>

#include "../drawing/drawing.h"

namespace dxf {

// Reads an ASCII DXF file into `d`, an empty drawing, which keeps the
// file's text as its source. False, with one line naming the file (and
// the line of the file where it went wrong), when it cannot be read.
bool readDrawing(const std::string& path, drawing::Drawing& d, std::string& error);

}  // namespace dxf
