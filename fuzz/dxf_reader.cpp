// The drawing-file reader on any bytes, and the writer on what it loaded.
// A file either loads or is refused with a reason, the drawing kept. One
// that loads has its entities' and groups' data read as entget reads it;
// saved unchanged it comes back byte for byte; given a new group of its
// first entities and saved, it opens again with the same groups, members
// and all. Anything else stops the fuzzer on the input.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "dxf/dxf.h"
#include "sim/sim.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own for the files one input writes, made for
// the input and removed after it, and before the fuzzer stops: a folder
// kept to the process's exit was left behind by every crash and fork job.
// It lies in $ZQ_FUZZ_FILES when set (run_fuzzer.sh removes that after its
// run), else in the temporary folder.
const fs::path& folder() {
  static const fs::path path = [] {
    const char* base = std::getenv("ZQ_FUZZ_FILES");
    return (base != nullptr ? fs::path(base) : fs::temp_directory_path()) / ("zq_dxf_fuzz." + std::to_string(getpid()));
  }();
  return path;
}

void removeFolder() {
  std::error_code ignored;
  fs::remove_all(folder(), ignored);
}

class InputFolder {
 public:
  InputFolder() { fs::create_directories(folder()); }
  ~InputFolder() { removeFolder(); }
  InputFolder(const InputFolder&) = delete;
  InputFolder& operator=(const InputFolder&) = delete;
};

void writeBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[noreturn]] void stop(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  removeFolder();
  std::abort();
}

// The groups by name, each member by its handle.
std::map<std::wstring, std::vector<std::wstring>> groupsByHandle() {
  std::map<std::wstring, std::vector<std::wstring>> found;
  for (const zqsim::GroupInfo& group : zqsim::groups()) {
    std::vector<std::wstring>& members = found[group.name];
    for (AcDbObjectId member : group.members) {
      zqsim::EntityInfo info;
      members.push_back(zqsim::entityInfo(member, info) ? info.handle : L"(none)");
    }
  }
  return found;
}

void readEverything() {
  for (const zqsim::EntityInfo& entity : zqsim::entities())
    if (zqsim::entityData(entity.id).empty()) stop("an entity has no data");
  for (const zqsim::GroupInfo& group : zqsim::groups()) zqsim::objectData(group.id);
  zqsim::objectData(zqsim::groupDictionaryId());
  const AcDbObjectId named = zqsim::namedObjectsId();
  zqsim::DictionaryEntry entry;
  for (std::wstring after; zqsim::nextDictionaryEntry(named, after, entry); after = entry.key)
    zqsim::objectData(entry.id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InputFolder files;
  const fs::path source = folder() / "source.dxf", saved = folder() / "saved.dxf";
  writeBytes(source, data, size);
  zqsim::reset();
  const AcDbObjectId kept = zqsim::addEntity(L"LINE");
  std::string error;
  if (!zqsim::openDrawing(source.string(), error)) {
    if (error.empty()) stop("refused without a reason");
    if (zqsim::entityIds() != std::vector<AcDbObjectId>{kept}) stop("a refused file changed the drawing: " + error);
    return 0;
  }
  readEverything();

  if (!zqsim::saveDrawing(saved.string(), error)) stop("an unchanged drawing cannot be saved: " + error);
  if (readBytes(saved) != readBytes(source)) stop("an unchanged drawing did not save as it came");

  std::vector<AcDbObjectId> members = zqsim::entityIds();
  if (members.size() > 2) members.resize(2);
  zqsim::addGroup(L"FUZZ", members);
  const auto before = groupsByHandle();
  if (!zqsim::saveDrawing(saved.string(), error)) {
    if (error.find("cannot hold groups") != std::string::npos) return 0;  // release 12, and it says so
    stop("a regrouped drawing cannot be saved: " + error);
  }
  if (!zqsim::openDrawing(saved.string(), error)) stop("a saved drawing does not open again: " + error);
  if (groupsByHandle() != before) stop("a saved drawing opened with other groups");
  return 0;
}
