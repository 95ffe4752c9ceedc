// zqhost as a user runs it: its command line, the files it reads and
// saves, its exit status and what it prints, and the signals that stop it.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/common/case_names.h"
#include "tests/common/files.h"
#include "tests/common/process.h"

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

fs::path workFolder(const std::string& name) { return emptyFolder(fs::path(ZQ_TEST_OUTPUT) / "command_line" / name); }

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

// ---- The command line ----

// A run in a folder that holds victim.dxf (a drawing's stand-in, "precious"),
// hi.lsp (prints hi), -dash.lsp (a script whose name looks like an option),
// err.lsp (stops on an error) and full.lsp (writes a file on a full disk).
struct CommandLine {
  const char* what;
  std::vector<std::string> args;
  int status;
  const char* out;    // standard output exactly; kDrawing: a whole drawing
  const char* err;    // in standard error
  const char* saves;  // the file that must now hold a drawing, or ""
  const char* input = "";
  const char* output = "stdout";  // where standard output goes
};
void PrintTo(const CommandLine& row, std::ostream* os) { *os << row.what; }

const char kDrawing[] = "a drawing";
const std::vector<std::string> kFixture = {"-dash.lsp", "err.lsp", "full.lsp", "hi.lsp", "victim.dxf"};

class CommandLines : public ::testing::TestWithParam<CommandLine> {};

// The status, output and errors the row says, and no file changed or made
// but the one it saves.
TEST_P(CommandLines, TouchNoFileButTheOneSaved) {
  const CommandLine& row = GetParam();
  fs::path folder = workFolder(testNameOf(row.what, 0));
  writeFile(folder / "victim.dxf", "precious");
  writeFile(folder / "hi.lsp", "(princ \"hi\")\n");
  writeFile(folder / "-dash.lsp", "(princ \"dash\")\n");
  writeFile(folder / "err.lsp", "(princ \"before\")\n(undefined-fn)\n(princ \"after\")\n");
  writeFile(folder / "full.lsp",
            "(setq f (open \"/dev/full\" \"w\"))\n(write-line \"lost\" f)\n(close f)\n(princ \"after\")\n");
  Process run(folder, row.args, row.input, row.output);
  EXPECT_EQ(run.wait(), row.status) << run.err();
  if (row.out == kDrawing) {
    EXPECT_EQ(run.out().rfind("  0\r\nSECTION\r\n", 0), 0u) << run.out();
    EXPECT_THAT(run.out(), ::testing::EndsWith("  0\r\nEOF\r\n"));
  } else {
    EXPECT_EQ(run.out(), row.out);
  }
  EXPECT_THAT(run.err(), HasSubstr(row.err));
  EXPECT_LT(run.err().size(), 1000u) << "no long value shown whole";
  std::vector<std::string> files = kFixture;
  files.insert(files.end(), {"stderr", "stdin"});
  if (std::string(row.output) == "stdout") files.push_back("stdout");
  if (*row.saves != '\0' && std::find(files.begin(), files.end(), row.saves) == files.end()) files.push_back(row.saves);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(filesIn(folder), files);
  if (std::string(row.saves) != "victim.dxf") {
    EXPECT_EQ(readBytes(folder / "victim.dxf"), "precious");
  }
  if (*row.saves != '\0') {
    EXPECT_EQ(readBytes(folder / row.saves).rfind("  0\r\nSECTION\r\n", 0), 0u);
  }
}

