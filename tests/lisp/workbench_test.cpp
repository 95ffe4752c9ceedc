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

// Prints the handles of what each selection prompt picks, then answers
// the other prompt kinds.
const std::pair<std::string, std::string> kPrompts = {
    "prompts.lsp",
    "(defun picked (ss / i r) (setq i 0)\n"
    "  (repeat (if ss (sslength ss) 0) (setq r (cons (cdr (assoc 5 (entget (ssname ss i)))) r) i (1+ i)))\n"
    "  (princ (reverse r)) (terpri))\n"
    "(repeat 5 (picked (zq_pssget)))\n"
    "(princ (getpoint \"Point: \")) (terpri)\n"
    "(initget \"Yes No\") (princ (getkword \"Sure? \")) (terpri)\n"
    "(princ (getreal \"Real: \")) (terpri)\n"
    "(princ (getint \"Count: \")) (terpri)\n"};
const std::string kGroups = std::string(ZQ_EXAMPLES) + "/groups.dxf";
const char kSelect[] = "\n\xE5\x9B\xB3\xE5\xBD\xA2\xE3\x82\x92\xE9\x81\xB8\xE6\x8A\x9E: ";  // the module's prompt

INSTANTIATE_TEST_SUITE_P(
    Answers, Workbench,
    ::testing::Values(
        Case{"every kind of answer from a file",
             {kPrompts,
              {"answers.txt", "W -100,-100 1000,1000\nL\nALL 36 36\nC 0,0 1,1\n33 P\n32,33\nn\n2.5\n<Enter>\n"}},
             {"--open", kGroups, "--answers", "answers.txt", "prompts.lsp"},
             0,
             std::string(kSelect) + "W -100,-100 1000,1000\n(32 33 34 35 36 37 38)\n" + kSelect + "L\n(38)\n" +
                 kSelect + "ALL 36 36\n(32 33 34 35 36 37 38)\n" + kSelect + "C 0,0 1,1\n(32 35)\n" + kSelect +
                 "33 P\n(33 32 35)\nPoint: 32,33\n(32.0 33.0 0.0)\nSure? n\nNo\nReal: 2.5\n2.5\nCount: <Enter>\nnil\n",
             ""},
        Case{"the README's worked example runs as written",
             {},
             {"--open", kGroups, "--answers", std::string(ZQ_EXAMPLES) + "/group_walls.answers", "--save", "walls.dxf",
              std::string(ZQ_EXAMPLES) + "/group_walls.lsp"},
             0,
             "\nSelect the walls: ALL\n\n4 walls in the new group *A2.\n",
             ""},
        Case{"answers left over make the run fail",
             {{"ask.lsp", "(princ (getint \"N: \"))\n"}, {"answers.txt", "3\n4\n5\n"}},
             {"--answers", "answers.txt", "ask.lsp"},
             1,
             "N: 3\n3\n",
             "zqhost: answers.txt: 2 answers not used, from line 2: 4\n"},
        Case{"a prompt without an answer is named",
             {{"ask.lsp", "(getint \"N: \")\n(getstring \"\nName: \")\n"}, {"answers.txt", "3\n"}},
             {"--answers", "answers.txt", "ask.lsp"},
             1,
             "N: 3\n\nName: \n; error: Function cancelled\n",
             "zqhost: answers.txt: no answer was left for the prompt \"Name: \"\n"},
        Case{"Esc cancels, and *error* sees it",
             {{"esc.lsp", "(defun *error* (m) (princ (strcat \"[\" m \"]\")))\n(getpoint \"P: \")\n"},
              {"answers.txt", "<esc>\n"}},
             {"--answers", "answers.txt", "esc.lsp"},
             1,
             "P: <esc>\n[Function cancelled]\n",
             "esc.lsp:2:1: error: Function cancelled\n"},
        Case{"a command's pause takes the next answer",
             {{"line.lsp", "(command \"LINE\" pause pause \"\")\n(princ (cdr (assoc 11 (entget (entlast)))))\n"},
              {"answers.txt", "0,0\n5,5\n"}},
             {"--answers", "answers.txt", "line.lsp"},
             0,
             "Command: LINE\nSpecify first point: 0,0\nSpecify next point or [Undo]: 5,5\n"
             "Specify next point or [Undo]: \n(5.0 5.0 0.0)\n",
             ""},
        Case{"the script from standard input, the answers from a file",
             {{"answers.txt", "7\n"}},
             {"--answers", "answers.txt", "-"},
             0,
             "N: 7\n14\n",
             "",
             "(princ (* 2 (getint \"N: \")))\n"}),
    NameFromWhat());

