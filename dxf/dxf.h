// Drawing files: an ASCII DXF file read into the host's database, and the
// database written back as one.
#pragma once

#include <cstdio>
#include <string>

#include "../host/hostapi.h"

namespace zqsim {

// Replaces the working drawing with the file's. On failure the drawing is
// as it was and `error` is one line naming the file (and the line of the
// file where it went wrong).
ZQ_HOST_API bool openDrawing(const std::string& path, std::string& error);

// Writes the working drawing to `path`: a drawing opened from a file as it
// came, with the changes made since; a drawing built by scripts as a new
// file. The file is replaced only by a complete one; on failure it is as it
// was and `error` says why.
ZQ_HOST_API bool saveDrawing(const std::string& path, std::string& error);

// Writes the working drawing, as saveDrawing would, to an open stream
// (standard output); false, with the reason, when it cannot be written.
ZQ_HOST_API bool writeDrawing(std::FILE* file, std::string& error);

// For a process about to end on a signal: removes the temporary file of a
// save under way (the target stays as it was) and fails every save from
// here on. Call it from a thread of its own, not a signal handler.
ZQ_HOST_API void abandonSaves();

}  // namespace zqsim