const std::string kLong(100000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Usage, CommandLines,
    ::testing::Values(
        // Usage errors: status 2, nothing run, nothing saved.
        CommandLine{
            "an empty open", {"--open", "", "--save", "victim.dxf", "hi.lsp"}, 2, "", "--open needs a name", ""},
        CommandLine{"an empty save", {"--save", "", "hi.lsp"}, 2, "", "--save needs a name", ""},
        CommandLine{"an empty save after equals", {"--save=", "hi.lsp"}, 2, "", "--save needs a name", ""},
        CommandLine{"open twice", {"--open", "a.dxf", "--open", "b.dxf"}, 2, "", "--open is given twice", ""},
        CommandLine{"save twice", {"--save", "a.dxf", "--save=victim.dxf"}, 2, "", "--save is given twice", ""},
        CommandLine{"module twice", {"--module", "a.so", "--module", "b.so"}, 2, "", "--module is given twice", ""},
        CommandLine{"open from standard input", {"--open", "-"}, 2, "", "not standard input", ""},
        CommandLine{"an empty script name", {"hi.lsp", ""}, 2, "", "a script needs a name", ""},
        CommandLine{"standard input twice", {"-", "-"}, 2, "", "standard input (-) is read once", ""},
        CommandLine{"an unknown option", {"--bogus", "hi.lsp"}, 2, "", "unknown option --bogus", ""},
        CommandLine{"a long unknown option", {"--" + kLong}, 2, "", "unknown option --xxx", ""},
        CommandLine{"a long option value twice", {"--save", kLong, "--save", kLong}, 2, "", "is given twice", ""},
        CommandLine{"an option without its value", {"hi.lsp", "--save"}, 2, "", "--save needs OUT.dxf", ""},
        CommandLine{"a value for an option without one", {"--help=yes"}, 2, "", "--help takes no value", ""},
        // Files that cannot be read or saved: named, with the reason.
        CommandLine{"a script that is not there",
                    {"--save", "victim.dxf", "nosuch.lsp"},
                    2,
                    "",
                    "nosuch.lsp: cannot be read: No such file or directory",
                    ""},
        CommandLine{"a drawing that is not there",
                    {"--open", "nosuch.dxf", "--save", "victim.dxf", "hi.lsp"},
                    2,
                    "",
                    "nosuch.dxf: cannot be read: No such file or directory",
                    ""},
        CommandLine{
            "a folder as the drawing", {"--open", ".", "hi.lsp"}, 2, "", ".: is a folder, not a drawing file", ""},
        CommandLine{"a save into a folder that is not there",
                    {"--save", "missing/out.dxf", "hi.lsp"},
                    2,
                    "hi\n",
                    "missing/out.dxf: no file can be made in its folder missing: No such file or directory: not saved",
                    ""},
        CommandLine{"a save over a folder",
                    {"--save", ".", "hi.lsp"},
                    2,
                    "hi\n",
                    ".: is a folder, not a drawing file: not saved",
                    ""},
        // What is accepted.
        CommandLine{"a value after equals", {"--save=out.dxf", "hi.lsp"}, 0, "hi\n", "", "out.dxf"},
        CommandLine{
            "a script after the options end", {"--save", "out.dxf", "--", "-dash.lsp"}, 0, "dash\n", "", "out.dxf"},
        CommandLine{"the drawing to standard output", {"--save", "-", "hi.lsp"}, 0, kDrawing, "hi", ""},
        CommandLine{"the drawing to standard output after equals", {"--save=-", "hi.lsp"}, 0, kDrawing, "hi", ""},
        // Nothing saved after an error.
        CommandLine{"a script stopped on an error",
                    {"--save", "victim.dxf", "err.lsp"},
                    1,
                    "before\n; error: no function definition: UNDEFINED-FN\n",
                    "victim.dxf not saved",
                    ""},
        CommandLine{"a script from standard input stopped on an error",
                    {"--save", "victim.dxf", "-"},
                    1,
                    "before\n; error: no function definition: UNDEFINED-FN\n",
                    "victim.dxf not saved",
                    "",
                    "(princ \"before\")\n(undefined-fn)\n"},
        CommandLine{"expressions piped in with an error",
                    {"--save", "victim.dxf"},
                    1,
                    "before\n\"before\"\n; error: no function definition: UNDEFINED-FN\n3\n",
                    "victim.dxf not saved: an expression stopped on an error",
                    "",
                    "(princ \"before\")\n(undefined-fn)\n(+ 1 2)\n"},
        CommandLine{
            "expressions piped in without an error", {"--save", "out.dxf"}, 0, "3\n", "", "out.dxf", "(+ 1 2)\n"},
        CommandLine{"a file a script writes on a full disk",
                    {"--save", "victim.dxf", "full.lsp"},
                    1,
                    "; error: file cannot be written: /dev/full: No space left on device\n",
                    "victim.dxf not saved",
                    ""},
        // Output that cannot be written is an error, and nothing is saved.
        CommandLine{"output to a full disk",
                    {"hi.lsp"},
                    2,
                    "",
                    "the output cannot be written: No space left on device",
                    "",
                    "",
                    "/dev/full"},
        CommandLine{"output to a full disk while saving",
                    {"--save", "victim.dxf", "hi.lsp"},
                    2,
                    "",
                    "victim.dxf not saved: the output could not be written",
                    "",
                    "",
                    "/dev/full"},
        CommandLine{"help to a full disk", {"--help"}, 2, "", "the output cannot be written", "", "", "/dev/full"},
        CommandLine{"the drawing to a full disk",
                    {"--save", "-", "hi.lsp"},
                    2,
                    "",
                    "standard output: cannot be written: No space left on device",
                    "",
                    "",
                    "/dev/full"}),
    NameFromWhat());

