// Files and folders as Visual LISP's vl-file and vl-filename functions
// see them. Names are UTF-8, either slash separates folders, and a failure
// answers nil, never an error.
//
//   (vl-file-copy from to [append]) (vl-file-delete f) (vl-file-rename from to) (vl-file-size f)
//   (vl-file-systime f) (vl-file-directory-p f) (vl-directory-files [dir pattern which]) (vl-mkdir dir)
//   (vl-filename-base f) (vl-filename-directory f) (vl-filename-extension f)
//   (vl-filename-mktemp [pattern dir extension])
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "../common/wildcard.h"
#include "builtins.h"
#include "eval.h"
#include "text.h"

namespace lisp {
namespace {

namespace fs = std::filesystem;

fs::path pathArg(Args& a, std::size_t i) { return fs::u8path(a.string(i)); }
std::string utf8(const fs::path& path) { return path.u8string(); }

bool isFile(const fs::path& path) {
  std::error_code failed;
  return fs::is_regular_file(path, failed);
}

bool isFolder(const fs::path& path) {
  std::error_code failed;
  return fs::is_directory(path, failed);
}

bool isThere(const fs::path& path) {
  std::error_code failed;
  return fs::exists(path, failed);
}

// The destination must not be there already, unless appended to; the
// answer is the bytes the destination holds afterwards.
Value fileCopy(Args& a) {
  fs::path from = pathArg(a, 0), to = pathArg(a, 1);
  bool append = a.has(2) && a[2];
  if (!isFile(from) || (isThere(to) && !append) || isFolder(to)) return nullptr;
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  if (!in || !out) return nullptr;
  out << in.rdbuf();
  out.close();
  std::error_code failed;
  std::uintmax_t size = fs::file_size(to, failed);
  return out.fail() || failed ? nullptr : makeInt(static_cast<std::int32_t>(size));
}

Value fileDelete(Args& a) {
  fs::path path = pathArg(a, 0);
  std::error_code failed;
  return boolean(isFile(path) && fs::remove(path, failed) && !failed);
}

Value fileRename(Args& a) {
  fs::path from = pathArg(a, 0), to = pathArg(a, 1);
  if (!isThere(from) || isThere(to)) return nullptr;
  std::error_code failed;
  fs::rename(from, to, failed);
  return boolean(!failed);
}

// A folder, or an empty file, is 0 bytes.
Value fileSize(Args& a) {
  fs::path path = pathArg(a, 0);
  if (isFolder(path)) return makeInt(0);
  std::error_code failed;
  std::uintmax_t size = isFile(path) ? fs::file_size(path, failed) : 0;
  return isFile(path) && !failed ? makeInt(static_cast<std::int32_t>(size)) : nullptr;
}

// (year month day-of-week day hour minute second), local time; Sunday is 0.
Value fileSystime(Args& a) {
  fs::path path = pathArg(a, 0);
  std::error_code failed;
  fs::file_time_type written = fs::last_write_time(path, failed);
  if (failed) return nullptr;
  auto sinceNow = written - fs::file_time_type::clock::now();
  std::time_t when = std::chrono::system_clock::to_time_t(
      std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceNow));
  std::tm local = *std::localtime(&when);
  return makeList({makeInt(local.tm_year + 1900), makeInt(local.tm_mon + 1), makeInt(local.tm_wday),
                   makeInt(local.tm_mday), makeInt(local.tm_hour), makeInt(local.tm_min), makeInt(local.tm_sec)});
}

Value fileDirectoryp(Args& a) { return boolean(isFolder(pathArg(a, 0))); }

// The names in a folder (the current one by default) that match the
// pattern (any by default), in order of name: with `which` -1 folders
// only, 1 files only, otherwise both (with "." and "..").
Value directoryFiles(Args& a) {
  fs::path folder = a.has(0) && a[0] ? pathArg(a, 0) : fs::path(".");
  std::wstring pattern = a.has(1) && a[1] ? toWide(a.string(1)) : L"*";
  int which = a.has(2) && a[2] ? a.integer(2) : 0;
  if (!isFolder(folder)) return nullptr;
  std::vector<std::string> names;
  if (which != 1 && wildcard::matches(std::wstring(L"."), pattern, true)) names = {".", ".."};
  std::error_code failed;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
    bool folderEntry = entry.is_directory(failed);
    if ((which == -1 && !folderEntry) || (which == 1 && folderEntry)) continue;
    std::string name = utf8(entry.path().filename());
    if (wildcard::matches(toWide(name), pattern, true)) names.push_back(name);
  }
  std::sort(names.begin() + (names.size() >= 2 && names[0] == "." ? 2 : 0), names.end());
  ListBuilder list;
  for (const std::string& name : names) list.add(makeString(name));
  return list.take();
}

