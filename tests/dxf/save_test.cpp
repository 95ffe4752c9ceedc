// What a save touches: the one file named, replaced whole or not at all.
// Nothing else is written, whatever waits at the target's name or beside
// it; a file replaced keeps its mode and owner; a refusal says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "dxf/dxf.h"
#include "sim/sim.h"
#include "tests/common/case_names.h"
#include "tests/common/files.h"

using namespace zqsim;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const uid_t kNobody = 65534;

fs::path workFolder(const std::string& name) { return emptyFolder(fs::path(ZQ_TEST_OUTPUT) / "saves" / name); }

// A drawing of one line, to save.
void oneLine() {
  reset();
  addEntity(L"LINE");
}

// The save as the user nobody when the tests run as root, whom no
// permission stops: the answer and the error come back through a pipe.
bool saveAsAnotherUser(const fs::path& target, std::string& error) {
  if (geteuid() != 0) return saveDrawing(target.string(), error);
  int channel[2];
  if (pipe(channel) != 0) return false;
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    bool saved = setgid(kNobody) == 0 && setuid(kNobody) == 0 && saveDrawing(target.string(), error);
    std::string answer = (saved ? "1" : "0") + error;
    ssize_t written = write(channel[1], answer.data(), answer.size());
    _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
  }
  close(channel[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  error = answer.empty() ? "no answer" : answer.substr(1);
  return !answer.empty() && answer[0] == '1';
}

bool makeSocket(const fs::path& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return made;
}

}  // namespace

// ---- What is refused ----

// What waits at the target's name (`name` in an empty folder); `make`
// answers false when this machine cannot make it.
struct Refusal {
  const char* what;
  std::function<bool(const fs::path& target)> make;
  const char* reason;
  const char* name = "out.dxf";
  bool asAnotherUser = false;
};
void PrintTo(const Refusal& row, std::ostream* os) { *os << row.what; }

class Refused : public ::testing::TestWithParam<Refusal> {};