INSTANTIATE_TEST_SUITE_P(
    Runs, Workbench,
    ::testing::Values(
        Case{"the first failing script ends the run",
             {{"bad.lsp", "(princ \"one\")\n(car 1)\n"}, {"ok.lsp", "(princ \"two\")\n"}},
             {"bad.lsp", "ok.lsp"},
             1,
             "one\n; error: bad argument type: consp 1\n",
             "bad.lsp:2:1: error:"},
        Case{"keep going runs the rest",
             {{"bad.lsp", "(car 1)\n"}, {"ok.lsp", "(princ \"two\")\n"}},
             {"--keep-going", "bad.lsp", "ok.lsp"},
             1,
             "; error: bad argument type: consp 1\ntwo\n",
             ""},
        Case{"load looks in the script's folder first",
             {{"scripts/main.lsp", "(load \"helper\")\n"},
              {"scripts/helper.lsp", "(princ \"beside the script\")\n"},
              {"helper.lsp", "(princ \"in the current folder\")\n"}},
             {"scripts/main.lsp"},
             0,
             "beside the script\n",
             ""},
        Case{"then the current folder, then --path",
             {{"scripts/main.lsp", "(load \"here.lsp\") (load \"far\")\n"},
              {"here.lsp", "(princ \"here \")\n"},
              {"lib/far.lsp", "(princ \"far\")\n"}},
             {"--path", "nowhere;lib", "scripts/main.lsp"},
             0,
             "here far\n",
             ""},
        Case{"a file on no folder of the path",
             {{"main.lsp", "(load \"missing\")\n"}},
             {"--path", "lib", "main.lsp"},
             1,
             "; error: LOAD failed: \"missing\"\n",
             "main.lsp:1:1: error: LOAD failed"},
        Case{"expressions run in their turn", {}, {"-e", "(princ 1)", "--eval=(princ (+ 1 1))"}, 0, "12\n", ""},
        Case{"an error in an expression is placed",
             {},
             {"--eval", "(setq a 1) (car a)"},
             1,
             "; error: bad argument type: consp 1\n",
             "--eval:1:12: error: bad argument type: consp 1\n"},
        Case{"exit with a status ends the run there",
             {},
             {"--eval", "(princ 1) (vl-catch-all-apply 'exit '(4)) (princ 2)", "--eval", "(princ 3)"},
             4,
             "1\n",
             ""},
        Case{"exit without one is the host's error", {}, {"--eval", "(exit)"}, 1, "; error: quit / exit abort\n", ""},
        Case{"a status out of range is refused",
             {},
             {"--eval", "(exit 256)"},
             1,
             "; error: bad argument value: 256\n",
             ""},
        Case{"a runaway loop meets the step limit",
             {},
             {"--max-steps", "1000", "--eval", "(princ \"a\") (while T (setq i 1))"},
             1,
             "a\n; error: evaluation step limit reached\n",
             ""},
        Case{"a runaway loop meets the time limit",
             {{"loop.lsp",
               "(defun *error* (m) (princ (strcat \"handled: \" m)))\n(princ \"a\")\n(while T (setq i 1))\n"}},
             {"--timeout", "0.2", "loop.lsp"},
             1,
             "ahandled: time limit reached: the run took more than 0.2 seconds\n",
             "loop.lsp:3:1: error: time limit reached"},
        Case{"a limit is a positive number",
             {},
             {"--max-steps", "0"},
             2,
             "",
             "--max-steps takes a whole number above 0"},
        Case{"a time is a number", {}, {"--timeout", "soon"}, 2, "", "--timeout takes a number of seconds above 0"}),
    NameFromWhat());

