// Drawing files: a file read into a drawing, which keeps it as its source
// text, and a drawing written to a file.
#pragma once

#include <cstdio>
#include <string>

#include "../drawing/drawing.h"
#include "dxf.h"

namespace dxf {

// ASCII, binary, or as the file read was written (dxf.h).
using zqsim::FileFormat;

// Reads a DXF file into `d`, an empty drawing, which keeps the
// file's text as its source. False, with one line naming the file (and
// the line of the file where it went wrong), when it cannot be read.
// An ASCII or a binary file; `codePage` is that of a drawing that names
// none before release 2007, whose text is otherwise read as ANSI_1252.
bool readDrawing(const std::string& path, drawing::Drawing& d, std::string& error, const std::string& codePage = "");

// Writes `d` to `path`: a drawing read from a file as it came, with the
// changes made since; any other as a new file. The file is replaced only
// by a complete one; on failure it is as it was and `error` says why.
bool writeDrawing(const drawing::Drawing& d, const std::string& path, std::string& error,
                  FileFormat format = FileFormat::AsOpened);
// The same to an open stream (standard output); false, with the reason,
// when it cannot be written.
bool writeDrawing(const drawing::Drawing& d, std::FILE* file, std::string& error,
                  FileFormat format = FileFormat::AsOpened);
// For a process about to end on a signal: removes the temporary file of a
// save under way (the target stays as it was) and fails every save from
// here on. Call it from a thread of its own, not a signal handler.
void abandonSaves();

}  // namespace dxf
