// The console's ssget over the host's selection: the shared table of
// filters through (ssget "X" filter), and the table of modes with their
// point arguments, over the same small drawing.
#include <gtest/gtest.h>

#include <memory>

#include "builtins.h"
#include "interpreter.h"
#include "printer.h"
#include "tests/common/filter_cases.h"
#include "value.h"

namespace {

class ConsoleSelection : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      lisp::registerCoreBuiltins();
      lisp::registerSelectionSetBuiltins();
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    zqsim::reset();
    drawing = std::make_unique<FilterDrawing>();
  }
  // The labels of the set the text answers ("" for nil), another value
  // printed, or the error.
  std::string run(const std::string& text) {
    try {
      lisp::Value value = lisp::evalText(text);
      if (!lisp::is(value, lisp::Type::Pickset)) return value ? lisp::printed(value) : "";
      std::vector<AcDbObjectId> members;
      zqsim::selectionMembers(lisp::as<lisp::HostName>(value).words, members);
      return drawing->labelsOf(members);
    } catch (const lisp::LispError& error) {
      return std::string("; error: ") + error.what();
    }
  }
  std::unique_ptr<FilterDrawing> drawing;
};

class FilterTable : public ConsoleSelection, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTable, SsgetXSelectsAsTheTableSays) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(run(std::string("(ssget \"X\" '") + c.filter + ")"), c.selected);
}

INSTANTIATE_TEST_SUITE_P(Table, FilterTable, ::testing::ValuesIn(kFilterCases), FilterCaseName());

struct ModeCase {
  const char* name;
  const char* call;
  const char* picks;     // the user's answer, when asked
  const char* selected;  // labels, "" for nil, or the error
};

std::ostream& operator<<(std::ostream& out, const ModeCase& c) { return out << c.call; }

// The drawing of filter_cases.h: L1 (0 0)-(10 0), L2 (5 5)-(5 15), C1 at
// (20 0) r 1, C2 at (0 20) r 7.5, T1 at (2 3), T2 at (30 30), P1 closed
// through (0 0) (4 0) (4 4).
const ModeCase kModeCases[] = {
    {"Drawing", R"((ssget "X"))", nullptr, "L1 L2 C1 C2 T1 T2 P1"},
    {"DrawingLowerCaseUnderscore", R"((ssget "_x"))", nullptr, "L1 L2 C1 C2 T1 T2 P1"},
    {"AllFiltered", R"((ssget "A" '((0 . "TEXT"))))", nullptr, "T1 T2"},
    {"Last", R"((ssget "L"))", nullptr, "P1"},
    {"LastFilteredAway", R"((ssget "_L" '((0 . "LINE"))))", nullptr, ""},
    {"ImpliedIsNone", R"((ssget "I"))", nullptr, ""},
    {"PreviousNone", R"((ssget "P"))", nullptr, ""},
    {"Previous", R"((progn (ssget "A" '((0 . "CIRCLE"))) (ssget "P")))", nullptr, "C1 C2"},
    {"PreviousFiltered", R"((progn (ssget "X" '((0 . "CIRCLE"))) (ssget "_P" '((8 . "WALLS")))))", nullptr, "C1"},
    {"PreviousIsTheLastSelection", R"((progn (ssget "X" '((0 . "LINE"))) (ssget "L") (ssget "P")))", nullptr, "P1"},
    {"UserPicks", R"((ssget))", "T2 L1", "T2 L1"},
    {"UserPicksFiltered", R"((ssget '((0 . "LINE"))))", "T2 L1", "L1"},
    {"OnePick", R"((ssget "_:S"))", "C1", "C1"},
    {"OnePickEverythingInTheBox", R"((ssget "_:E" '((0 . "CIRCLE"))))", "C1 L1 C2", "C1 C2"},
    {"OnePickOptionsCombined", R"((ssget "_+.:E:S"))", "L2", "L2"},
    {"UserCancels", R"((ssget "_:S"))", nullptr, ""},
    // :L leaves locked layers out (none is locked here); :N :U :V :D change nothing.
    {"PickOptionsOfLayersAndNesting", R"((ssget "_:L:N:U:V:D"))", "L1 C1 L1", "L1 C1"},
    {"PickOptionUnknown", R"((ssget ":Q"))", nullptr, "; error: bad ssget mode string"},
    // A point: the topmost entity within PICKBOX of it, filtered.
    {"AtAPoint", R"((ssget '(5 0.2)))", nullptr, "L1"},
    {"AtAPointWhereTwoCross", R"((ssget '(4 0)))", nullptr, "P1"},
    {"AtAPointFiltered", R"((ssget '(5 0.2) '((0 . "CIRCLE"))))", nullptr, ""},
    {"AtNothing", R"((ssget '(100 100)))", nullptr, ""},
    {"AtAPointAndMore", R"((ssget '(5 0.2) nil nil))", nullptr, "; error: too many arguments"},
    {"Window", R"((ssget "W" '(-1 -1) '(11 5)))", nullptr, "L1 T1 P1"},
    {"WindowCornersEitherWay", R"((ssget "_W" '(11 5 0) '(-1 -1 0)))", nullptr, "L1 T1 P1"},
    {"WindowFiltered", R"((ssget "W" '(-1 -1) '(11 5) '((0 . "LWPOLYLINE"))))", nullptr, "P1"},
    {"WindowAroundACircle", R"((ssget "W" '(18.5 -1.5) '(21.5 1.5)))", nullptr, "C1"},
    {"WindowCuttingACircle", R"((ssget "W" '(18.5 -1.5) '(20.5 1.5)))", nullptr, ""},
    {"Crossing", R"((ssget "C" '(4 4) '(6 6)))", nullptr, "L2 P1"},
    {"CrossingACircle", R"((ssget "C" '(18.5 -1.5) '(20.5 1.5)))", nullptr, "C1"},
    {"CrossingInsideACircle", R"((ssget "C" '(-1 19) '(1 21)))", nullptr, ""},
    {"WindowPolygon", R"((ssget "WP" '((-1 -1) (12 -1) (12 6) (-1 6))))", nullptr, "L1 T1 P1"},
    // A notch from the top down past L1: both its ends are inside, its middle is not.
    {"WindowPolygonNotConvex", R"((ssget "WP" '((-1 -1) (12 -1) (12 6) (7 6) (7 -0.5) (6 -0.5) (6 6) (-1 6))))",
     nullptr, "T1 P1"},
    {"CrossingPolygon", R"((ssget "CP" '((4.5 4) (5.5 4) (5 6))))", nullptr, "L2"},
    {"Fence", R"((ssget "F" '((-1 1) (6 1))))", nullptr, "P1"},
    {"FenceThroughATextPoint", R"((ssget "F" '((0 3) (4 3))))", nullptr, "T1 P1"},
    {"FenceAcrossACircle", R"((ssget "_F" '((18 0) (22 0) (22 10))))", nullptr, "C1"},
    {"PolygonOfTwoPoints", R"((ssget "WP" '((0 0) (1 1))))", nullptr, ""},
    {"UnknownMode", R"((ssget "Q"))", nullptr, "; error: bad ssget mode string"},
    {"PromptsAreNotAnSsgetMode", R"((ssget ":$"))", nullptr, "; error: bad ssget mode string"},
    {"WindowWithoutItsSecondCorner", R"((ssget "W" '(0 0)))", nullptr, "; error: too few arguments"},
    {"CornerNotAPoint", R"((ssget "C" '(0 0) "x"))", nullptr, "; error: bad argument type: 2D/3D point: \"x\""},
    {"PolygonPointNotAPoint", R"((ssget "CP" '((0 0) (1) (2 2))))", nullptr,
     "; error: bad argument type: 2D/3D point: (1)"},
    {"TooManyArguments", R"((ssget "X" nil nil))", nullptr, "; error: too many arguments"},
};