const std::pair<std::string, std::string> kTests = {
    "math_test.lsp", "(defun add (a b) (+ a b))\n"
                     "(deftest adds (assert-equal 3 (add 1 2)))\n"
                     "(deftest reals-within-a-tolerance (assert-equal 0.3 (+ 0.1 0.2)))\n"
                     "(test-suite \"failures\")\n"
                     "(deftest wrong-sum\n  (assert-equal 4 (add 1 2)))\n"
                     "(deftest \"an error as expected\" (assert-error '(lambda () (car 1)) \"consp\"))\n"
                     "(deftest an-error-unexpected (add 1 \"x\"))\n"
                     "(deftest not-nil (assert-nil 1 \"the flag\"))\n"};

INSTANTIATE_TEST_SUITE_P(
    Tests, Workbench,
    ::testing::Values(
        Case{"tests report each case in TAP",
             {kTests},
             {"test", "math_test.lsp"},
             1,
             "TAP version 13\n"
             "ok 1 - math_test.lsp: math_test: ADDS\n"
             "ok 2 - math_test.lsp: math_test: REALS-WITHIN-A-TOLERANCE\n"
             "not ok 3 - math_test.lsp: failures: WRONG-SUM\n"
             "  ---\n  message: \"assertion failed: expected 4, got 3\"\n  at: \"math_test.lsp:6:3\"\n  ...\n"
             "ok 4 - math_test.lsp: failures: an error as expected\n"
             "not ok 5 - math_test.lsp: failures: AN-ERROR-UNEXPECTED\n"
             "  ---\n  message: \"bad argument type: numberp: \\\"x\\\"\"\n  at: \"math_test.lsp:1:18\"\n  ...\n"
             "not ok 6 - math_test.lsp: failures: NOT-NIL\n"
             "  ---\n  message: \"assertion failed: the flag: expected nil, got 1\"\n"
             "  at: \"math_test.lsp:9:18\"\n  ...\n"
             "1..6\n# 3 passed, 3 failed\n",
             ""},
        Case{"a file that stops is a failed test",
             {{"a_test.lsp", "(deftest one (assert-true T))\n(car 1)\n(deftest two (assert-true T))\n"}},
             {"test", "a_test.lsp"},
             1,
             "TAP version 13\n; error: bad argument type: consp 1\n"
             "not ok 1 - a_test.lsp: a_test: (the file)\n"
             "  ---\n  message: \"the file stopped on an error\"\n  ...\n"
             "ok 2 - a_test.lsp: a_test: ONE\n1..2\n# 1 passed, 1 failed\n",
             "a_test.lsp:2:1: error:"},
        Case{"passing tests end with status 0",
             {{"a_test.lsp", "(deftest one (assert-equal '(1 2.0) (list 1 (/ 4.0 2))))\n"}},
             {"test", "a_test.lsp"},
             0,
             "TAP version 13\nok 1 - a_test.lsp: a_test: ONE\n1..1\n# 1 passed, 0 failed\n",
             ""},
        Case{"test needs files", {}, {"test"}, 2, "", "test needs the files of tests to run"},
        Case{"one JUnit report",
             {},
             {"--report", "junit:a.xml", "--report=junit:b.xml", "test", "x.lsp"},
             2,
             "",
             "--report junit: is given twice"}),
    NameFromWhat());