// Makes one folder, in a folder that is there.
Value mkdir(Args& a) {
  fs::path path = pathArg(a, 0);
  std::error_code failed;
  return boolean(!isThere(path) && fs::create_directory(path, failed) && !failed);
}

// Where the name's folder ends: after its last slash of either kind.
std::size_t nameStart(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? 0 : slash + 1;
}

std::size_t extensionStart(const std::string& path) {
  std::size_t dot = path.rfind('.');
  return dot == std::string::npos || dot < nameStart(path) ? std::string::npos : dot;
}

Value filenameBase(Args& a) {
  const std::string& path = a.string(0);
  std::size_t start = nameStart(path), dot = extensionStart(path);
  return makeString(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
}

Value filenameDirectory(Args& a) {
  const std::string& path = a.string(0);
  std::size_t start = nameStart(path);
  return makeString(start == 0 ? std::string() : path.substr(0, start - 1));
}

Value filenameExtension(Args& a) {
  const std::string& path = a.string(0);
  std::size_t dot = extensionStart(path);
  return dot == std::string::npos ? nullptr : makeString(path.substr(dot));
}

// A name no file has yet: the pattern's base (or "$VL~~") and a number of
// three digits, in the folder given, the pattern's or the temporary one,
// with the extension given or the pattern's.
Value filenameMktemp(Args& a) {
  std::string pattern = a.has(0) && a[0] ? a.string(0) : "$VL~~";
  std::size_t start = nameStart(pattern), dot = extensionStart(pattern);
  std::string base = pattern.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
  std::string extension = dot == std::string::npos ? "" : pattern.substr(dot);
  if (a.has(2) && a[2]) extension = a.string(2);
  std::error_code failed;
  fs::path folder = a.has(1) && a[1] ? pathArg(a, 1)
                    : start > 0      ? fs::u8path(pattern.substr(0, start - 1))
                                     : fs::temp_directory_path(failed);
  for (int n = 1; n <= 999; ++n) {
    std::string number = std::to_string(n);
    fs::path candidate = folder / fs::u8path(base + std::string(3 - number.size(), '0') + number + extension);
    if (!isThere(candidate)) return makeString(utf8(candidate));
  }
  return nullptr;
}

const BuiltinReg kFiles[] = {
    {"vl-file-copy", fileCopy, 2, 3},
    {"vl-file-delete", fileDelete, 1, 1},
    {"vl-file-rename", fileRename, 2, 2},
    {"vl-file-size", fileSize, 1, 1},
    {"vl-file-systime", fileSystime, 1, 1},
    {"vl-file-directory-p", fileDirectoryp, 1, 1},
    {"vl-directory-files", directoryFiles, 0, 3},
    {"vl-mkdir", mkdir, 1, 1},
    {"vl-filename-base", filenameBase, 1, 1},
    {"vl-filename-directory", filenameDirectory, 1, 1},
    {"vl-filename-extension", filenameExtension, 1, 1},
    {"vl-filename-mktemp", filenameMktemp, 0, 3},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerFileBuiltins() { registerBuiltins(kFiles); }

}  // namespace lisp