class ModeTable : public ConsoleSelection, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeTable, SsgetSelectsAsTheTableSays) {
  const ModeCase& c = GetParam();
  if (c.picks != nullptr) zqsim::queueUserAnswer(RTNORM, drawing->idsOf(c.picks));
  EXPECT_EQ(run(c.call), c.selected);
}

INSTANTIATE_TEST_SUITE_P(Table, ModeTable, ::testing::ValuesIn(kModeCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Sets built and taken apart by hand, step by step in one session.
TEST_F(ConsoleSelection, SetsEditedByHand) {
  const std::pair<const char*, const char*> steps[] = {
      {R"((setq ss (ssget "X" '((0 . "LINE")))))", "L1 L2"},
      {"(ssadd (ssname ss 0) ss)", "L1 L2"},  // already held: the set, as it was
      {R"((ssadd (ssname (ssget "L") 0) ss))", "L1 L2 P1"},
      {"(sslength ss)", "3"},
      {"(equal (ssname ss 2.0) (ssname ss 2))", "T"},  // a real index, as past 32767
      {"(list (ssname ss 3) (ssname ss -1))", "(nil nil)"},
      {"(equal (ssmemb (ssname ss 1) ss) (ssname ss 1))", "T"},
      {"(progn (setq l1 (ssname ss 0)) t)", "T"},
      {"(ssdel l1 ss)", "L2 P1"},
      {"(list (ssdel l1 ss) (ssmemb l1 ss))", "(nil nil)"},
      {"(ssadd l1 ss)", "L2 P1 L1"},
      {"(ssadd l1)", "L1"},
      {"(sslength (ssadd))", "0"},
  };
  for (const auto& [text, expected] : steps) EXPECT_EQ(run(text), expected) << text;
}

// A set that ssget or ssadd made goes with the last value that names it:
// a loop of selections holds no more sets than the script keeps.
TEST_F(ConsoleSelection, ADroppedSetIsReleased) {
  EXPECT_EQ(run(R"((repeat 100 (ssget "X")) (setq ss (ssget "X") kept (ssadd)) (sslength ss))"), "7");
  EXPECT_EQ(zqsim::liveSelectionSets(), 2u);
  run("(setq ss nil kept nil)");
  EXPECT_EQ(zqsim::liveSelectionSets(), 0u);
}

}  // namespace
