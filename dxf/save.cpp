// Saving is atomic: the drawing goes to a temporary file beside the target,
// which replaces the target only once it is complete and on the disk. Only
// a regular file is replaced, one the user may write and that has no other
// name; a symbolic link is followed to the file it names, which keeps its
// mode (and its owner, where the user may give it).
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
#include <windows.h>

#include <random>
#else
#include <pthread.h>
#include <unistd.h>
#endif

#include "../common/utf8.h"
#include "binary.h"
#include "files.h"
#include "save.h"

namespace fs = std::filesystem;

namespace {

// The temporary's name: hidden, beginning with the target's name (cut, so
// that a long name still leaves room for the rest) and ending in six
// random characters.
std::string temporaryPattern(const fs::path& target) {
  return "." + std::string(utf8::head(target.filename().u8string(), 32)) + ".XXXXXX";
}

std::string shownPath(const fs::path& path) { return utf8::shown(path.empty() ? "." : path.u8string(), 200); }

// What a save replaces: the file named, or the file a link names.
struct Target {
  fs::path file;
  bool exists = false;
};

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

bool isWritable(const fs::path& file, std::string& why) {
  std::error_code failed;
  if ((fs::status(file, failed).permissions() & fs::perms::owner_write) != fs::perms::none) return true;
  why = "is read-only";
  return false;
}

void takeModeOf(int, const Target&) {}  // a file that may be replaced has no mode to keep
#else
int makeTemporary(fs::path& path) {
  std::string pattern = path.string();
  int fd = mkstemp(pattern.data());
  if (fd >= 0) path = pattern;
  return fd;
}

// Root may write any file; one that no one may write is refused all the
// same, as whoever made it read-only meant.
bool isWritable(const fs::path& file, std::string& why) {
  struct stat status;
  if (stat(file.c_str(), &status) == 0 && (status.st_mode & 0222) == 0) {
    why = "is read-only";
    return false;
  }
  if (access(file.c_str(), W_OK) == 0) return true;
  why = std::string("cannot be written: ") + std::strerror(errno);
  return false;
}

// mkstemp makes the file for its owner alone: it takes the mode and owner
// of the file it replaces, or those of any new file. The owner can be
// given away by root only, the group by its owner among their own groups;
// a set-id bit is kept only with the owner and group it belongs to.
void takeModeOf(int fd, const Target& target) {
  struct stat old;
  if (!target.exists || stat(target.file.c_str(), &old) != 0) {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    return;
  }
  bool sameOwner = fchown(fd, old.st_uid, old.st_gid) == 0;
  if (!sameOwner) fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  fchmod(fd, old.st_mode & (sameOwner ? 07777 : 0777));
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

const char* kindOfFile(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory: return "is a folder";
    case fs::file_type::block:
    case fs::file_type::character: return "is a device";
    case fs::file_type::fifo: return "is a FIFO";
    case fs::file_type::socket: return "is a socket";
    default: return "is not a regular file";
  }
}

// False, with the reason, when the name does not stand for a file that a
// save may replace: anything but a regular file (a device or FIFO would be
// replaced by a file, not written), a file the user may not write, or one
// with other names, which a rename would part from it.
bool findTarget(const fs::path& given, Target& target, std::string& why) {
  std::error_code failed;
  target.file = given;
  fs::file_type type = fs::symlink_status(given, failed).type();
  if (type == fs::file_type::not_found) return true;
  if (failed) {
    why = "cannot be examined: " + failed.message();
    return false;
  }
  if (type == fs::file_type::symlink) {
    target.file = fs::canonical(given, failed);
    if (failed) {
      why = "is a link to " + shownPath(fs::read_symlink(given, failed)) + ", which does not lead to a file";
      return false;
    }
    type = fs::status(target.file, failed).type();
  }
  if (type != fs::file_type::regular) {
    why = std::string(kindOfFile(type)) + ", not a drawing file";
    return false;
  }
  std::uintmax_t names = fs::hard_link_count(target.file, failed);
  if (!failed && names > 1) {
    why = "has " + std::to_string(names) + " names (hard links), which a new file would part";
    return false;
  }
  if (!isWritable(target.file, why)) return false;
  target.exists = true;
  return true;
}

// The temporary file of the save under way, known to a process that ends
// on a signal (abandonSaves): it is made, renamed and removed under this
// lock, so that it is either gone or the target when the process ends.
struct Unfinished {
  fs::path path;
  bool abandoned = false;
};

Unfinished& unfinished() {
  static Unfinished* saves = new Unfinished;  // never destroyed: a signal may come after exit began
  return *saves;
}

#if defined(_WIN32)
SRWLOCK g_unfinishedLock = SRWLOCK_INIT;
void lockUnfinished() { AcquireSRWLockExclusive(&g_unfinishedLock); }
void unlockUnfinished() { ReleaseSRWLockExclusive(&g_unfinishedLock); }
#else
pthread_mutex_t g_unfinishedLock = PTHREAD_MUTEX_INITIALIZER;
void lockUnfinished() { pthread_mutex_lock(&g_unfinishedLock); }
void unlockUnfinished() { pthread_mutex_unlock(&g_unfinishedLock); }
#endif

struct HoldingUnfinished {
  HoldingUnfinished() { lockUnfinished(); }
  ~HoldingUnfinished() { unlockUnfinished(); }
  HoldingUnfinished(const HoldingUnfinished&) = delete;
  HoldingUnfinished& operator=(const HoldingUnfinished&) = delete;
};

const char kAbandoned[] = "the program is ending on a signal";

// The file being written, removed unless it replaced the target.
class Temporary {
 public:
  ~Temporary() {
    if (m_file != nullptr) std::fclose(m_file);
    HoldingUnfinished held;
    std::error_code ignored;
    if (!m_path.empty()) fs::remove(m_path, ignored);
    unfinished().path.clear();
  }