// The target and everything beside it stay as they were, and the error
// names the file and says why.
TEST_P(Refused, NothingIsWrittenAndTheErrorSaysWhy) {
  const Refusal& row = GetParam();
  oneLine();
  fs::path folder = workFolder(testNameOf(row.what, 0));
  fs::path target = folder / row.name;
  if (!row.make(target)) GTEST_SKIP() << "cannot make " << row.what << " here";
  std::vector<std::string> before = filesIn(folder);
  fs::file_type type = fs::symlink_status(target).type();
  std::string bytes = type == fs::file_type::regular ? readBytes(target) : "";

  std::string error;
  EXPECT_FALSE(row.asAnotherUser ? saveAsAnotherUser(target, error) : saveDrawing(target.string(), error));
  EXPECT_THAT(error, HasSubstr(target.string() + ": " + row.reason));
  EXPECT_THAT(error, ::testing::EndsWith(": not saved"));
  EXPECT_EQ(filesIn(folder), before);
  EXPECT_EQ(fs::symlink_status(target).type(), type);
  if (type == fs::file_type::regular) {
    EXPECT_EQ(readBytes(target), bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Saving, Refused,
    ::testing::Values(Refusal{"a folder", [](const fs::path& t) { return fs::create_directory(t); },
                              "is a folder, not a drawing file"},
                      Refusal{"a FIFO", [](const fs::path& t) { return mkfifo(t.c_str(), 0644) == 0; }, "is a FIFO"},
                      Refusal{"a socket", makeSocket, "is a socket"},
                      Refusal{"a device",
                              [](const fs::path& t) { return mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
                              "is a device"},
                      Refusal{"a link to a device",
                              [](const fs::path& t) {
                                fs::create_symlink("/dev/null", t);
                                return true;
                              },
                              "is a device"},
                      Refusal{"a link to nothing",
                              [](const fs::path& t) {
                                fs::create_symlink("missing.dxf", t);
                                return true;
                              },
                              "is a link to missing.dxf, which does not lead to a file"},
                      Refusal{"a read only file",
                              [](const fs::path& t) {
                                writeFile(t, "as it was");
                                fs::permissions(t,
                                                fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                                return true;
                              },
                              "is read-only"},
                      Refusal{"a file with two names",
                              [](const fs::path& t) {
                                writeFile(t, "as it was");
                                fs::create_hard_link(t, t.parent_path() / "other-name.dxf");
                                return true;
                              },
                              "has 2 names (hard links)"},
                      Refusal{"a file of another user",
                              [](const fs::path& t) {
                                writeFile(t, "as it was");
                                fs::permissions(t.parent_path(), fs::perms::all);
                                return geteuid() == 0;
                              },
                              "cannot be written: Permission denied", "out.dxf", true},
                      Refusal{"a folder that does not exist", [](const fs::path&) { return true; },
                              "no file can be made in its folder", "missing/out.dxf"},
                      Refusal{"a folder the user may not write",
                              [](const fs::path& t) {
                                fs::permissions(t.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                                     fs::perms::group_read | fs::perms::group_exec |
                                                                     fs::perms::others_read | fs::perms::others_exec);
                                return true;
                              },
                              "no file can be made in its folder", "out.dxf", true}),
    NameFromWhat());

// ---- What is written ----

// Links planted where older builds put their temporary file (counted up
// from 1 within a process) are never followed: the file they name keeps
// its bytes, and the save leaves nothing but the target beside them.
TEST(Saving, APlantedLinkIsNotFollowed) {
  oneLine();
  fs::path folder = workFolder("planted");
  fs::path victim = folder / "victim";
  writeFile(victim, "precious");
  const int kLinks = 50;
  for (int serial = 1; serial <= kLinks; ++serial)
    fs::create_symlink(victim, folder / (".out.dxf.saving-" + std::to_string(serial)));
  std::string error;
  ASSERT_TRUE(saveDrawing((folder / "out.dxf").string(), error)) << error;
  EXPECT_EQ(readBytes(victim), "precious");
  EXPECT_THAT(readBytes(folder / "out.dxf"), HasSubstr("LINE"));
  EXPECT_EQ(filesIn(folder).size(), 52u) << "the links, the victim and the target";
}

// A failed save leaves no temporary file behind.
TEST(Saving, AFailedSaveLeavesNothing) {
  reset();
  fs::path folder = workFolder("failed");
  writeFile(folder / "r12.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n  0\nENDSEC\n  0\nEOF\n");
  std::string error;
  ASSERT_TRUE(openDrawing((folder / "r12.dxf").string(), error)) << error;
  addGroup(L"G", entityIds());
  EXPECT_FALSE(saveDrawing((folder / "out.dxf").string(), error));
  EXPECT_THAT(error, HasSubstr("cannot hold groups"));
  EXPECT_EQ(filesIn(folder), std::vector<std::string>{"r12.dxf"});
}

TEST(Saving, AReplacedFileKeepsItsModeAndOwner) {
  oneLine();
  fs::path folder = workFolder("mode");
  fs::path target = folder / "out.dxf";
  writeFile(target, "as it was");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
  }
  std::string error;
  ASSERT_TRUE(saveDrawing(target.string(), error)) << error;
  struct stat saved;
  ASSERT_EQ(stat(target.c_str(), &saved), 0);
  EXPECT_THAT(readBytes(target), HasSubstr("LINE"));
  EXPECT_EQ(saved.st_mode & 07777, 0640u);
  if (root) {
    EXPECT_EQ(saved.st_uid, kNobody);
    EXPECT_EQ(saved.st_gid, kNobody);
  }
}

TEST(Saving, ANewFileIsMadeAsAnyNewFile) {
  oneLine();
  fs::path target = workFolder("new") / "out.dxf";
  mode_t mask = umask(022);
  std::string error;
  bool saved = saveDrawing(target.string(), error);
  umask(mask);
  ASSERT_TRUE(saved) << error;
  struct stat made;
  ASSERT_EQ(stat(target.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0644u) << "not mkstemp's 0600";
}

// Saving to a link writes the file it names, through links to links; the
// links stay links.
TEST(Saving, ALinkIsWrittenThrough) {
  oneLine();
  fs::path folder = workFolder("link");
  fs::create_directory(folder / "real");
  writeFile(folder / "real" / "drawing.dxf", "as it was");
  fs::create_symlink("real/drawing.dxf", folder / "first.dxf");
  fs::create_symlink("first.dxf", folder / "second.dxf");
  std::string error;
  ASSERT_TRUE(saveDrawing((folder / "second.dxf").string(), error)) << error;
  EXPECT_THAT(readBytes(folder / "real" / "drawing.dxf"), HasSubstr("LINE"));
  EXPECT_TRUE(fs::is_symlink(folder / "first.dxf"));
  EXPECT_TRUE(fs::is_symlink(folder / "second.dxf"));
  EXPECT_EQ(filesIn(folder / "real"), std::vector<std::string>{"drawing.dxf"});
}

// The temporary file's name has room beside a name as long as a folder
// takes.
TEST(Saving, TheLongestNameSaves) {
  oneLine();
  fs::path target = workFolder("long") / (std::string(251, 'n') + ".dxf");
  std::string error;
  ASSERT_TRUE(saveDrawing(target.string(), error)) << error;
  EXPECT_THAT(readBytes(target), HasSubstr("LINE"));
}
