// The host's drawing files: an ASCII or binary DXF file read into the working
// drawing, and the working drawing written back as one. Defined in files/,
// on dxf/files.h.
#pragma once

#include <cstdio>
#include <string>

#include "../host/hostapi.h"

namespace zqsim {

// Replaces the working drawing with the file's. On failure the drawing is
// as it was and `error` is one line naming the file (and the line of the
// file, or the byte of a binary one, where it went wrong). `codePage`
// ("ANSI_932", say) is the code page of a drawing that names none before
// release 2007, whose text is otherwise read as ANSI_1252.
ZQ_HOST_API bool openDrawing(const std::string& path, std::string& error, const std::string& codePage = "");

// How a drawing is saved: as the file it came from was written (ASCII for
// a drawing built by scripts), or as ASCII or binary DXF.
enum class FileFormat { AsOpened, Ascii, Binary };

// Writes the working drawing to `path`: a drawing opened from a file as it
// came, with the changes made since; a drawing built by scripts as a new
// file. The file is replaced only by a complete one; on failure it is as it
// was and `error` says why.
ZQ_HOST_API bool saveDrawing(const std::string& path, std::string& error, FileFormat format = FileFormat::AsOpened);

// Writes the working drawing, as saveDrawing would, to an open stream
// (standard output); false, with the reason, when it cannot be written.
ZQ_HOST_API bool writeDrawing(std::FILE* file, std::string& error, FileFormat format = FileFormat::AsOpened);

// For a process about to end on a signal: removes the temporary file of a
// save under way (the target stays as it was) and fails every save from
// here on. Call it from a thread of its own, not a signal handler.
ZQ_HOST_API void abandonSaves();

}  // namespace zqsim