// ---- Signals ----

// A large save stopped by SIGINT, SIGTERM or SIGHUP at random moments,
// most of them while its temporary file is being written: the target is
// always the old file or the new one, whole, and nothing is left beside it.
TEST(Signals, AnInterruptedSaveLeavesTheOldFileOrTheNewOne) {
  fs::path work = workFolder("interrupted");
  fs::path saves = work / "saves";
  fs::create_directory(saves);
  writeFile(work / "big.dxf", drawingOfLines(100000));
  writeFile(work / "group.lsp", "(zq_makeunnamedgrp)\n");
  const std::string old = readBytes(work / "big.dxf");
  std::vector<std::string> args = {"--open", "big.dxf", "--save", "saves/target.dxf", "group.lsp"};

  writeFile(saves / "target.dxf", old);
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Process(work, args).wait(), 0);
  auto took = std::chrono::steady_clock::now() - started;
  const std::string saved = readBytes(saves / "target.dxf");
  ASSERT_NE(saved, old);

  std::mt19937 random(std::random_device{}());
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  int oldKept = 0, newMade = 0;
  for (int trial = 0; trial < 24; ++trial) {
    writeFile(saves / "target.dxf", old);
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

// Two runs that save one target at once each write a temporary file of
// their own: the target is then one of the two drawings, whole. (Their
// output shares one file here, which is not looked at.)
TEST(Saves, TwoAtOnceLeaveOneWholeDrawing) {
  fs::path work = workFolder("at_once");
  fs::path saves = work / "saves";
  fs::create_directory(saves);
  writeFile(work / "big.dxf", drawingOfLines(20000));
  writeFile(work / "one.lsp", "(zq_makeunnamedgrp)\n");
  writeFile(work / "two.lsp", "(zq_makeunnamedgrp)\n(zq_makeunnamedgrp)\n");
  auto args = [](const char* script) {
    return std::vector<std::string>{"--open", "big.dxf", "--save", "saves/target.dxf", script};
  };
  ASSERT_EQ(Process(work, args("one.lsp")).wait(), 0);
  const std::string one = readBytes(saves / "target.dxf");
  ASSERT_EQ(Process(work, args("two.lsp")).wait(), 0);
  const std::string two = readBytes(saves / "target.dxf");
  ASSERT_NE(one, two);
  for (int round = 0; round < 6; ++round) {
    Process first(work, args("one.lsp")), second(work, args("two.lsp"));
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    std::string target = readBytes(saves / "target.dxf");
    EXPECT_TRUE(target == one || target == two) << "round " << round << ": " << target.size() << " bytes";
    EXPECT_EQ(filesIn(saves), std::vector<std::string>{"target.dxf"});
  }
}

// A save past the file size limit (ulimit -f) fails with the reason, and
// leaves the target as it was and nothing beside it.
TEST(Saves, PastTheFileSizeLimitNothingIsLeft) {
  fs::path work = workFolder("size_limit");
  fs::path saves = work / "saves";
  fs::create_directory(saves);
  writeFile(work / "big.dxf", drawingOfLines(20000));
  writeFile(work / "group.lsp", "(zq_makeunnamedgrp)\n");
  writeFile(saves / "target.dxf", "as it was");
  Process run(work, {"--open", "big.dxf", "--save", "saves/target.dxf", "group.lsp"}, "", "stdout", 100 << 10);
  EXPECT_EQ(run.wait(), 2);
  EXPECT_THAT(run.err(), HasSubstr("saves/target.dxf: cannot be written: File too large: not saved"));
  EXPECT_EQ(readBytes(saves / "target.dxf"), "as it was");
  EXPECT_EQ(filesIn(saves), std::vector<std::string>{"target.dxf"});
}

// What a script printed before a supervisor stopped it is in its log,
// though a log is written in blocks: the script says it is under way by
// making a file, not by what it printed.
TEST(Signals, OutputIsFlushedWhenStopped) {
  fs::path work = workFolder("flushed");
  writeFile(work / "forever.lsp", "(princ \"started\")\n(close (open \"running\" \"w\"))\n(while T)\n");
  Process run(work, {"forever.lsp"});
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!fs::exists(work / "running") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  run.kill(SIGTERM);
  EXPECT_EQ(run.wait(), 128 + SIGTERM);
  EXPECT_EQ(run.out(), "started");
}
