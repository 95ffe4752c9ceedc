// Saving is atomic: the drawing goes to a temporary file beside the target,
// which replaces the target only once it is complete and on the disk.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <share.h>

#include <random>
#else
#include <unistd.h>
#endif

#include "files.h"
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

}  // namespace

namespace dxf {

bool writeDrawing(const drawing::Drawing& d, const std::string& path, std::string& error) {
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
  bool written = d.file ? writeOpenedDrawing(d, temporary.file(), why) : writeNewDrawing(d, temporary.file(), why);
  if (!written && why.empty()) why = std::string("cannot be written: ") + std::strerror(errno);
  if (!written || !temporary.finish(why) || !temporary.replace(target, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace dxf
