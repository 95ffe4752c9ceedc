// Saving is atomic: the drawing goes to a temporary file beside the target,
// which replaces the target only once it is complete.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "../sim/database.h"
#include "binary.h"
#include "dxf.h"
#include "save.h"

namespace fs = std::filesystem;

namespace {

std::FILE* openForWriting(const fs::path& path) {
#if defined(_WIN32)
  return _wfopen(path.c_str(), L"wb");
#else
  return std::fopen(path.c_str(), "wb");
#endif
}

fs::path temporaryBeside(const fs::path& target) {
  static unsigned serial = 0;
  std::string name = "." + target.filename().u8string() + ".saving-" + std::to_string(++serial);
  return target.parent_path() / fs::u8path(name);
}

bool writeDrawing(AcDbImpDatabase& d, dxf::Output& out, std::string& why) {
  return d.file ? dxf::writeOpenedDrawing(d, out, why) : dxf::writeNewDrawing(d, out, why);
}

bool writeAscii(AcDbImpDatabase& d, std::FILE* file, std::string& why) {
  dxf::Output out(file, d.file ? d.file->newline : "\r\n");
  return writeDrawing(d, out, why) && !out.failed();
}

// The drawing's tags as ASCII text, then as binary: in the form of the
// file it came from, or, for another, with one-byte group codes up to
// release 12 as CAD programs of then wrote them.
bool writeBinary(AcDbImpDatabase& d, std::FILE* file, std::string& why) {
  std::string text;
  dxf::Output out(text, d.file ? d.file->newline : "\r\n");
  if (!writeDrawing(d, out, why)) return false;
  dxf::BinaryForm made;
  made.byteCodes = d.file && d.file->version <= "AC1009";
  const dxf::BinaryForm& form = d.file && d.file->binary ? d.file->binaryForm : made;
  const dxf::TextCodec utf8;
  std::string bytes;
  if (!dxf::writeBinary(text, form, d.file ? d.file->codec : utf8, bytes, why)) {
    why += ": nothing was written";
    return false;
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

namespace zqsim {

ZQ_HOST_API bool saveDrawing(const std::string& path, std::string& error, FileFormat format) {
  fs::path target = fs::u8path(path);
  std::error_code failed;
  if (fs::is_directory(target, failed)) {
    error = path + ": is a directory: nothing was written";
    return false;
  }
  fs::path temporary = temporaryBeside(target);
  std::FILE* file = openForWriting(temporary);
  if (file == nullptr) {
    error = path + ": cannot be written: " + std::strerror(errno);
    return false;
  }
  std::vector<char> buffer(1 << 20);
  std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
  std::string why;
  AcDbImpDatabase& d = db();
  bool binary = format == FileFormat::Binary || (format == FileFormat::AsOpened && d.file && d.file->binary);
  bool written = binary ? writeBinary(d, file, why) : writeAscii(d, file, why);
  if (written && std::fflush(file) != 0) written = false;
  if (written && why.empty() && std::ferror(file)) written = false;
  int closed = std::fclose(file);
  if (!written || closed != 0) {
    if (why.empty()) why = std::string("cannot be written: ") + std::strerror(errno);
    fs::remove(temporary, failed);
    error = path + ": " + why;
    return false;
  }
  fs::rename(temporary, target, failed);
  if (failed) {
    error = path + ": cannot be replaced: " + failed.message();
    fs::remove(temporary, failed);
    return false;
  }
  return true;
}

}  // namespace zqsim
