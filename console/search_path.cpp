#include "search_path.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "text.h"

namespace lisp {
namespace {

std::string g_scriptFolder;
std::vector<std::string> g_supportFolders;

#if defined(_WIN32)
const char* const kSeparators = ";";
#else
const char* const kSeparators = ";:";
#endif

std::vector<std::string> splitFolders(const std::string& folders) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find_first_of(kSeparators, start);
    if (end == std::string::npos) end = folders.size();
    if (end > start) parts.push_back(folders.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::filesystem::path pathOf(const std::string& utf8) {
#if defined(_WIN32)
  return std::filesystem::path(toWide(utf8));
#else
  return std::filesystem::path(utf8);
#endif
}

std::string utf8Of(const std::filesystem::path& path) {
#if defined(_WIN32)
  return toUtf8(path.wstring());
#else
  return path.string();
#endif
}

bool isFile(const std::filesystem::path& path) {
  std::error_code failed;
  return std::filesystem::is_regular_file(path, failed);
}

}  // namespace

void setScriptFolder(const std::string& folder) { g_scriptFolder = folder; }

void setSupportPath(const std::string& folders) { g_supportFolders = splitFolders(folders); }

std::string findOnSearchPath(const std::string& name) {
  if (name.empty()) return "";
  std::filesystem::path given = pathOf(name);
  if (given.has_parent_path()) return isFile(given) ? name : "";
  std::vector<std::string> folders;
  if (!g_scriptFolder.empty()) folders.push_back(g_scriptFolder);
  folders.push_back(".");
  folders.insert(folders.end(), g_supportFolders.begin(), g_supportFolders.end());
  if (const char* fromEnvironment = std::getenv("ZQHOST_PATH")) {
    std::vector<std::string> more = splitFolders(fromEnvironment);
    folders.insert(folders.end(), more.begin(), more.end());
  }
  for (const std::string& folder : folders) {
    std::filesystem::path candidate = pathOf(folder) / given;
    if (isFile(candidate)) return folder == "." ? name : utf8Of(candidate);
  }
  return "";
}

}  // namespace lisp
