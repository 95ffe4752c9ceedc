// Binary DXF: after a 22-byte sentinel, the tags of an ASCII drawing file
// with each group code and value in binary, little-endian, the value's
// form set by its code. A binary file is read as the ASCII text of the
// same tags, which everything above the tags shares, and that text is
// written back as binary: a file read and written again gives back its
// bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "../drawing/drawing_file.h"

namespace dxf {

using drawing::BinaryForm;

bool isBinaryDxf(std::string_view bytes);

// The tags of a binary file as ASCII text, CR-LF line ends, the code page's
// carets on every string. False, with the byte and what was wrong, for a
// file that is not sound or whose text would not give its bytes back.
// `codePage` is the one of a file that names none.
bool readBinary(std::string_view bytes, const std::string& codePage, std::string& text, BinaryForm& form,
                std::string& error);

// The tags of ASCII text as a binary file; false, with the line and why,
// for a value that binary DXF cannot hold under its code.
bool writeBinary(std::string_view text, const BinaryForm& form, const drawing::TextCodec& codec, std::string& bytes,
                 std::string& error);

}  // namespace dxf
