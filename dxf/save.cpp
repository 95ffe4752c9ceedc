// Saving is atomic: the drawing goes to a temporary file beside the target,
// which replaces the target only once it is complete and on the disk.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <share.h>

#include <random>
#else
#include <unistd.h>
#endif

#include "../sim/database.h"
#include "binary.h"
#include "dxf.h"
#include "save.h"

namespace fs = std::filesystem;

namespace {

// The temporary's name: hidden, beginning with the target's name (cut, so
// that a long name still leaves room for the rest) and ending in six
// random characters.
std::string temporaryPattern(const fs::path& target) {
  const std::size_t kNameKept = 32;
  std::string name = target.filename().u8string();
  if (name.size() > kNameKept) {
    std::size_t cut = kNameKept;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    name.resize(cut);
  }
  return "." + name + ".XXXXXX";
}

#if defined(_WIN32)
// As mkstemp: a new file under a random name, created only if no file or
// link of that name exists.
int makeTemporary(fs::path& path) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::wstring pattern = path.wstring();
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (std::size_t i = pattern.size() - 6; i < pattern.size(); ++i) pattern[i] = kLetters[random() % 36];
    int fd = -1;
    _wsopen_s(&fd, pattern.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    if (fd >= 0 || errno != EEXIST) {
      path = pattern;
      return fd;
    }
  }
  return -1;
}

int syncFile(int fd) { return _commit(fd); }
std::FILE* streamOf(int fd) { return _fdopen(fd, "wb"); }
void closeFile(int fd) { _close(fd); }
void syncFolder(const fs::path&) {}  // a rename on NTFS is journalled with the folder
#else
int makeTemporary(fs::path& path) {
  std::string pattern = path.string();
  int fd = mkstemp(pattern.data());
  if (fd < 0) return fd;
  path = pattern;
  // mkstemp makes the file for its owner alone; a new drawing is made as
  // any new file is.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return fd;
}

int syncFile(int fd) { return fsync(fd); }
std::FILE* streamOf(int fd) { return fdopen(fd, "wb"); }
void closeFile(int fd) { close(fd); }

// The rename is durable only once the folder that holds it is written.
void syncFolder(const fs::path& folder) {
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
#endif

// The file being written, removed unless it replaced the target.
class Temporary {
 public:
  ~Temporary() {
    if (m_file != nullptr) std::fclose(m_file);
    std::error_code ignored;
    if (!m_path.empty()) fs::remove(m_path, ignored);
  }

  bool create(const fs::path& target, std::string& why) {
    fs::path path = target.parent_path() / fs::u8path(temporaryPattern(target));
    int fd = makeTemporary(path);
    if (fd < 0) {
      why = std::string("cannot be written: ") + std::strerror(errno);
      return false;
    }
    m_path = path;
    m_file = streamOf(fd);
    if (m_file == nullptr) {
      why = std::string("cannot be written: ") + std::strerror(errno);
      closeFile(fd);
      return false;
    }
    std::setvbuf(m_file, m_buffer.data(), _IOFBF, m_buffer.size());
    return true;
  }

  std::FILE* file() const { return m_file; }

  // Everything written reaches the disk before the file is closed.
  bool finish(std::string& why) {
    int error = 0;
    if (std::fflush(m_file) != 0 || std::ferror(m_file) || syncFile(fileno(m_file)) != 0) error = errno ? errno : EIO;
    if (std::fclose(m_file) != 0 && error == 0) error = errno;
    m_file = nullptr;
    if (error == 0) return true;
    why = std::string("cannot be written: ") + std::strerror(error);
    return false;
  }

  bool replace(const fs::path& target, std::string& why) {
    std::error_code failed;
    fs::rename(m_path, target, failed);
    if (failed) {
      why = "cannot be replaced: " + failed.message();
      return false;
    }
    m_path.clear();
    syncFolder(target.parent_path());
    return true;
  }

 private:
  std::vector<char> m_buffer = std::vector<char>(1 << 20);
  fs::path m_path;
  std::FILE* m_file = nullptr;
};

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
  const drawing::TextCodec utf8;
  std::string bytes;
  if (!dxf::writeBinary(text, form, d.file ? d.file->codec : utf8, bytes, why)) {
    why += ": nothing was written";
    return false;
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The drawing in the format asked for; false with the reason, which a
// drawing too large for the memory left gives too.
bool writeAs(zqsim::FileFormat format, std::FILE* file, std::string& why) {
  AcDbImpDatabase& d = zqsim::db();
  bool binary =
      format == zqsim::FileFormat::Binary || (format == zqsim::FileFormat::AsOpened && d.file && d.file->binary);
  try {
    return binary ? writeBinary(d, file, why) : writeAscii(d, file, why);
  } catch (const std::bad_alloc&) {
    why = "there is not enough memory to save the drawing: nothing was written";
    return false;
  }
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
  Temporary temporary;
  std::string why;
  if (!temporary.create(target, why)) {
    error = path + ": " + why;
    return false;
  }
  bool written = writeAs(format, temporary.file(), why);
  if (!written && why.empty()) why = std::string("cannot be written: ") + std::strerror(errno);
  if (!written || !temporary.finish(why) || !temporary.replace(target, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace zqsim