// The JUnit report: one suite a file, each case with its class (the
// suite); a failed assertion a failure, another error an error, each with
// its message and place.
TEST(TestReports, JUnitXmlNamesEachCaseAndFailure) {
  fs::path folder = emptyFolder(fs::path(ZQ_TEST_OUTPUT) / "workbench" / "junit");
  writeFile(folder / kTests.first, kTests.second);
  Process run(folder, {"test", "--report=junit:report.xml", kTests.first});
  EXPECT_EQ(run.wait(), 1) << run.err();
  std::string xml = readBytes(folder / "report.xml");
  EXPECT_EQ(
      xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites tests=\"6\" failures=\"2\" errors=\"1\">\n",
                0),
      0u)
      << xml;
  EXPECT_THAT(xml, HasSubstr("<testsuite name=\"math_test.lsp\" tests=\"6\" failures=\"2\" errors=\"1\""));
  EXPECT_THAT(xml, HasSubstr("<testcase classname=\"math_test\" name=\"ADDS\""));
  EXPECT_THAT(xml, HasSubstr("<testcase classname=\"failures\" name=\"an error as expected\""));
  EXPECT_THAT(xml, HasSubstr("<failure message=\"assertion failed: expected 4, got 3\">"
                             "math_test.lsp:6:3: assertion failed: expected 4, got 3</failure>"));
  EXPECT_THAT(xml, HasSubstr("<error message=\"bad argument type: numberp: &quot;x&quot;\">"
                             "math_test.lsp:1:18: bad argument type: numberp: &quot;x&quot;</error>"));
  EXPECT_THAT(xml, ::testing::EndsWith("</testsuite>\n</testsuites>\n"));
}

// "部品" (parts), the group of tests/lisp/cp932.dxf, as a Shift-JIS editor saves it.
const std::string kPartsInShiftJis = "\x95\x94\x95\x69";
const std::string kCp932Drawing = std::string(ZQ_EXAMPLES) + "/../tests/lisp/cp932.dxf";

INSTANTIATE_TEST_SUITE_P(
    CodePages, Workbench,
    ::testing::Values(
        Case{"a Shift-JIS script counts characters and meets the drawing's names",
             {{"sjis.lsp", "(princ (strlen \"" + kPartsInShiftJis + "\"))\n(princ (length (zq_getGroupEnts \"" +
                               kPartsInShiftJis + "\")))\n"}},
             {"--open", kCp932Drawing, "--script-codepage", "drawing", "sjis.lsp"},
             0,
             "22\n",
             ""},
        Case{"a cp1252 script's accents change case",
             {{"latin.lsp", "(princ (strcase \"caf\xE9\"))\n"}},
             {"--script-codepage=cp1252", "latin.lsp"},
             0,
             "CAF\xC3\x89\n",
             ""},
        Case{"answers and loaded files are read in it too",
             {{"main.lsp", "(load \"lib.lsp\")\n(princ (strlen (getstring \"S: \")))\n"},
              {"lib.lsp", "(princ (strlen \"" + kPartsInShiftJis + "\"))\n"},
              {"answers.txt", kPartsInShiftJis + "\n"}},
             {"--script-codepage", "932", "--answers", "answers.txt", "main.lsp"},
             0,
             "2S: \xE9\x83\xA8\xE5\x93\x81\n2\n",
             ""},
        Case{"text that is not of the code page is refused",
             {{"bad.lsp", "(princ \"\x81\")\n"}},
             {"--script-codepage", "932", "bad.lsp"},
             2,
             "",
             "zqhost: bad.lsp: not 932 text (at byte 9)"},
        Case{"an unknown code page",
             {},
             {"--script-codepage", "klingon", "x.lsp"},
             2,
             "",
             "is none this system converts"},
        Case{"the drawing's needs a drawing", {}, {"--script-codepage", "drawing", "x.lsp"}, 2, "", "needs a drawing"}),
    NameFromWhat());

}  // namespace
