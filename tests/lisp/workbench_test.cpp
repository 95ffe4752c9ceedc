// zqhost as a script author works with it: errors that say where they
// happened, runs that stop at the first failing script, scripted answers,
// limits on runaway scripts and the test runner. Each row is a folder of
// scripts, a command line and what the run must print and answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "tests/common/case_names.h"
#include "tests/common/files.h"
#include "tests/common/process.h"

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // name, text
  std::vector<std::string> args;
  int status;
  std::string out;  // standard output, exactly
  std::string err;  // in standard error
  std::string input = "";
};
void PrintTo(const Case& row, std::ostream* os) { *os << row.what; }

class Workbench : public ::testing::TestWithParam<Case> {};

TEST_P(Workbench, PrintsAndAnswersWhatTheRowSays) {
  const Case& row = GetParam();
  fs::path folder = emptyFolder(fs::path(ZQ_TEST_OUTPUT) / "workbench" / testNameOf(row.what, 0));
  for (const auto& [name, text] : row.files) {
    fs::create_directories((folder / name).parent_path());
    writeFile(folder / name, text);
  }
  Process run(folder, row.args, row.input);
  EXPECT_EQ(run.wait(), row.status) << run.err();
  EXPECT_EQ(run.out(), row.out);
  EXPECT_THAT(run.err(), HasSubstr(row.err));
}

const std::pair<std::string, std::string> kNested = {"nested.lsp", "(defun inner (x) (car x))\n"
                                                                   "(defun outer () (inner 1))\n"
                                                                   "(princ \"a\")\n"
                                                                   "   (outer)\n"};

INSTANTIATE_TEST_SUITE_P(
    Errors, Workbench,
    ::testing::Values(Case{"an error inside two functions",
                           {kNested},
                           {"nested.lsp"},
                           1,
                           "a\n; error: bad argument type: consp 1\n",
                           "nested.lsp:1:18: error: bad argument type: consp 1\n"
                           "  in INNER, called at nested.lsp:2:17\n"
                           "  in OUTER, called at nested.lsp:4:4\n"},
                      Case{"a list left open says where it began",
                           {{"open.lsp", "(princ 1)\n;; (\n  (defun f (\n  (x)\n"}},
                           {"open.lsp"},
                           1,
                           "1\n; error: malformed list on input\n",
                           "open.lsp:3:3: error: malformed list on input\n"},
                      Case{"a string left open says where it began",
                           {{"string.lsp", "(princ \"abc)\n\n"}},
                           {"string.lsp"},
                           1,
                           "; error: malformed string on input\n",
                           "string.lsp:1:8: error: malformed string on input\n"},
                      Case{"an extra paren is placed",
                           {{"extra.lsp", "(princ 1))\n"}},
                           {"extra.lsp"},
                           1,
                           "1\n; error: extra right paren on input\n",
                           "extra.lsp:1:10: error: extra right paren on input\n"},
                      Case{"columns count characters, not bytes",
                           {{"wide.lsp", "(setq s \"配管\") (car s)\n"}},
                           {"wide.lsp"},
                           1,
                           "; error: bad argument type: consp \"配管\"\n",
                           "wide.lsp:1:15: error:"},
                      Case{"an error in a loaded file is placed there",
                           {{"main.lsp", "(load \"lib/helper.lsp\")\n(helper)\n"},
                            {"lib/helper.lsp", "(defun helper ()\n  (/ 1 0))\n"}},
                           {"main.lsp"},
                           1,
                           "; error: divide by zero\n",
                           "lib/helper.lsp:2:3: error: divide by zero\n  in HELPER, called at main.lsp:2:1\n"},
                      Case{"deep recursion gives a short trace",
                           {{"deep.lsp", "(defun down (n) (if (= n 0) (car n) (down (1- n))))\n(down 20)\n"}},
                           {"deep.lsp"},
                           1,
                           "; error: bad argument type: consp 0\n",
                           "deep.lsp:1:29: error: bad argument type: consp 0\n"
                           "  in DOWN, called at deep.lsp:1:37 (20 times)\n"
                           "  in DOWN, called at deep.lsp:2:1\n"},
                      Case{"a long chain of calls is cut short",
                           {{"chain.lsp", "(defun a (n) (if (= n 0) (car n) (b (1- n))))\n"
                                          "(defun b (n) (a n))\n(a 9)\n"}},
                           {"chain.lsp"},
                           1,
                           "; error: bad argument type: consp 0\n",
                           "  in B, called at chain.lsp:1:34\n  and 11 calls more\n"},
                      Case{"a script from standard input is placed",
                           {},
                           {"-"},
                           1,
                           "; error: no function definition: NOPE\n",
                           "standard input:2:1: error: no function definition: NOPE\n",
                           "(setq a 1)\n(nope)\n"}),
    NameFromWhat());

}  // namespace
