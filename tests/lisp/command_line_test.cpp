// zqhost as a user runs it: its command line, the files it reads and
// saves, its exit status and what it prints, and the signals that stop it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "tests/common/case_names.h"

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

fs::path emptyFolder(const std::string& name) {
  fs::path folder = fs::path(ZQ_TEST_OUTPUT) / "command_line" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// zqhost started in `folder` with these arguments, standard input read
// from `input`, its output and errors kept in files there.
class Process {
 public:
  Process(const fs::path& folder, const std::vector<std::string>& args, const std::string& input = "")
      : m_folder(folder) {
    writeBytes(folder / "stdin", input);
    m_pid = fork();
    if (m_pid != 0) return;
    if (chdir(folder.c_str()) != 0) _exit(127);
    dup2(open("stdin", O_RDONLY), 0);
    dup2(open("stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv = {const_cast<char*>(ZQHOST)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(ZQHOST, argv.data());
    _exit(127);
  }

  // The exit status, or 128 + the signal that ended it.
  int wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
  }
  void kill(int signal) { ::kill(m_pid, signal); }
  std::string out() const { return readBytes(m_folder / "stdout"); }
  std::string err() const { return readBytes(m_folder / "stderr"); }

 private:
  fs::path m_folder;
  pid_t m_pid;
};

// A drawing of `lines` lines, with a group dictionary to make groups in.
std::string drawingOfLines(int lines) {
  std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$HANDSEED\n  5\nFFFFFF\n  0\nENDSEC\n"
                     "  0\nSECTION\n  2\nENTITIES\n";
  char line[160];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line,
                  "  0\nLINE\n  5\n%X\n  8\n0\n 10\n%d.0\n 20\n0.0\n 30\n0.0\n 11\n%d.0\n 21\n1.0\n 31\n0.0\n",
                  0x100 + i, i, i);
    text += line;
  }
  return text + "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n  5\nC\n  3\nACAD_GROUP\n350\nD\n"
                "  0\nDICTIONARY\n  5\nD\n  0\nENDSEC\n  0\nEOF\n";
}

bool hasHiddenFile(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string()[0] == '.') return true;
  return false;
}

}  // namespace

// ---- Signals ----

// A large save stopped by SIGINT, SIGTERM or SIGHUP at random moments,
// most of them while its temporary file is being written: the target is
// always the old file or the new one, whole, and nothing is left beside it.
TEST(Signals, AnInterruptedSaveLeavesTheOldFileOrTheNewOne) {
  fs::path work = emptyFolder("interrupted");
  fs::path saves = work / "saves";
  fs::create_directory(saves);
  writeBytes(work / "big.dxf", drawingOfLines(100000));
  writeBytes(work / "group.lsp", "(zq_makeunnamedgrp)\n");
  const std::string old = readBytes(work / "big.dxf");
  std::vector<std::string> args = {"--open", "big.dxf", "--save", "saves/target.dxf", "group.lsp"};

  writeBytes(saves / "target.dxf", old);
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Process(work, args).wait(), 0);
  auto took = std::chrono::steady_clock::now() - started;
  const std::string saved = readBytes(saves / "target.dxf");
  ASSERT_NE(saved, old);

  std::mt19937 random(std::random_device{}());
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  int oldKept = 0, newMade = 0;
  for (int trial = 0; trial < 24; ++trial) {
    writeBytes(saves / "target.dxf", old);
    Process run(work, args);
    // Two trials in three wait for the temporary file, then stop the save
    // within the time a whole run takes; the others stop it anywhere.
    auto deadline = std::chrono::steady_clock::now() + took * 2;
    if (trial % 3 != 0)
      while (!hasHiddenFile(saves) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::uniform_int_distribution<long long> delay(0,
                                                   std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    int signal = kSignals[trial % 3];
    run.kill(signal);
    int status = run.wait();
    EXPECT_TRUE(status == 0 || status == 128 + signal) << "trial " << trial << ": status " << status << run.err();
    std::string target = readBytes(saves / "target.dxf");
    EXPECT_TRUE(target == old || target == saved) << "trial " << trial << ": a target of " << target.size() << " bytes";
    oldKept += target == old;
    newMade += target == saved;
    EXPECT_EQ(filesIn(saves), std::vector<std::string>{"target.dxf"}) << "trial " << trial;
  }
  std::printf("interrupted saves: %d kept the old file, %d made the new one\n", oldKept, newMade);
}

// What a script printed before a supervisor stopped it is in its log.
TEST(Signals, OutputIsFlushedWhenStopped) {
  fs::path work = emptyFolder("flushed");
  writeBytes(work / "forever.lsp", "(princ \"started\")\n(while T)\n");
  Process run(work, {"forever.lsp"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  run.kill(SIGTERM);
  EXPECT_EQ(run.wait(), 128 + SIGTERM);
  EXPECT_EQ(run.out(), "started");
}