  bool create(const Target& target, std::string& why) {
    fs::path folder = target.file.parent_path();
    fs::path path = folder / fs::u8path(temporaryPattern(target.file));
    HoldingUnfinished held;
    if (unfinished().abandoned) {
      why = kAbandoned;
      return false;
    }
    int fd = makeTemporary(path);
    if (fd < 0) {
      why = "no file can be made in its folder " + shownPath(folder) + ": " + std::strerror(errno);
      return false;
    }
    m_path = path;
    unfinished().path = path;
    takeModeOf(fd, target);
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
    HoldingUnfinished held;
    if (unfinished().abandoned) {
      why = kAbandoned;
      return false;
    }
    std::error_code failed;
    fs::rename(m_path, target, failed);
    if (failed) {
      why = "cannot be replaced: " + failed.message();
      return false;
    }
    m_path.clear();
    unfinished().path.clear();
    syncFolder(target.parent_path());
    return true;
  }

 private:
  std::vector<char> m_buffer = std::vector<char>(1 << 20);
  fs::path m_path;
  std::FILE* m_file = nullptr;
};

bool writeTags(const drawing::Drawing& d, drawing::Output& out, std::string& why) {
  return d.file ? dxf::writeOpenedDrawing(d, out, why) : dxf::writeNewDrawing(d, out, why);
}

bool writeAscii(const drawing::Drawing& d, std::FILE* file, std::string& why) {
  drawing::Output out(file, d.file ? d.file->newline : "\r\n");
  return writeTags(d, out, why) && !out.failed();
}

// The drawing's tags as ASCII text, then as binary: in the form of the
// file it came from, or, for another, with one-byte group codes up to
// release 12 as CAD programs of then wrote them.
bool writeBinary(const drawing::Drawing& d, std::FILE* file, std::string& why) {
  std::string text;
  drawing::Output out(text, d.file ? d.file->newline : "\r\n");
  if (!writeTags(d, out, why)) return false;
  dxf::BinaryForm made;
  made.byteCodes = d.file && d.file->version <= "AC1009";
  const dxf::BinaryForm& form = d.file && d.file->binary ? d.file->binaryForm : made;
  const drawing::TextCodec utf8;
  std::string bytes;
  if (!dxf::writeBinary(text, form, d.file ? d.file->codec : utf8, bytes, why)) return false;
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The drawing in the format asked for; false with the reason, which a
// drawing too large for the memory left gives too.
bool write(const drawing::Drawing& d, dxf::FileFormat format, std::FILE* file, std::string& why) {
  bool binary = format == dxf::FileFormat::Binary || (format == dxf::FileFormat::AsOpened && d.file && d.file->binary);
  bool written = false;
  try {
    written = binary ? writeBinary(d, file, why) : writeAscii(d, file, why);
  } catch (const std::bad_alloc&) {
    why = "there is not enough memory to save the drawing";
  }
  if (!written && why.empty()) why = std::string("cannot be written: ") + std::strerror(errno);
  return written;
}

}  // namespace

namespace dxf {

bool writeDrawing(const drawing::Drawing& d, const std::string& path, std::string& error, FileFormat format) {
  std::string why;
  Target target;
  Temporary temporary;
  bool saved = findTarget(fs::u8path(path), target, why) && temporary.create(target, why) &&
               write(d, format, temporary.file(), why) && temporary.finish(why) && temporary.replace(target.file, why);
  if (!saved) error = shownPath(fs::u8path(path)) + ": " + why + ": not saved";
  return saved;
}

bool writeDrawing(const drawing::Drawing& d, std::FILE* file, std::string& error, FileFormat format) {
  if (write(d, format, file, error) && std::fflush(file) == 0 && !std::ferror(file)) return true;
  if (error.empty()) error = std::string("cannot be written: ") + std::strerror(errno);
  return false;
}

void abandonSaves() {
  HoldingUnfinished held;
  unfinished().abandoned = true;
  std::error_code ignored;
  if (!unfinished().path.empty()) fs::remove(unfinished().path, ignored);
}

}  // namespace dxf
