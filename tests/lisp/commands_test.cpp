// The host's commands through command, vl-cmdf and command-s, one table
// of cases for each family: the command line itself, the commands that
// draw, those that edit, the settings (layers, variables, snaps, display),
// UNDO, blocks and their attributes, and groups. Each row runs on a new
// drawing with CMDECHO 0 and answers what its last expression prints as
// (prin1), or "; error: ...".
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "builtins.h"
#include "commands/command_line.h"
#include "drawing_variables.h"
#include "dxf/dxf.h"
#include "eval.h"
#include "every_builtin.h"
#include "host_values.h"
#include "interpreter.h"
#include "printer.h"
#include "sim/sim.h"
#include "sysvars.h"
#include "tests/common/case_names.h"
#include "text.h"
#include "value.h"

namespace {

// (groups): each group of the drawing as (name members selectable description).
lisp::Value groupsFn(lisp::Args&) {
  std::vector<lisp::Value> rows;
  for (const zqsim::GroupInfo& group : zqsim::groups())
    rows.push_back(
        lisp::makeList({lisp::makeString(group.anonymous ? "*" : lisp::toUtf8(group.name)),
                        lisp::makeInt(static_cast<std::int32_t>(group.members.size())), lisp::boolean(group.selectable),
                        lisp::makeString(lisp::toUtf8(group.description))}));
  return lisp::makeList(rows);
}

const lisp::BuiltinReg kTestBuiltins[] = {{"groups", groupsFn, 0, 0}, {nullptr, nullptr, 0, 0}};

// (types): the types of the drawing's entities, in order. (ends e): a
// line's two points. (all): every entity as a selection set. (bulges):
// the last entity's vertices and bulges, in order. (tagged):
// block DOOR of two attribute definitions (NO, asked with default 1, and
// SIDE, preset to L) and a line. (attribs e): the tag, value and point of
// each ATTRIB after the insert e. (layers): the first four layers.
// (records table): the names of the table's records, in order.
const char* const kHelpers = R"(
(defun types (/ e r) (setq e (entnext)) (while e (setq r (cons (cdr (assoc 0 (entget e))) r) e (entnext e))) (reverse r))
(defun ends (e) (list (cdr (assoc 10 (entget e))) (cdr (assoc 11 (entget e)))))
(defun field (code e) (cdr (assoc code (entget e))))
(defun all () (ssget "X"))
(defun bulges () (mapcar 'cdr (vl-remove-if-not '(lambda (g) (member (car g) '(10 42))) (entget (entlast)))))
(defun tagged ()
  (command "-ATTDEF" "" "NO" "Number" "1" "0,0" 1 0) (command "-ATTDEF" "_P" "" "SIDE" "" "L" "0,-2" 1 0)
  (command "_.LINE" "0,0" "2,0" "") (command "-BLOCK" "DOOR" "0,0" (all) ""))
(defun attribs (e / r)
  (setq e (entnext e))
  (while (and e (= (field 0 e) "ATTRIB")) (setq r (cons (list (field 2 e) (field 1 e) (field 10 e)) r) e (entnext e)))
  (reverse r))
(defun layers () (mapcar '(lambda (e) (cdr (assoc 2 e))) (list (tblnext "LAYER" T) (tblnext "LAYER") (tblnext "LAYER") (tblnext "LAYER"))))
(defun records (table / r e) (setq e (tblnext table T)) (while e (setq r (cons (cdr (assoc 2 e)) r) e (tblnext table))) (reverse r))
)";

struct CommandCase {
  const char* name;
  const char* code;
  const char* expected;
};

std::ostream& operator<<(std::ostream& out, const CommandCase& c) { return out << c.code << "  =>  " << c.expected; }

class Commands : public ::testing::TestWithParam<CommandCase> {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      registerEveryBuiltin();
      lisp::registerBuiltins(kTestBuiltins);
      lisp::evalText(kHelpers);
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    zqsim::reset();
    lisp::resetSystemVariables();
    lisp::commands::resetCommandLine();
    lisp::setSystemVariable("CMDECHO", lisp::makeInt(0));
  }
  static std::string run(const std::string& text) {
    try {
      return lisp::printed(lisp::evalText(text));
    } catch (const lisp::LispError& error) {
      return std::string("; error: ") + error.what();
    }
  }
  void check() {
    const CommandCase& c = GetParam();
    EXPECT_EQ(run(c.code), c.expected) << c.code;
  }
};

std::string caseName(const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; }

#define COMMAND_FAMILY(Family, table)               \
  class Family : public Commands {};                \
  TEST_P(Family, AnswersAsTheHostDoes) { check(); } \
  INSTANTIATE_TEST_SUITE_P(Table, Family, ::testing::ValuesIn(table), caseName)

// ---- The command line ----

const CommandCase kCommandLine[] = {
    {"EveryPrefixNamesTheCommand",
     R"((progn (command "_.LINE" '(0 0) '(1 0) "") (command "._LINE" "0,0" "0,1" "") (command "-_line" "0,0" "1,1" "") (types)))",
     R"(("LINE" "LINE" "LINE"))"},
    {"CommandAnswersNil", R"((command "_.LINE" "0,0" "1,1" ""))", "nil"},
    {"AnUnknownCommandDropsTheRestOfTheCall",
     R"((progn (command "NOSUCH" "LINE" "0,0" "1,1" "") (list (entlast) (getvar "CMDACTIVE"))))", "(nil 0)"},
    {"ACommandWaitsAcrossCalls",
     R"((progn (command "_.LINE" "0,0") (setq a (getvar "CMDACTIVE")) (command "1,1" "") (list a (getvar "CMDACTIVE") (types))))",
     R"((1 0 ("LINE")))"},
    {"AnInvalidOptionIsRefusedAndTheCommandStillWaits",
     R"((progn (command "_.CIRCLE" "_Bogus" "0,0" 1) (setq a (list (getvar "CMDACTIVE") (entlast))) (command "0,0" 2) (list a (field 40 (entlast)))))",
     "((1 nil) 2.0)"},
    {"NoArgumentsCancelsTheCommand",
     R"((progn (command "_.LINE" "0,0" "1,1") (command) (list (getvar "CMDACTIVE") (types))))", R"((0 ("LINE")))"},
    {"VlCmdfAnswersTOrNil",
     R"((list (vl-cmdf "_.LINE" "0,0" "1,1" "") (vl-cmdf "NOSUCH") (vl-cmdf "_.LINE" 'x "2,2") (getvar "CMDACTIVE") (types)))",
     R"((T nil nil 0 ("LINE")))"},
    {"VlCmdfAnswersNilForARefusedInput", R"((list (vl-cmdf "_.CIRCLE" "0,0" "_Bogus") (getvar "CMDACTIVE")))",
     "(nil 1)"},
    {"CommandSMustFinishItsCommand",
     R"((list (vl-catch-all-error-message (vl-catch-all-apply 'command-s '("_.LINE" "0,0" "1,1"))) (getvar "CMDACTIVE") (types)))",
     R"(("Function cancelled" 0 ("LINE")))"},
    {"CommandSRunsAWholeCommand", R"((progn (command-s "_.CIRCLE" "0,0" 3) (field 40 (entlast))))", "3.0"},
    {"ASymbolIsNoInput", R"((command "_.LINE" 'x))", "; error: bad argument type: X"},
    {"NilArgumentsArePassedOver", R"((progn (command "_.CIRCLE" nil "0,0" nil "2.5") (field 40 (entlast))))", "2.5"},
    {"RelativeAndPolarPoints",
     R"((progn (command "_.LINE" "1,1" "@2,0" "@1<90" "3<0" "") (mapcar 'ends (list (entnext) (entnext (entnext)) (entlast)))))",
     "(((1.0 1.0 0.0) (3.0 1.0 0.0)) ((3.0 1.0 0.0) (3.0 2.0 0.0)) ((3.0 2.0 0.0) (3.0 0.0 0.0)))"},
    {"TheLastPointIsKept", R"((progn (command "_.LINE" "0,0" "4,5" "") (getvar "LASTPOINT")))", "(4.0 5.0 0.0)"},
    {"ASystemVariableIsACommand", R"((progn (command "OSMODE" 7) (command "CLAYER" "0") (getvar "OSMODE")))", "7"},
    {"EnterAtTheCommandPromptDoesNothing", R"((progn (command "" "") (list (getvar "CMDACTIVE") (entlast))))",
     "(0 nil)"},
    {"APointAtTheCommandPromptIsNoCommand", R"((progn (command '(0 0) "LINE" "0,0" "1,1" "") (entlast)))", "nil"},
    {"ANameOfNoKindIsRefusedAtAPointPrompt",
     R"((progn (command "_.LINE" (ssadd)) (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
    {"SelectionSetsNamesAndEntselListsAreObjects",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (setq a (entlast)) (command "_.LINE" "0,0" "0,1" "") (setq b (entlast))
        (command "_.LINE" "0,0" "1,1" "") (command "_.ERASE" (ssadd a) (list b '(0 0)) "") (length (types))))",
     "1"},
    {"SelectionKeywords",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.LINE" "0,0" "0,1" "") (command "_.ERASE" "_L" "") (setq n (length (types)))
        (command "_.ERASE" "ALL" "") (list n (types))))",
     "(1 nil)"},
    {"APointAtSelectObjectsPicksTheEntityThere",
     R"((progn (command "_.LINE" "0,0" "10,0" "") (command "_.CIRCLE" "20,20" 2) (command "_.LINE" "0,5" "10,5" "")
        (command "_.ERASE" "5,0.1" '(22 20) "50,50" "") (list (types) (field 10 (entlast)))))",
     R"((("LINE") (0.0 5.0 0.0)))"},
    // A snap override at a point prompt, for the next point only.
    {"SnapNoneTakesThePointAsGiven",
     R"((progn (command "_.LINE" "0,0" "10,0" "") (command "_.COPY" (entlast) "" "_non" '(0 0) "_non" '(0 5) "")
        (ends (entlast))))",
     "((0.0 5.0 0.0) (10.0 5.0 0.0))"},
    {"SnapEndAndMidByTheirShortForms",
     R"((progn (command "_.LINE" "0,0" "10,0" "") (command "line" "END" "9.9,0.1" "_mid" "5.2,0.1" "") (ends (entlast))))",
     "((10.0 0.0 0.0) (5.0 0.0 0.0))"},
    {"SnapCenterQuadrantAndIntersection",
     R"((progn (command "_.CIRCLE" "3,3" 1) (command "_.LINE" "0,0" "10,10" "") (command "_.LINE" "0,10" "10,0" "")
        (setq e (entlast)) (command "_.LINE" "_cen" "3.9,3.1" "_QUAdrant" "4.1,3.1" "_int" "5.1,5" "")
        (list (ends (entnext e)) (ends (entlast)))))",
     "(((3.0 3.0 0.0) (4.0 3.0 0.0)) ((4.0 3.0 0.0) (5.0 5.0 0.0)))"},
    {"SnapFromABaseByAnOffset",
     R"((progn (command "_.LINE" "_from" '(1 1) "@2,0" "_fro" "1,1" '(0 2) "") (ends (entlast))))",
     "((3.0 1.0 0.0) (1.0 3.0 0.0))"},
    {"SnapMidwayBetweenTwoPoints",
     R"((progn (command "_.LINE" "_m2p" "0,0" "4,2" "MTP" '(0 0) '(0 6) "") (ends (entlast))))",
     "((2.0 1.0 0.0) (0.0 3.0 0.0))"},
    {"ASnapThatFindsNothingIsRefused",
     R"((progn (command "_.LINE" "_end" "50,50" "1,1" "") (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
    {"AnOptionOfThePromptComesBeforeASnapMode",
     R"((progn (command "_.ARC" "_cen" "0,0" "1,0" "0,1") (list (field 0 (entlast)) (field 10 (entlast)))))",
     R"(("ARC" (0.0 0.0 0.0)))"},
};
COMMAND_FAMILY(CommandLine, kCommandLine);

// ---- Transparent commands: 'ZOOM, 'PAN, 'REDRAW, 'SETVAR, 'OSNAP, '-LAYER and variables ----

const CommandCase kTransparent[] = {
    {"ZoomAtALinesPromptAndTheLineGoesOn",
     R"((progn (command "_.LINE" "0,0" "'_.ZOOM" "_E" "1,0" "'PAN" "0,0" "5,5" "'REDRAW" "@0,1" "") (mapcar 'ends (list (entnext) (entlast)))))",
     "(((0.0 0.0 0.0) (1.0 0.0 0.0)) ((1.0 0.0 0.0) (1.0 1.0 0.0)))"},
    {"SetvarOsnapAndAVariableAtAPrompt",
     R"((progn (command "_.CIRCLE" "0,0" "'SETVAR" "TEXTSIZE" 5 "'-OSNAP" "_END" "'ORTHOMODE" 1 2)
        (list (field 40 (entlast)) (mapcar 'getvar '("TEXTSIZE" "OSMODE" "ORTHOMODE" "CMDACTIVE")))))",
     "(2.0 (5.0 1 1 0))"},
    {"LayerMadeWithinALineHoldsItsNextSegment",
     R"((progn (command "_.LINE" "0,0" "1,0" "'-LAYER" "_M" "WALLS" "" "2,0" "") (list (field 8 (entnext)) (field 8 (entlast)))))",
     R"(("0" "WALLS"))"},
    {"CmdactiveAddsTwoWhileATransparentCommandWaits",
     R"((progn (command "_.LINE" "0,0" "'ZOOM") (setq a (getvar "CMDACTIVE")) (command "_W" "0,0")
        (setq b (getvar "CMDACTIVE")) (command "9,9") (setq c (getvar "CMDACTIVE")) (command "1,1" "") (list a b c (getvar "CMDACTIVE") (types))))",
     R"((3 3 1 0 ("LINE")))"},
    {"ATransparentCommandsPointsLeaveTheLastPoint",
     R"((progn (command "_.LINE" "2,2" "'ZOOM" "_W" "10,10" "20,20" "@1,0" "") (ends (entlast))))",
     "((2.0 2.0 0.0) (3.0 2.0 0.0))"},
    {"ACommandThatIsNotTransparentIsRefused",
     R"((progn (command "_.LINE" "0,0" "'CIRCLE" "1,0" "") (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
    {"NoTransparentCommandWithinAnother", R"((progn (command "_.LINE" "0,0" "'ZOOM" "'PAN") (getvar "CMDACTIVE")))",
     "3"},
    {"CancelEndsBoth",
     R"((progn (command "_.LINE" "0,0" "1,0" "'ZOOM") (command) (list (getvar "CMDACTIVE") (types))))",
     R"((0 ("LINE")))"},
    {"AQuotedWordOfNoCommandIsThePromptsToRead", R"((progn (command "_.TEXT" "0,0" 2 0 "'tis") (field 1 (entlast))))",
     R"("'tis")"},
    {"UndoTakesTheTransparentChangesWithTheCommand",
     R"((progn (command "_.LINE" "0,0" "'SETVAR" "TEXTSIZE" 7 "1,0" "") (command "_.U") (list (types) (getvar "TEXTSIZE"))))",
     "(nil 2.5)"},
};
COMMAND_FAMILY(Transparent, kTransparent);

// ---- Drawing: LINE, CIRCLE, PLINE, TEXT, INSERT ----

const CommandCase kDrawing[] = {
    {"LineCloses", R"((progn (command "_.LINE" "0,0" "1,0" "1,1" "_C") (list (length (types)) (ends (entlast)))))",
     "(3 ((1.0 1.0 0.0) (0.0 0.0 0.0)))"},
    {"LineUndoTakesBackASegment",
     R"((progn (command "_.LINE" "0,0" "1,0" "2,0" "_U" "3,0" "") (mapcar 'ends (list (entnext) (entlast)))))",
     "(((0.0 0.0 0.0) (1.0 0.0 0.0)) ((1.0 0.0 0.0) (3.0 0.0 0.0)))"},
    {"LineGoesOnTheCurrentLayer",
     R"((progn (setvar "CLAYER" "0") (command "-LAYER" "_M" "WALLS" "") (command "_.LINE" "0,0" "1,0" "") (field 8 (entlast))))",
     R"("WALLS")"},
    {"CircleByRadiusDiameterAndAPoint",
     R"((progn (command "_.CIRCLE" "0,0" 2) (command "_.CIRCLE" "0,0" "_D" 5) (command "_.CIRCLE" "0,0" "3,4") (command "_.CIRCLE" "9,9" "")
        (mapcar '(lambda (e) (field 40 e)) (list (entnext) (entnext (entnext)) (entnext (entnext (entnext))) (entlast)))))",
     "(2.0 2.5 5.0 5.0)"},
    {"CircleThroughTwoAndThreePoints",
     R"((progn (command "_.CIRCLE" "_2P" "0,0" "4,0") (setq a (list (field 10 (entlast)) (field 40 (entlast))))
        (command "_.CIRCLE" "_3P" "1,0" "0,1" "-1,0") (list a (field 10 (entlast)) (field 40 (entlast)))))",
     "(((2.0 0.0 0.0) 2.0) (0.0 0.0 0.0) 1.0)"},
    {"CircleRefusesAZeroRadius", R"((progn (command "_.CIRCLE" "0,0" 0) (list (getvar "CMDACTIVE") (entlast))))",
     "(1 nil)"},
    {"PlineVerticesWidthsAndClose",
     R"((progn (command "_.PLINE" "0,0" "_W" 1 2 "4,0" "4,4" "_C")
        (setq e (entget (entlast))) (list (cdr (assoc 70 e)) (cdr (assoc 90 e)) (vl-remove-if-not '(lambda (g) (member (car g) '(40 41))) e))))",
     "(1 3 ((40 . 1.0) (41 . 2.0) (40 . 2.0) (41 . 2.0) (40 . 2.0) (41 . 2.0)))"},
    {"PlineArcsAreTangent",
     R"((progn (command "_.PLINE" "0,0" "10,0" "_A" "10,10" "") (mapcar 'cdr (vl-remove-if-not '(lambda (g) (= (car g) 42)) (entget (entlast))))))",
     "(0.0 1.0 0.0)"},
    {"PlineOfOnePointMakesNothing", R"((progn (command "_.PLINE" "0,0" "") (entlast)))", "nil"},
    {"TextHeightRotationAndContents",
     R"((progn (command "_.TEXT" "1,2" 5 90 "Kitchen") (mapcar '(lambda (c) (field c (entlast))) '(1 10 40 50 7))))",
     R"(("Kitchen" (1.0 2.0 0.0) 5.0 1.5708 "Standard"))"},
    {"TextJustifiedMiddleCenter",
     R"((progn (command "_.TEXT" "_J" "_MC" "3,3" "" 0 "Hall") (mapcar '(lambda (c) (field c (entlast))) '(72 73 11 40))))",
     "(1 2 (3.0 3.0 0.0) 2.5)"},
    {"TextInAStyleTheDrawingLacks", R"((progn (command "_.TEXT" "_S" "Fancy") (list (getvar "CMDACTIVE") (entlast))))",
     "(1 nil)"},
    {"InsertScaledAndTurned",
     R"((progn (entmake '((0 . "BLOCK") (2 . "DOOR") (10 0 0 0))) (entmake '((0 . "LINE") (10 0 0) (11 0 2))) (entmake '((0 . "ENDBLK")))
        (command "-INSERT" "door" "5,5" 2 "" 90) (mapcar '(lambda (c) (field c (entlast))) '(2 10 41 42 43 50))))",
     R"(("DOOR" (5.0 5.0 0.0) 2.0 2.0 2.0 1.5708))"},
    {"InsertWithPresetScaleAndRotation",
     R"((progn (entmake '((0 . "BLOCK") (2 . "DOOR") (10 0 0 0))) (entmake '((0 . "LINE") (10 0 0) (11 0 2))) (entmake '((0 . "ENDBLK")))
        (command "-INSERT" "DOOR" "_S" 3 "_R" 45 "1,1") (mapcar '(lambda (c) (field c (entlast))) '(41 42 50))))",
     "(3.0 3.0 0.785398)"},
    {"ArcThroughThreePoints",
     R"((progn (command "_.ARC" "1,0" "0,1" "-1,0") (mapcar '(lambda (c) (field c (entlast))) '(10 40 50 51))))",
     "((0.0 0.0 0.0) 1.0 0.0 3.14159)"},
    {"ArcThroughThreePointsClockwise",
     R"((progn (command "_.ARC" "-1,0" "0,1" "1,0") (mapcar '(lambda (c) (field c (entlast))) '(50 51))))",
     "(0.0 3.14159)"},
    {"ArcByStartCenterAndAngle",
     R"((progn (command "_.ARC" "2,0" "_C" "0,0" "_A" 90) (mapcar '(lambda (c) (field c (entlast))) '(40 50 51))))",
     "(2.0 0.0 1.5708)"},
    {"ArcByCenterStartAndEnd",
     R"((progn (command "_.ARC" "_C" "0,0" "0,3" "-3,0") (mapcar '(lambda (c) (field c (entlast))) '(40 50 51))))",
     "(3.0 1.5708 3.14159)"},
    {"ArcByStartEndAndRadius",
     R"((progn (command "_.ARC" "1,0" "_E" "-1,0" "_R" 1) (mapcar '(lambda (c) (field c (entlast))) '(10 40 50 51))))",
     "((0.0 0.0 0.0) 1.0 0.0 3.14159)"},
    {"ArcRefusesThreePointsInALine",
     R"((progn (command "_.ARC" "0,0" "1,0" "2,0") (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
    {"MtextLinesHeightAndWidth",
     R"((progn (command "-MTEXT" "0,10" "_H" 3 "8,0" "First line" "Second" "") (mapcar '(lambda (c) (field c (entlast))) '(1 10 40 41 71))))",
     R"(("First line\\PSecond" (0.0 10.0 0.0) 3.0 8.0 1))"},
    {"MtextJustifiedAndTurned",
     R"((progn (command "-MTEXT" "0,0" "_J" "_MC" "_R" 90 "_W" 5 "Note" "") (mapcar '(lambda (c) (field c (entlast))) '(71 41 11))))",
     "(5 5.0 (0.0 1.0 0.0))"},
    {"BlockOfTheSelectionLeavesTheDrawing",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.CIRCLE" "0,0" 1) (command "-BLOCK" "MARK" "0,0" (all) "")
        (command "-INSERT" "MARK" "5,5" "" "" "") (list (types) (cdr (assoc 2 (tblsearch "BLOCK" "MARK"))) (field 0 (cdr (assoc -2 (tblsearch "BLOCK" "MARK")))))))",
     R"((("INSERT") "MARK" "LINE"))"},
    {"BlockRefusesANameDefined",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-BLOCK" "B" "0,0" (all) "") (command "-BLOCK" "b") (getvar "CMDACTIVE")))",
     "1"},
    {"InsertOfABlockTheDrawingLacks",
     R"((progn (command "-INSERT" "NOPE" "0,0") (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
};
COMMAND_FAMILY(Drawing, kDrawing);

// ---- Drawing options: TEXT's justifications, CIRCLE Ttr, ARC and PLINE's arcs ----

const CommandCase kDrawingOptions[] = {
    {"TextAlignedSizesItsHeightToTheBaseline",
     R"((progn (command "_.TEXT" "_J" "_A" "0,0" "10,0" "Hello") (mapcar '(lambda (c) (field c (entlast))) '(72 73 10 11 40 50 1))))",
     R"((3 0 (0.0 0.0 0.0) (10.0 0.0 0.0) 2.0 0.0 "Hello"))"},
    {"TextFittedSizesItsWidthAndTakesTheBaselinesAngle",
     R"((progn (command "_.TEXT" "_J" "_F" "0,0" "0,10" 4 "Hello") (list (getvar "TEXTSIZE") (mapcar '(lambda (c) (field c (entlast))) '(72 11 40 41 50)))))",
     "(4.0 (5 (0.0 10.0 0.0) 4.0 0.5 1.5708))"},
    {"TextJustificationsAtTheStartPrompt",
     R"((progn (command "_.TEXT" "_TR" "5,5" 3 45 "X") (setq a (mapcar '(lambda (c) (field c (entlast))) '(72 73 11 50)))
        (command "_.TEXT" "_R" "9,1" "" -90 "Y") (list a (mapcar '(lambda (c) (field c (entlast))) '(72 73 11 50)))))",
     "((2 3 (5.0 5.0 0.0) 0.785398) (2 0 (9.0 1.0 0.0) 4.71239))"},
    {"TextInAStyleOfAFixedHeightIsNotAskedTheHeight",
     R"((progn (entmake '((0 . "STYLE") (100 . "AcDbSymbolTableRecord") (100 . "AcDbTextStyleTableRecord") (2 . "FIXED") (70 . 0) (40 . 5.0)))
        (command "_.TEXT" "_S" "FIXED" "0,0" 30 "fixed") (setq a (mapcar '(lambda (c) (field c (entlast))) '(1 7 40 50)))
        (command "_.TEXT" "_S" "FIXED" "_F" "0,0" "10,0" "abcde") (list a (mapcar '(lambda (c) (field c (entlast))) '(40 41)) (getvar "TEXTSIZE"))))",
     R"((("fixed" "FIXED" 5.0 0.523599) (5.0 0.4) 2.5))"},
    {"TextBaselineOfOnePointIsRefused",
     R"((progn (command "_.TEXT" "_A" "1,1" "1,1") (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
    {"CircleTangentToTwoLines",
     R"((progn (command "_.LINE" "0,0" "10,0" "") (setq a (entlast)) (command "_.LINE" "0,0" "0,10" "")
        (command "_.CIRCLE" "_TTR" "5,0.1" "0.1,5" 2) (setq c1 (list (field 10 (entlast)) (field 40 (entlast))))
        (command "_.CIRCLE" "_T" (list a '(-5.0 0.0 0.0)) "0,5" "")
        (list c1 (field 10 (entlast)) (field 40 (entlast)))))",
     "(((2.0 2.0 0.0) 2.0) (-2.0 2.0 0.0) 2.0)"},
    {"CircleTangentToACircleAndALine",
     R"((progn (command "_.LINE" "0,0" "10,0" "") (command "_.CIRCLE" "20,0" 3) (command "_.CIRCLE" "_T" "17,0" "9,0" 1)
        (list (field 10 (entlast)) (field 40 (entlast)))))",
     "((16.127 1.0 0.0) 1.0)"},
    {"CircleTangentRefusedWhereNoneExists",
     R"((progn (command "_.CIRCLE" "20,0" 3) (command "_.CIRCLE" "_T" "17,0" "23,0" 0.5) (list (getvar "CMDACTIVE") (length (types)))))",
     "(1 1)"},
    {"CircleTangentWithNothingToTouch",
     R"((progn (entmake '((0 . "POINT") (10 0 0))) (command "_.CIRCLE" "_T" "0,0") (getvar "CMDACTIVE")))", "1"},
    {"ArcByStartCenterAndChordLength",
     R"((progn (command "_.ARC" "2,0" "_C" "0,0" "_L" 2) (setq a (list (field 50 (entlast)) (field 51 (entlast))))
        (command "_.ARC" "2,0" "_C" "0,0" "_L" -2) (list a (field 50 (entlast)) (field 51 (entlast)))))",
     "((0.0 1.0472) 0.0 5.23599)"},
    {"ArcRefusesAChordLongerThanTheDiameter",
     R"((progn (command "_.ARC" "2,0" "_C" "0,0" "_L" 5) (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
    {"ArcByStartEndAndIncludedAngle",
     R"((progn (command "_.ARC" "1,0" "_E" "-1,0" "_A" 180) (setq a (mapcar '(lambda (c) (field c (entlast))) '(10 40 50 51)))
        (command "_.ARC" "1,0" "_E" "-1,0" "_A" -90) (list a (mapcar '(lambda (c) (field c (entlast))) '(10 40 50 51)))))",
     "(((0.0 0.0 0.0) 1.0 0.0 3.14159) ((0.0 1.0 0.0) 1.41421 3.92699 5.49779))"},
    {"ArcByStartEndAndDirection",
     R"((progn (command "_.ARC" "1,0" "_E" "-1,0" "_D" 90) (setq a (list (field 50 (entlast)) (field 51 (entlast))))
        (command "_.ARC" "1,0" "_E" "-1,0" "_D" "1,-1") (list a (field 10 (entlast)) (field 50 (entlast)) (field 51 (entlast)))))",
     "((0.0 3.14159) (0.0 0.0 0.0) 3.14159 0.0)"},
    {"ArcDirectionAlongTheChordIsRefused",
     R"((progn (command "_.ARC" "1,0" "_E" "-1,0" "_D" 180) (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
    {"PlineArcsByAngleCenterAndRadius",
     R"((progn (command "_.PLINE" "0,0" "_A" "_A" 180 "10,0" "_CE" "15,0" "_A" 90 "_R" 5 "_A" 90 "" "_A" 90 "_CE" "20,5" "")
        (bulges)))",
     "((0.0 0.0) 1.0 (10.0 0.0) 0.414214 (15.0 -5.0) 0.414214 (20.0 0.0) 0.414214 (25.0 5.0) 0.0)"},
    {"PlineArcsByDirectionSecondPointAndChord",
     R"((progn (command "_.PLINE" "20,0" "_A" "_D" 90 "30,0" "_S" "35,5" "40,0" "_CE" "45,0" "_L" 5 "_R" 5 "45,-5" "_L" "_L" 3 "")
        (bulges)))",
     "((20.0 0.0) -1.0 (30.0 0.0) -1.0 (40.0 0.0) 0.267949 (42.5 -4.33013) 0.131652 (45.0 -5.0) 0.0 (48.0 -5.0) 0.0)"},
    {"PlineArcThroughThreePointsInALineIsRefused",
     R"((progn (command "_.PLINE" "0,0" "_A" "_S" "1,0" "2,0") (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
    {"PlineClosesFromTheSecondVertexOnWithATangentArc",
     R"((progn (command "_.PLINE" "0,0" "_C") (setq a (getvar "CMDACTIVE")) (command "_A" "_CL") (setq b (getvar "CMDACTIVE"))
        (command "4,4" "_CL") (list a b (field 70 (entlast)) (bulges))))",
     "(1 1 1 ((0.0 0.0) 0.414214 (4.0 4.0) 2.41421))"},
    {"PlineTangentArcBackAlongItsLineIsRefused",
     R"((progn (command "_.PLINE" "0,0" "4,0" "_A" "0,0") (list (getvar "CMDACTIVE") (entlast))))", "(1 nil)"},
};
COMMAND_FAMILY(DrawingOptions, kDrawingOptions);

// ---- Editing: ERASE, MOVE, COPY, ROTATE, SCALE, MIRROR, CHPROP, CHANGE ----

const CommandCase kEditing[] = {
    {"EraseTheSelection",
     R"((progn (command "_.LINE" "0,0" "1,0" "2,2" "") (command "_.CIRCLE" "0,0" 1) (command "_.ERASE" (ssget "X" '((0 . "LINE"))) "") (types)))",
     R"(("CIRCLE"))"},
    {"MoveByTwoPoints",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.MOVE" (entlast) "" "0,0" "5,5") (ends (entlast))))",
     "((5.0 5.0 0.0) (6.0 5.0 0.0))"},
    {"MoveByADisplacement",
     R"((progn (command "_.CIRCLE" "1,1" 1) (command "_.MOVE" (entlast) "" "2,3" "") (setq a (field 10 (entlast)))
        (command "_.MOVE" (entlast) "" "_D" "1,1") (list a (field 10 (entlast)))))",
     "((3.0 4.0 0.0) (4.0 5.0 0.0))"},
    {"MoveOfNothingEnds", R"((progn (command "_.MOVE" "") (getvar "CMDACTIVE")))", "0"},
    {"ThePickFirstSetIsTakenWithoutAskingAndSpent",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (sssetfirst nil (all)) (command "scale" "0,0" 2)
        (list (ends (entlast)) (ssgetfirst) (getvar "CMDACTIVE"))))",
     "(((0.0 0.0 0.0) (2.0 0.0 0.0)) (nil nil) 0)"},
    {"ThePickFirstSetWithPickfirstOffIsNotTaken",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (setvar "PICKFIRST" 0) (sssetfirst nil (all)) (command "_.ERASE" "")
        (list (types) (sslength (cadr (ssgetfirst))))))",
     R"((("LINE") 1))"},
    {"ACommandThatDoesNotSelectLeavesThePickFirstSet",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (sssetfirst nil (all)) (command "_.CIRCLE" "0,0" 1)
        (sslength (cadr (ssgetfirst)))))",
     "1"},
    {"CopyModeOneMakesOneCopy",
     R"((progn (command "_.CIRCLE" "0,0" 1) (setvar "COPYMODE" 1) (command "_.COPY" (entlast) "" "0,0" "1,0")
        (list (getvar "CMDACTIVE") (length (types)))))",
     "(0 2)"},
    {"CopyModeOptionSetsCopyMode",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.COPY" (entlast) "" "_O" "_S" "0,0" "1,0")
        (setq a (list (getvar "COPYMODE") (getvar "CMDACTIVE"))) (command "_.COPY" (entlast) "" "_O" "_M" "0,0" "1,0" "2,0" "")
        (list a (getvar "COPYMODE") (length (types)))))",
     "((1 0) 0 4)"},
    {"CopyToSeveralPoints",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.COPY" (entlast) "" "0,0" "1,0" "2,0" "")
        (mapcar '(lambda (e) (field 10 e)) (list (entnext) (entnext (entnext)) (entlast)))))",
     "((0.0 0.0 0.0) (1.0 0.0 0.0) (2.0 0.0 0.0))"},
    {"CopyUndoTakesBackTheLastCopy",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.COPY" (entlast) "" "0,0" "1,0" "2,0" "_U" "") (length (types))))",
     "2"},
    {"RotateByAnAngleAndByReference",
     R"((progn (command "_.LINE" "0,0" "2,0" "") (command "_.ROTATE" (entlast) "" "0,0" 90) (setq a (ends (entlast)))
        (command "_.ROTATE" (entlast) "" "0,0" "_R" 90 180) (list a (ends (entlast)))))",
     "(((0.0 0.0 0.0) (0.0 2.0 0.0)) ((0.0 0.0 0.0) (-2.0 0.0 0.0)))"},
    {"RotateCopies",
     R"((progn (command "_.LINE" "0,0" "2,0" "") (command "_.ROTATE" (entlast) "" "0,0" "_C" 90) (length (types))))",
     "2"},
    {"RotateTurnsAnArc",
     R"((progn (entmake '((0 . "ARC") (10 0 0) (40 . 1.0) (50 . 0.0) (51 . 1.0))) (command "_.ROTATE" (entlast) "" "0,0" 90)
        (list (field 50 (entlast)) (field 51 (entlast)))))",
     "(1.5708 2.5708)"},
    {"ScaleAboutABasePoint",
     R"((progn (command "_.CIRCLE" "2,0" 1) (command "_.SCALE" (entlast) "" "0,0" 3) (list (field 10 (entlast)) (field 40 (entlast)))))",
     "((6.0 0.0 0.0) 3.0)"},
    {"ScaleByReference",
     R"((progn (command "_.CIRCLE" "0,0" 2) (command "_.SCALE" (entlast) "" "0,0" "_R" 4 2) (field 40 (entlast))))",
     "1.0"},
    {"ScaleRefusesZero",
     R"((progn (command "_.CIRCLE" "0,0" 2) (command "_.SCALE" (entlast) "" "0,0" 0) (getvar "CMDACTIVE")))", "1"},
    {"MirrorKeepsTheSource",
     R"((progn (command "_.LINE" "1,1" "2,3" "") (command "_.MIRROR" (entlast) "" "0,0" "1,0" "") (list (length (types)) (ends (entlast)))))",
     "(2 ((1.0 -1.0 0.0) (2.0 -3.0 0.0)))"},
    {"MirrorErasesTheSourceAndTurnsArcs",
     R"((progn (entmake '((0 . "ARC") (10 0 0) (40 . 1.0) (50 . 0.0) (51 . 1.0))) (command "_.MIRROR" (entlast) "" "0,0" "0,1" "_Y")
        (list (length (types)) (field 50 (entlast)) (field 51 (entlast)))))",
     "(1 2.14159 3.14159)"},
    {"MirrorInALineOfNoLength",
     R"((progn (command "_.LINE" "1,1" "2,3" "") (command "_.MIRROR" (entlast) "" "0,0" "0,0") (getvar "CMDACTIVE")))",
     "1"},
    {"EditsKeepAPolylinesBulges",
     R"((progn (command "_.PLINE" "0,0" "10,0" "_A" "10,10" "") (command "_.MOVE" (entlast) "" "0,0" "1,1")
        (vl-remove-if-not '(lambda (g) (member (car g) '(10 42))) (entget (entlast)))))",
     "((10 1.0 1.0) (42 . 0.0) (10 11.0 1.0) (42 . 1.0) (10 11.0 11.0) (42 . 0.0))"},
    {"ExplodeAPolylineIntoLinesAndArcs",
     R"((progn (command "-LAYER" "_M" "P" "") (command "_.PLINE" "0,0" "10,0" "_A" "10,10" "_L" "0,10" "_C") (command "_.EXPLODE" (entlast))
        (setq arc (entnext (entnext))) (list (types) (mapcar '(lambda (c) (field c arc)) '(8 10 40 50 51)) (ends (entlast)))))",
     R"((("LINE" "ARC" "LINE" "LINE") ("P" (10.0 5.0 0.0) 5.0 4.71239 1.5708) ((0.0 10.0 0.0) (0.0 0.0 0.0))))"},
    {"ExplodeABlockReference",
     R"((progn (entmake '((0 . "BLOCK") (2 . "DOOR") (10 0 0 0))) (entmake '((0 . "LINE") (10 0 0) (11 0 2))) (entmake '((0 . "ENDBLK")))
        (command "-INSERT" "DOOR" "5,5" 2 "" 90) (command "_.EXPLODE" (entlast)) (list (types) (ends (entlast)))))",
     R"((("LINE") ((5.0 5.0 0.0) (1.0 5.0 0.0))))"},
    {"ExplodeLeavesAReferenceScaledUnequally",
     R"((progn (entmake '((0 . "BLOCK") (2 . "DOOR") (10 0 0 0))) (entmake '((0 . "LINE") (10 0 0) (11 0 2))) (entmake '((0 . "ENDBLK")))
        (command "-INSERT" "DOOR" "5,5" 2 1 0) (command "_.EXPLODE" (entlast)) (types)))",
     R"(("INSERT"))"},
    {"ExplodeTakesOneAnswer",
     R"((progn (command "_.PLINE" "0,0" "1,0" "1,1" "") (command "_.EXPLODE" "_L") (list (getvar "CMDACTIVE") (types))))",
     R"((0 ("LINE" "LINE")))"},
    {"ExplodeLeavesWhatItCannot", R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.EXPLODE" (entlast)) (types)))",
     R"(("CIRCLE"))"},
    {"ChpropColorLayerAndLinetype",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "CHPROP" (entlast) "" "_C" "red" "_LA" "DOORS" "_LT" "Continuous" "")
        (list (field 62 (entlast)) (field 8 (entlast)) (field 6 (entlast)) (not (null (tblobjname "LAYER" "DOORS"))))))",
     R"((1 "DOORS" "Continuous" T))"},
    {"ChpropRefusesALinetypeTheDrawingLacks",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "CHPROP" (entlast) "" "_LT" "DASHED") (list (getvar "CMDACTIVE") (field 6 (entlast)))))",
     "(1 nil)"},
    {"ChangeProperties",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.CHANGE" (entlast) "" "_P" "_C" 3 "") (field 62 (entlast))))",
     "3"},
    // 420 packs 0x00RRGGBB; 62 is the palette's nearest; an index after it is the color alone.
    {"ChpropTrueColorThenAnIndex",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "CHPROP" (entlast) "" "_C" "_T" "255,127,0" "") (setq a (list (field 62 (entlast)) (field 420 (entlast))))
        (command "CHPROP" (entlast) "" "_C" 3 "") (list a (field 62 (entlast)) (field 420 (entlast)))))",
     "((30 16744192) 3 nil)"},
    {"ChangePropertiesTrueColorNearestIndex",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.CHANGE" (entlast) "" "_P" "_C" "_T" "250, 5, 6" "")
        (list (field 62 (entlast)) (field 420 (entlast)))))",
     "(1 16385286)"},
    {"ChpropRefusesABadTrueColorAndAnyColorBook",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "CHPROP" (entlast) "" "_C" "_T" "256,0,0") (setq a (getvar "CMDACTIVE")) (command)
        (command "CHPROP" (entlast) "" "_C" "_CO" "PANTONE+ Solid Coated") (list a (getvar "CMDACTIVE") (field 62 (entlast)) (field 420 (entlast)))))",
     "(1 1 nil nil)"},
    {"UndoGivesATrueColorBack",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "CHPROP" (entlast) "" "_C" "_T" "0,191,255" "") (command "CHPROP" (entlast) "" "_C" 2 "")
        (command "_.UNDO" 1) (list (field 62 (entlast)) (field 420 (entlast)))))",
     "(140 49151)"},
};
COMMAND_FAMILY(Editing, kEditing);

// ---- Editing options: COPY Array, CHANGE's change point ----

const CommandCase kEditingOptions[] = {
    {"CopyArrayCountsTheSource",
     R"((progn (command "_.LINE" "0,0" "10,0" "") (command "_.COPY" (entlast) "" "0,0" "_A" 4 "0,1" "")
        (mapcar '(lambda (e) (cadr (field 10 e))) (list (entnext) (entnext (entnext)) (entnext (entnext (entnext))) (entlast)))))",
     "(0.0 1.0 2.0 3.0)"},
    {"CopyArrayFitPlacesTheLastCopyAtThePoint",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.COPY" (entlast) "" "0,0" "_A" 3 "_F" "0,10" "1,0" "")
        (mapcar '(lambda (e) (field 10 e)) (list (entnext) (entnext (entnext)) (entnext (entnext (entnext))) (entlast)))))",
     "((0.0 0.0 0.0) (0.0 5.0 0.0) (0.0 10.0 0.0) (1.0 0.0 0.0))"},
    {"CopyUndoTakesBackAWholeArrayAndEnterThenEnds",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.COPY" (entlast) "" "0,0" "_A" 5 "1,0" "_U" "") (list (getvar "CMDACTIVE") (length (types)))))",
     "(0 1)"},
    {"CopyTakesMultipleAtTheBasePoint",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.COPY" (entlast) "" "_M" "0,0" "1,0" "2,0" "") (list (getvar "CMDACTIVE") (length (types)))))",
     "(0 3)"},
    {"CopyArrayOfOneItemIsRefused",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.COPY" (entlast) "" "0,0" "_A" 1) (list (getvar "CMDACTIVE") (length (types)))))",
     "(1 1)"},
    {"ChangePointMovesEachLinesNearestEnd",
     R"((progn (command "_.LINE" "0,0" "4,0" "") (command "_.LINE" "10,10" "10,4" "") (command "_.CHANGE" (all) "" "5,5")
        (list (ends (entnext)) (ends (entlast)))))",
     "(((0.0 0.0 0.0) (5.0 5.0 0.0)) ((10.0 10.0 0.0) (5.0 5.0 0.0)))"},
    {"ChangeEnterLeavesLines",
     R"((progn (command "_.LINE" "0,0" "4,0" "") (command "_.CHANGE" (entlast) "" "") (list (getvar "CMDACTIVE") (ends (entlast)))))",
     "(0 ((0.0 0.0 0.0) (4.0 0.0 0.0)))"},
    {"ChangePointSizesTheFirstCircleAndAsksTheOthers",
     R"((progn (command "_.CIRCLE" "0,0" 1) (command "_.CIRCLE" "5,0" 1) (command "_.CIRCLE" "9,0" 1) (command "_.CHANGE" (all) "" "0,3" 4 "")
        (mapcar '(lambda (e) (field 40 e)) (list (entnext) (entnext (entnext)) (entlast)))))",
     "(3.0 4.0 1.0)"},
    {"ChangeTextPositionStyleHeightRotationAndContents",
     R"((progn (command "_.TEXT" "0,0" 1 0 "old") (command "_.CHANGE" (entlast) "" "" "5,5" "" 2 30 "new")
        (mapcar '(lambda (c) (field c (entlast))) '(1 10 40 50 7))))",
     R"(("new" (5.0 5.0 0.0) 2.0 0.523599 "Standard"))"},
    {"ChangeMovesJustifiedTextByItsAlignmentPoint",
     R"((progn (command "_.TEXT" "_A" "0,0" "10,0" "Hall") (command "_.CHANGE" (entlast) "" "" "1,1" "" "" "" "")
        (list (field 10 (entlast)) (field 11 (entlast)) (field 1 (entlast)))))",
     R"(((-9.0 1.0 0.0) (1.0 1.0 0.0) "Hall"))"},
    {"ChangeRefusesATextStyleTheDrawingLacks",
     R"((progn (command "_.TEXT" "0,0" 1 0 "old") (command "_.CHANGE" (entlast) "" "" "" "Fancy") (getvar "CMDACTIVE")))",
     "1"},
    {"ChangePropertiesShowsItsRefusal",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (vl-cmdf "_.CHANGE" (entlast) "" "_P" "_LT" "DASHED")))", "nil"},
};
COMMAND_FAMILY(EditingOptions, kEditingOptions);

// ---- Editing every type: a drawing file's solids, faces, splines, leaders,
// dimensions, hatches, heavy polylines, rays, lines without end, ellipses ----

// (of TYPE): the drawing's first entity of the type. (codes C E): every
// value of code C in E's data, in order.
const char* const kTypeHelpers =
    R"((defun of (type) (ssname (ssget "X" (list (cons 0 type))) 0))
       (defun codes (c e) (mapcar 'cdr (vl-remove-if-not '(lambda (g) (= (car g) c)) (entget e))))
       (defun polyline-parts (/ e r) (setq e (of "POLYLINE")) (while (member (field 0 (setq e (entnext e))) '("VERTEX" "SEQEND")) (setq r (cons e r))) (reverse r))
       (defun vertices (e / r) (while (= "VERTEX" (field 0 (setq e (entnext e)))) (setq r (cons (field 10 e) r))) (reverse r)))";

const CommandCase kEditingTypes[] = {
    {"MoveSolidsFacesAndSplines",
     R"((progn (command "_.MOVE" (all) "" "0,0" "10,5")
        (list (field 13 (of "SOLID")) (field 13 (of "TRACE")) (field 12 (of "3DFACE")) (codes 10 (of "SPLINE")))))",
     "((12.0 6.0 0.0) (12.0 6.0 0.0) (11.0 6.0 0.0) ((10.0 5.0 0.0) (11.0 7.0 0.0) (13.0 7.0 0.0) (14.0 5.0 0.0)))"},
    {"RotateRaysLinesWithoutEndAndLeaders",
     R"((progn (command "_.ROTATE" (all) "" "0,0" 90) (list (field 11 (of "RAY")) (field 11 (of "XLINE")) (codes 10 (of "LEADER")))))",
     "((0.0 1.0 0.0) (-1.0 0.0 0.0) ((0.0 0.0 0.0) (-2.0 2.0 0.0) (-2.0 4.0 0.0)))"},
    {"ScaleKeepsADirectionAUnitVector",
     R"((progn (command "_.SCALE" (all) "" "1,1" 3) (list (field 10 (of "RAY")) (field 11 (of "RAY")) (field 11 (of "ELLIPSE")))))",
     "((1.0 1.0 0.0) (1.0 0.0 0.0) (6.0 0.0 0.0))"},
    {"ScaleAHatchsBoundaryPatternAndSeeds",
     R"((progn (command "_.SCALE" (of "HATCH") "" "0,0" 2) (setq h (of "HATCH"))
        (list (codes 10 h) (codes 40 h) (codes 41 h) (codes 45 h) (codes 46 h))))",
     "(((0.0 0.0 0.0) (0.0 0.0) (8.0 4.0) (8.0 8.0) (0.0 8.0) (2.0 2.0)) (4.0) (2.0) (-4.49013) (4.49013))"},
    {"RotateAHatchsArcEdgeAndPattern",
     R"((progn (command "_.ROTATE" (of "HATCH") "" "0,0" 90) (setq h (of "HATCH")) (list (codes 50 h) (codes 51 h) (codes 52 h) (codes 53 h))))",
     "((0.0) (180.0) (1.5708) (2.35619))"},
    {"MirrorMakesAHatchsArcEdgeRunClockwise",
     R"((progn (command "_.MIRROR" (of "HATCH") "" "0,0" "1,0" "_Y") (setq h (of "HATCH"))
        (list (codes 10 h) (codes 50 h) (codes 51 h) (codes 73 h))))",
     "(((0.0 0.0 0.0) (0.0 0.0) (4.0 -2.0) (4.0 -4.0) (0.0 -4.0) (1.0 -1.0)) (270.0) (90.0) (0))"},
    {"AHeavyPolylinesVerticesFollowIt",
     R"((progn (command "_.MOVE" (of "POLYLINE") "" "0,0" "1,2") (setq a (vertices (of "POLYLINE")))
        (command "_.SCALE" (of "POLYLINE") "" "0,0" 2) (list a (codes 40 (entnext (entnext (of "POLYLINE")))))))",
     "(((1.0 2.0 0.0) (5.0 2.0 0.0) (5.0 6.0 0.0)) (1.0))"},
    {"MirrorTurnsBulgesAndAnEllipsesParameters",
     R"((progn (command "_.MIRROR" (ssadd (of "ELLIPSE") (ssadd (of "POLYLINE"))) "" "0,0" "0,1" "_Y")
        (list (field 42 (entnext (of "POLYLINE"))) (field 11 (of "ELLIPSE")) (field 41 (of "ELLIPSE")) (field 42 (of "ELLIPSE")))))",
     "(-1.0 (-2.0 0.0 0.0) 4.71239 6.28319)"},
    {"ADimensionsPointsAngleAndMeasurement",
     R"((progn (command "_.ROTATE" (of "DIMENSION") "" "0,0" 90) (command "_.SCALE" (of "DIMENSION") "" "0,0" 2) (setq d (of "DIMENSION"))
        (mapcar '(lambda (c) (field c d)) '(10 11 13 14 50))))",
     "((-6.0 0.0 0.0) (-6.0 4.0 0.0) (0.0 0.0 0.0) (0.0 8.0 0.0) 1.5708)"},
    {"CopyOfEveryType",
     R"((progn (command "_.COPY" (all) "" "0,0" "0,10" "") (list (length (types)) (codes 10 (ssname (ssget "X" '((0 . "LEADER"))) 1)))))",
     "(34 ((0.0 10.0 0.0) (2.0 12.0 0.0) (4.0 12.0 0.0)))"},
    {"ACopiedPolylineHasVerticesOfItsOwn",
     R"((progn (command "_.COPY" (of "POLYLINE") "" "0,0" "0,10" "") (setq c (ssname (ssget "X" '((0 . "POLYLINE"))) 1))
        (list (vertices (of "POLYLINE")) (vertices c) (field 0 (entnext (entnext (entnext (entnext c))))))))",
     R"((((0.0 0.0 0.0) (4.0 0.0 0.0) (4.0 4.0 0.0)) ((0.0 10.0 0.0) (4.0 10.0 0.0) (4.0 14.0 0.0)) "SEQEND"))"},
    {"ErasingAPolylineErasesItsVertices",
     R"((progn (setq p (of "POLYLINE") v (entnext p)) (command "_.ERASE" p "") (setq a (entget v)) (command "_.U")
        (list a (field 10 v))))",
     "(nil (0.0 0.0 0.0))"},
    {"ChpropChangesAPolylineWhole",
     R"((progn (command "CHPROP" (of "POLYLINE") "" "_LA" "WALLS" "") (mapcar '(lambda (e) (field 8 e)) (cons (of "POLYLINE") (polyline-parts)))))",
     R"(("WALLS" "WALLS" "WALLS" "WALLS" "WALLS"))"},
    {"ExplodeAHeavyPolylineIntoAnArcAndALine",
     R"((progn (command "_.EXPLODE" (of "POLYLINE")) (setq arc (ssname (ssget "X" '((0 . "ARC"))) 0))
        (list (ssget "X" '((0 . "POLYLINE"))) (mapcar '(lambda (c) (field c arc)) '(10 40 50 51)) (ends (entlast)) (length (types)))))",
     "(nil ((2.0 0.0 0.0) 2.0 3.14159 0.0) ((4.0 0.0 0.0) (4.0 4.0 0.0)) 14)"},
    {"ExplodeADimensionIntoItsBlocksEntities",
     R"((progn (setq n (length (types))) (command "_.EXPLODE" (of "DIMENSION"))
        (list (ssget "X" '((0 . "DIMENSION"))) (- (length (types)) n) (field 0 (entlast)))))",
     R"((nil 9 "POINT"))"},
    {"ExplodeCopiesAFileBlocksEntities",
     R"((progn (command "_.EXPLODE" (ssget "X" '((2 . "MARK")))) (list (ssget "X" '((2 . "MARK"))) (ends (entlast)))))",
     "(nil ((10.0 10.0 0.0) (11.0 10.0 0.0)))"},
    {"ExplodeKeepsAReferenceWhoseBlockItCannotCopy",
     R"((progn (setq n (length (types))) (command "_.EXPLODE" (ssget "X" '((2 . "FILLED"))))
        (list (sslength (ssget "X" '((2 . "FILLED")))) (- (length (types)) n))))",
     "(1 0)"},
    {"AGroupKeepsItsMovedMembersAndNoCopy",
     R"((progn (command "-GROUP" "_C" "G" "" (ssadd (of "HATCH") (ssadd (of "POLYLINE"))) "") (command "_.MOVE" (all) "" "0,0" "1,1")
        (command "_.COPY" (of "HATCH") "" "0,0" "5,5" "") (list (groups) (sslength (ssget "X" '((0 . "HATCH")))))))",
     R"(((("G" 2 T "")) 2))"},
    {"UndoGivesTheFileEntitiesBack",
     R"((progn (setq before (mapcar 'entget (list (of "HATCH") (of "DIMENSION") (entnext (of "POLYLINE")))))
        (command "_.ROTATE" (all) "" "3,3" 33) (command "_.U") (equal before (mapcar 'entget (list (of "HATCH") (of "DIMENSION") (entnext (of "POLYLINE")))))))",
     "T"},
};

class EditingTypes : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    std::string error;
    ASSERT_TRUE(zqsim::openDrawing(ZQ_LISP_FIXTURES "/edit_types.dxf", error)) << error;
    lisp::evalText(kTypeHelpers);
  }
};
TEST_P(EditingTypes, AnswersAsTheHostDoes) { check(); }
INSTANTIATE_TEST_SUITE_P(Table, EditingTypes, ::testing::ValuesIn(kEditingTypes), caseName);

// What the edits did to a file's entities is in the drawing saved, and opens again.
TEST_F(Commands, EditedFileEntitiesAreSaved) {
  std::string error, path = ::testing::TempDir() + "commands_types.dxf";
  ASSERT_TRUE(zqsim::openDrawing(ZQ_LISP_FIXTURES "/edit_types.dxf", error)) << error;
  lisp::evalText(kTypeHelpers);
  run(R"((progn (command "_.MOVE" (all) "" "0,0" "1,1") (command "_.COPY" (of "POLYLINE") "" "0,0" "0,5" "")))");
  ASSERT_TRUE(zqsim::saveDrawing(path, error)) << error;
  ASSERT_TRUE(zqsim::openDrawing(path, error)) << error;
  std::remove(path.c_str());
  EXPECT_EQ(
      run(R"((list (length (types)) (codes 10 (of "HATCH")) (mapcar 'vertices (list (ssname (ssget "X" '((0 . "POLYLINE"))) 0) (entlast)))))"),
      "(22 ((0.0 0.0 0.0) (1.0 1.0) (5.0 3.0) (5.0 5.0) (1.0 5.0) (2.0 2.0)) "
      "(((1.0 1.0 0.0) (5.0 1.0 0.0) (5.0 5.0 0.0)) ((1.0 6.0 0.0) (5.0 6.0 0.0) (5.0 10.0 0.0))))");
}

// ---- Settings: LAYER, SETVAR, OSNAP, the display commands ----

const CommandCase kSettings[] = {
    {"LayerMakeSetAndNew",
     R"((progn (command "-LAYER" "_M" "WALLS" "_N" "DOORS,WINDOWS" "_S" "0" "") (list (getvar "CLAYER") (mapcar '(lambda (n) (not (null (tblsearch "LAYER" n)))) '("WALLS" "DOORS" "WINDOWS")))))",
     R"(("0" (T T T)))"},
    {"LayerStatesByWildCard",
     R"((progn (command "-LAYER" "_N" "A1,A2,B1" "_OFF" "A*" "_F" "B1" "_LO" "A2" "_C" 3 "A1,B1" "")
        (mapcar '(lambda (n) (list (cdr (assoc 62 (tblsearch "LAYER" n))) (cdr (assoc 70 (tblsearch "LAYER" n))))) '("A1" "A2" "B1"))))",
     "((-3 0) (-7 4) (3 1))"},
    {"LayerOnThawUnlockUndoTheStates",
     R"((progn (command "-LAYER" "_N" "A" "_OFF" "A" "_F" "A" "_LO" "A" "_ON" "A" "_T" "A" "_U" "A" "")
        (list (cdr (assoc 62 (tblsearch "LAYER" "A"))) (cdr (assoc 70 (tblsearch "LAYER" "A"))))))",
     "(7 0)"},
    {"LayerLinetypeOfTheCurrentLayer",
     R"((progn (command "-LAYER" "_LT" "ByLayer" "" "") (cdr (assoc 6 (tblsearch "LAYER" "0")))))", R"("ByLayer")"},
    {"LayerSetRefusesALayerTheDrawingLacks",
     R"((progn (command "-LAYER" "_S" "NOPE" "") (list (getvar "CMDACTIVE") (getvar "CLAYER"))))", R"((1 "0"))"},
    {"LayerRefusesAnUnknownColor", R"((progn (command "-LAYER" "_C" "purple" "") (getvar "CMDACTIVE")))", "1"},
    {"SetvarTakesEachKind",
     R"((progn (command "SETVAR" "TEXTSIZE" 4) (command "SETVAR" "users1" "hello") (command "SETVAR" "INSBASE" "1,2") (command "SETVAR" "OSMODE" "0")
        (mapcar 'getvar '("TEXTSIZE" "USERS1" "INSBASE" "OSMODE"))))",
     R"((4.0 "hello" (1.0 2.0 0.0) 0))"},
    {"SetvarRefusesAValueOutOfRange",
     R"((progn (command "SETVAR" "CMDECHO" 5) (list (getvar "CMDACTIVE") (getvar "CMDECHO"))))", "(1 0)"},
    {"SetvarRefusesAnUnknownVariable", R"((progn (command "SETVAR" "NOSUCHVAR") (getvar "CMDACTIVE")))", "1"},
    {"SetvarKeepsTheValueOnEnter", R"((progn (command "SETVAR" "LUPREC" "") (getvar "LUPREC")))", "4"},
    {"OsnapModesByName",
     R"((progn (command "-OSNAP" "end,_mid,CEN,int") (setq a (getvar "OSMODE")) (command "-OSNAP" "_NONE") (list a (getvar "OSMODE"))))",
     "(39 0)"},
    {"OsnapRefusesAnUnknownMode",
     R"((progn (command "-OSNAP" "end,nowhere") (list (getvar "CMDACTIVE") (getvar "OSMODE"))))", "(1 4133)"},
    {"DisplayCommandsChangeNothing",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.ZOOM" "_E") (command "_.ZOOM" "_W" "0,0" "9,9") (command "'_.ZOOM" "0,0" "5,5")
        (command "_.ZOOM" "_C" "0,0" 10) (command "_.ZOOM" 2) (command "_.ZOOM" "") (command "_.PAN" "0,0" "1,1") (command "REGEN") (command "_.REDRAW")
        (list (getvar "CMDACTIVE") (types) (ends (entlast)))))",
     R"((0 ("LINE") ((0.0 0.0 0.0) (1.0 0.0 0.0))))"},
};
COMMAND_FAMILY(Settings, kSettings);

// ---- LAYER's lineweight, transparency, plotting, description, Rename, and the current layer ----

const CommandCase kLayerOptions[] = {
    {"LayerLineweightAndPlot",
     R"((progn (command "-LAYER" "_N" "A,B" "_LW" 0.3 "A" "_LW" "0.50mm" "" "_P" "_N" "B" "_P" "" "A" "")
        (mapcar '(lambda (n) (list (cdr (assoc 370 (entget (tblobjname "LAYER" n)))) (cdr (assoc 290 (entget (tblobjname "LAYER" n)))))) '("0" "A" "B"))))",
     "((50 nil) (30 1) (-3 0))"},
    {"LayerTakesTheNearestLineweightTheHostHas",
     R"((progn (command "-LAYER" "_N" "A,B" "_LW" 0.32 "A" "_LW" 5 "B" "")
        (mapcar '(lambda (n) (cdr (assoc 370 (entget (tblobjname "LAYER" n))))) '("A" "B"))))",
     "(30 211)"},
    {"LayerRefusesALineweightOfNoNumber",
     R"((progn (command "-LAYER" "_LW" "thick") (setq a (getvar "CMDACTIVE")) (command -1) (list a (getvar "CMDACTIVE"))))",
     "(1 1)"},
    {"LayerRenameTakesItsEntitiesAndTheCurrentLayer",
     R"((progn (command "-LAYER" "_M" "walls" "") (command "_.LINE" "0,0" "1,0" "") (setq a (entlast)) (command "_.LINE" "0,0" "0,1" "")
        (setq b (entlast)) (command "_.ERASE" b "")
        (entmake '((0 . "BLOCK") (2 . "B") (10 0 0 0))) (entmake '((0 . "LINE") (8 . "WALLS") (10 0 0) (11 0 2))) (entmake '((0 . "ENDBLK")))
        (command "-LAYER" "_R" "WALLS" "Outer walls" "") (entdel b)
        (list (getvar "CLAYER") (field 8 a) (field 8 b) (field 8 (cdr (assoc -2 (tblsearch "BLOCK" "B")))) (tblsearch "LAYER" "walls")
              (sslength (ssget "X" '((8 . "OUTER WALLS")))))))",
     R"(("Outer walls" "Outer walls" "Outer walls" "Outer walls" nil 2))"},
    {"LayerRenameIsUndone",
     R"((progn (command "-LAYER" "_M" "walls" "") (command "_.LINE" "0,0" "1,0" "") (command "-LAYER" "_R" "walls" "OUTER" "")
        (command "_.U") (list (getvar "CLAYER") (field 8 (entlast)) (cdr (assoc 2 (tblsearch "LAYER" "WALLS"))) (tblsearch "LAYER" "OUTER"))))",
     R"(("walls" "walls" "walls" nil))"},
    {"LayerRenameRefusals",
     R"((progn (command "-LAYER" "_N" "A,B" "") (setq r nil)
        (foreach answers '(("0" "X") ("NOPE" "X") ("A" "b") ("A" "a<b"))
          (command "-LAYER" "_R" (car answers) (cadr answers)) (setq r (cons (getvar "CMDACTIVE") r)) (command))
        (list r (mapcar '(lambda (n) (cdr (assoc 2 (tblsearch "LAYER" n)))) '("0" "A" "B")))))",
     R"(((1 1 1 1) ("0" "A" "B")))"},
    {"LayerDescriptionRegistersItsApplication",
     R"((progn (command "-LAYER" "_N" "A" "_D" "outer walls" "A" "_D" "" "" "") (list (getvar "CMDACTIVE") (cdr (assoc 2 (tblsearch "APPID" "AcAecLayerStandard"))))))",
     R"((0 "AcAecLayerStandard"))"},
    {"LayerTransparencyRegistersItsApplicationAndRefusesOutOfRange",
     R"((progn (command "-LAYER" "_TR" 30 "" "_TR" 91) (setq a (getvar "CMDACTIVE")) (command 4.5) (setq b (getvar "CMDACTIVE"))
        (command 0 "" "") (list a b (getvar "CMDACTIVE") (cdr (assoc 2 (tblsearch "APPID" "AcCmTransparency"))))))",
     R"((1 1 0 "AcCmTransparency"))"},
    {"LayerOffOfTheCurrentLayerAsksFirst",
     R"((progn (command "-LAYER" "_N" "A" "_OFF" "*" "_N" "") (setq a (mapcar '(lambda (n) (cdr (assoc 62 (tblsearch "LAYER" n)))) '("0" "A")))
        (command "-LAYER" "_OFF" "0" "_Y" "") (list a (cdr (assoc 62 (tblsearch "LAYER" "0"))) (getvar "CMDACTIVE"))))",
     "((7 -7) -7 0)"},
    {"LayerFreezePassesTheCurrentLayerBy",
     R"((progn (command "-LAYER" "_N" "A" "_F" "*" "") (mapcar '(lambda (n) (cdr (assoc 70 (tblsearch "LAYER" n)))) '("0" "A"))))",
     "(0 1)"},
    {"LayerMakeAndSetTurnTheLayerOnAndSetRefusesAFrozenOne",
     R"((progn (command "-LAYER" "_N" "A,B,C" "_OFF" "A,B" "_F" "C" "_M" "A" "_S" "B" "") (setq a (getvar "CLAYER"))
        (command "-LAYER" "_S" "C") (list a (getvar "CMDACTIVE") (getvar "CLAYER") (mapcar '(lambda (n) (cdr (assoc 62 (tblsearch "LAYER" n)))) '("A" "B")))))",
     R"(("B" 1 "B" (7 7)))"},
    {"LayerRenameChangesOnlyTheCaseOfAName",
     R"((progn (command "-LAYER" "_N" "walls" "_R" "walls" "WALLS" "") (cdr (assoc 2 (tblsearch "LAYER" "walls")))))",
     R"("WALLS")"},
    {"LayerTrueColorKeptThroughOffAndOn",
     R"((progn (command "layer" "n" "SKY" "c" "t" "0,191,255" "SKY" "s" "SKY" "") (setq a (entget (tblobjname "LAYER" "SKY")))
        (command "-LAYER" "_OFF" "SKY" "_Y" "") (setq b (entget (tblobjname "LAYER" "SKY"))) (command "-LAYER" "_ON" "SKY" "")
        (mapcar '(lambda (e) (list (cdr (assoc 62 e)) (cdr (assoc 420 e)))) (list a b (entget (tblobjname "LAYER" "SKY"))))))",
     "((140 49151) (-140 49151) (140 49151))"},
    {"LayerIndexColorReplacesATrueColor",
     R"((progn (command "-LAYER" "_N" "SKY" "_C" "_T" "0,191,255" "SKY" "_C" 5 "SKY" "")
        (list (cdr (assoc 62 (entget (tblobjname "LAYER" "SKY")))) (cdr (assoc 420 (entget (tblobjname "LAYER" "SKY")))))))",
     "(5 nil)"},
    {"LayerRefusesAColorBookAndAHalfTrueColor",
     R"((progn (command "-LAYER" "_C" "_CO" "RAL CLASSIC") (setq a (getvar "CMDACTIVE")) (command "_C" "_T" "0,191") (list a (getvar "CMDACTIVE")
        (cdr (assoc 420 (entget (tblobjname "LAYER" "0")))))))",
     "(1 1 nil)"},
    {"UndoGivesALayersColorBack",
     R"((progn (command "-LAYER" "_C" "_T" "10,20,30" "0" "") (command "-LAYER" "_C" "_T" "200,100,0" "0" "") (command "_.UNDO" 1)
        (list (cdr (assoc 62 (entget (tblobjname "LAYER" "0")))) (cdr (assoc 420 (entget (tblobjname "LAYER" "0")))))))",
     "(179 660510)"},
    {"LayerMaterialGlobalIsTakenAndChangesNothing",
     R"((progn (command "-LAYER" "_N" "A" "_MAT" "" "A" "_MAT" "global" "*" "")
        (list (getvar "CMDACTIVE") (mapcar '(lambda (g) (car g)) (cdr (entget (tblobjname "LAYER" "A")))))))",
     "(0 (0 5 330 100 100 2 70 62 6 370))"},
    {"LayerRefusesAMaterialTheDrawingLacksAndPlotStyles",
     R"((progn (command "-LAYER" "_MAT" "Brick") (setq a (getvar "CMDACTIVE")) (command "_PS") (list a (getvar "CMDACTIVE"))))",
     "(1 1)"},
};
COMMAND_FAMILY(LayerOptions, kLayerOptions);

// ---- UNDO ----

// (state): what UNDO must give back: the entities' data, the groups, the
// layers and the current layer.
const char* const kState =
    R"((defun state (/ e r) (setq e (entnext)) (while e (setq r (cons (cdr (entget e)) r) e (entnext e)))
         (list (reverse r) (groups) (mapcar '(lambda (n) (tblsearch "LAYER" n)) '("0" "WALLS")) (getvar "CLAYER"))))";

const CommandCase kUndo[] = {
    {"UndoOneTakesBackTheLastCommand",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.CIRCLE" "0,0" 1) (command "_.UNDO" 1) (types)))",
     R"(("LINE"))"},
    {"UndoOfMoreThanThereIsUndoesEverything",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.CIRCLE" "0,0" 1) (command "_.UNDO" 5) (types)))", "nil"},
    {"TheScriptsOwnChangesAreAnOperation",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (entmake '((0 . "POINT") (10 0 0))) (entmake '((0 . "POINT") (10 1 0))) (command "_.U") (types)))",
     R"(("LINE"))"},
    {"BackToTheMarkGivesTheDrawingBackGroupsIncluded",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-GROUP" "_C" "KEEP" "" (entlast) "") (setq before (state))
        (command "_.UNDO" "_M")
        (command "-LAYER" "_M" "WALLS" "") (command "_.CIRCLE" "0,0" 1) (entmod (list (cons -1 (entnext)) '(8 . "WALLS")))
        (command "_.MOVE" (entnext) "" "0,0" "3,3") (command "-GROUP" "_A" "KEEP" (entlast) "") (command "-GROUP" "_C" "*" "" (entlast) "")
        (command "-GROUP" "_REN" "KEEP" "KEPT") (command "_.ERASE" (entnext) "")
        (setq during (state)) (command "_.UNDO" "_B") (list (equal (state) before) (equal during before) (groups))))",
     R"((T nil (("KEEP" 1 T ""))))"},
    {"BeginAndEndAreOneOperation",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.UNDO" "_BE") (command "_.CIRCLE" "0,0" 1) (command "_.CIRCLE" "0,0" 2)
        (command "_.UNDO" "_E") (command "_.UNDO" 1) (types)))",
     R"(("LINE"))"},
    {"GroupIsTheOlderNameOfBegin",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.UNDO" "_G") (command "_.CIRCLE" "0,0" 1)
        (command "_.CIRCLE" "0,0" 2) (command "_.UNDO" "_E") (command "_.UNDO" 1) (list (types) (getvar "UNDOCTL"))))",
     R"((("LINE") 53))"},
    {"BackWithoutAMarkAsksFirst",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.UNDO" "_B" "_N") (setq a (types)) (command "_.UNDO" "_B" "_Y") (list a (types))))",
     R"((("LINE") nil))"},
    {"UndoGivesTheSettingsBack",
     R"((progn (command "-LAYER" "_M" "WALLS" "") (command "SETVAR" "TEXTSIZE" 7) (command "_.UNDO" 2) (list (getvar "CLAYER") (getvar "TEXTSIZE") (tblsearch "LAYER" "WALLS"))))",
     R"(("0" 2.5 nil))"},
    {"UndoAutoAndControlAreTaken",
     R"((progn (command "_.UNDO" "_A" "_ON") (command "_.UNDO" "_C" "_ALL") (getvar "CMDACTIVE")))", "0"},
    {"ControlNoneTurnsUAndUndoOff",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.UNDO" "_C" "_N") (command "_.CIRCLE" "0,0" 1) (command "_.U")
        (command "_.UNDO" 1) (list (types) (getvar "CMDACTIVE") (getvar "UNDOCTL"))))",
     R"((("LINE" "CIRCLE") 1 48))"},
    {"ControlNoneForgetsWhatCameBefore",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.UNDO" "_C" "_N") (command "_.UNDO" "_A") (command "_.CIRCLE" "0,0" 1)
        (command "_.UNDO" 5) (list (types) (getvar "UNDOCTL"))))",
     R"((("LINE") 53))"},
    {"ControlOneKeepsTheLastOperationOnly",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.UNDO" "_C" "_O") (setq a (getvar "UNDOCTL")) (command "_.CIRCLE" "0,0" 1)
        (command "_.CIRCLE" "0,0" 2) (command "_.UNDO" 5) (setq b (types)) (command "_.U") (list a b (types))))",
     R"((51 ("LINE" "CIRCLE") ("LINE" "CIRCLE")))"},
    {"ControlOneHasNoBeginNorMark",
     R"((progn (command "_.UNDO" "_C" "_O") (command "_.UNDO" "_BE") (setq a (getvar "CMDACTIVE")) (command) (command "_.UNDO" "_M")
        (list a (getvar "CMDACTIVE"))))",
     "(1 1)"},
    {"AutoMakesTheCommandsOfACallOneOperation",
     R"((progn (command "_.LINE" "0,0" "1,0" "" "_.CIRCLE" "0,0" 1) (command "_.U") (types)))", "nil"},
    {"AutoGroupsACommandThatGoesOnIntoTheNextCall",
     R"((progn (command "_.CIRCLE" "0,0" 1 "_.LINE" "0,0") (command "1,0" "") (command "_.U") (types)))", "nil"},
    {"AutoOffLeavesEachCommandItsOwn",
     R"((progn (command "_.UNDO" "_A" "_OFF") (command "_.LINE" "0,0" "1,0" "" "_.CIRCLE" "0,0" 1) (command "_.U") (list (types) (getvar "UNDOCTL"))))",
     R"((("LINE") 49))"},
    {"UndoctlSaysAGroupIsOpen",
     R"((progn (command "_.UNDO" "_BE") (setq a (getvar "UNDOCTL")) (command "_.UNDO" "_E") (list a (getvar "UNDOCTL"))))",
     "(61 53)"},
    {"CombineAndLayerAreUndoctlsBits",
     R"((progn (command "_.UNDO" "_C" "_C" "_N") (command "_.UNDO" "_C" "_L" "_N") (setq a (getvar "UNDOCTL"))
        (command "_.UNDO" "_C" "_C" "") (list a (getvar "UNDOCTL"))))",
     "(5 5)"},
    {"UndoRefusesANumberBelowOne", R"((progn (command "_.UNDO" 0) (getvar "CMDACTIVE")))", "1"},
    {"AnUndoneEntityIsGoneFromTheDrawing",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (setq e (entlast)) (command "_.U") (list (entget e) (entlast) (ssget "X") (entdel e))))",
     "(nil nil nil nil)"},
    {"AnErasedEntityComesBackAndEntdelStillToggles",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (setq e (entlast)) (command "_.ERASE" e "") (command "_.U")
        (list (field 0 e) (not (null (entdel e))) (entlast) (not (null (entdel e))) (field 0 e))))",
     R"(("LINE" T nil T "LINE"))"},
};

class Undo : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    lisp::evalText(kState);
  }
};
TEST_P(Undo, AnswersAsTheHostDoes) { check(); }
INSTANTIATE_TEST_SUITE_P(Table, Undo, ::testing::ValuesIn(kUndo), caseName);

// ---- Groups: GROUP, UNGROUP, PURGE ----

const CommandCase kGroups[] = {
    {"CreateNamedAndUnnamed",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.LINE" "0,0" "0,1" "") (command "-GROUP" "_C" "doors" "front" (all) "")
        (command "-GROUP" "" "*" "" (entlast) "") (groups)))",
     R"((("*" 1 T "") ("DOORS" 2 T "front")))"},
    {"CreateRefusesANameTaken",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-GROUP" "_C" "A" "" (all) "") (command "-GROUP" "_C" "a") (list (getvar "CMDACTIVE") (length (groups)))))",
     "(1 1)"},
    {"CreateRefusesAnInvalidName", R"((progn (command "-GROUP" "_C" "A<B") (getvar "CMDACTIVE")))", "1"},
    {"AddAndRemove",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-GROUP" "_C" "G" "" (entlast) "") (command "_.CIRCLE" "0,0" 1)
        (command "-GROUP" "_A" "G" (entlast) "") (setq a (groups)) (command "-GROUP" "_R" "G" (entnext) "") (list a (groups))))",
     R"(((("G" 2 T "")) (("G" 1 T ""))))"},
    {"AnUnknownGroupIsRefused", R"((progn (command "-GROUP" "_A" "NOPE") (getvar "CMDACTIVE")))", "1"},
    {"ExplodeLeavesTheEntities",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-GROUP" "_C" "G" "" (entlast) "") (command "-GROUP" "_E" "G") (list (groups) (types))))",
     R"((nil ("LINE")))"},
    {"RenameSelectableAndDescription",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-GROUP" "_C" "G" "" (entlast) "") (command "-GROUP" "_REN" "G" "H")
        (command "-GROUP" "_S" "H" "_Y") (command "-GROUP" "_D" "H" "the hall") (groups)))",
     R"((("H" 1 nil "the hall")))"},
    {"RenameRefusesANameTaken",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-GROUP" "_C" "G" "" (entlast) "") (command "-GROUP" "_C" "H" "" (entlast) "")
        (command "-GROUP" "_REN" "G" "H") (list (getvar "CMDACTIVE") (mapcar 'car (groups)))))",
     R"((1 ("G" "H")))"},
    {"UngroupBySelectionAndByName",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-GROUP" "_C" "G" "" (entlast) "") (command "-GROUP" "_C" "H" "" (entlast) "")
        (command "_.CIRCLE" "0,0" 1) (command "-GROUP" "_C" "K" "" (entlast) "")
        (command "UNGROUP" (entnext) "") (setq a (mapcar 'car (groups))) (command "UNGROUP" "_N" "K") (list a (groups))))",
     R"((("K") nil))"},
    {"PurgeRemovesGroupsOfErasedEntities",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-GROUP" "_C" "G" "" (entlast) "") (command "_.CIRCLE" "0,0" 1)
        (command "-GROUP" "_C" "H" "" (entlast) "") (command "_.ERASE" (entnext) "") (setq a (mapcar 'car (groups)))
        (command "-PURGE" "_G" "" "_N") (list a (mapcar 'car (groups)))))",
     R"((("G" "H") ("H")))"},
};
COMMAND_FAMILY(Groups, kGroups);

// ---- Blocks: ATTDEF, INSERT's attributes, BLOCK's redefinition, PURGE ----

const CommandCase kBlocks[] = {
    {"AttdefMakesADefinition",
     R"((progn (command "-ATTDEF" "_I" "" "room" "Room?" "101" "1,2" 2 45) (mapcar '(lambda (c) (field c (entlast))) '(0 2 3 1 10 40 50 70))))",
     R"(("ATTDEF" "ROOM" "Room?" "101" (1.0 2.0 0.0) 2.0 0.785398 1))"},
    {"AttdefConstantAsksItsValueOnly",
     R"((progn (command "-ATTDEF" "_C" "" "KIND" "door" "0,0" 1 0) (mapcar '(lambda (c) (field c (entlast))) '(3 1 70))))",
     R"(("" "door" 2))"},
    {"AttdefModesTurnOver", R"((progn (command "-ATTDEF" "_I" "_V" "_I" "" "T" "" "" "0,0" 1 0) (field 70 (entlast))))",
     "4"},
    {"AttdefRefusesATagWithABlank", R"((progn (command "-ATTDEF" "" "room no") (list (getvar "CMDACTIVE") (entlast))))",
     "(1 nil)"},
    {"AttdefJustifiesAsTextDoes",
     R"((progn (command "-ATTDEF" "" "T" "" "" "_J" "_MC" "5,5" 2 0) (setq a (mapcar '(lambda (c) (field c (entlast))) '(72 74 73 11)))
        (command "-ATTDEF" "" "T" "" "" "_BR" "3,3" 1 0) (list a (mapcar '(lambda (c) (field c (entlast))) '(72 74 11)))))",
     R"(((1 2 0 (5.0 5.0 0.0)) (2 1 (3.0 3.0 0.0))))"},
    {"AttdefAlignSizesItsTagToTheBaseline",
     R"((progn (command "-ATTDEF" "" "ROOM" "" "" "_J" "_A" "0,0" "0,8") (list (getvar "CMDACTIVE") (mapcar '(lambda (c) (field c (entlast))) '(72 11 40 41 50)))))",
     R"((0 (3 (0.0 8.0 0.0) 2.0 1.0 1.5708)))"},
    {"AttdefFitAsksTheHeightAndWidens",
     R"((progn (command "-ATTDEF" "" "ROOM" "" "" "_F" "0,0" "8,0" 1) (list (getvar "CMDACTIVE") (mapcar '(lambda (c) (field c (entlast))) '(72 11 40 41)))))",
     R"((0 (5 (8.0 0.0 0.0) 1.0 2.0)))"},
    {"AttdefRefusesABaselineOfNoLength",
     R"((progn (command "-ATTDEF" "" "ROOM" "" "" "_A" "1,1" "1,1") (list (getvar "CMDACTIVE") (entlast))))",
     "(1 nil)"},
    {"AJustifiedAttributeIsPlacedWithItsInsert",
     R"((progn (command "-ATTDEF" "" "NO" "" "7" "_J" "_MC" "1,1" 1 0) (command "-BLOCK" "K" "0,0" (entlast) "")
        (command "-INSERT" "K" "10,10" "" "" "" "") (mapcar '(lambda (c) (field c (entnext (entlast)))) '(0 72 74 11))))",
     R"(("ATTRIB" 1 2 (11.0 11.0 0.0)))"},
    {"InsertAsksEachValueButPresetOnes",
     R"((progn (tagged) (command "-INSERT" "DOOR" "10,10" 2 "" 90 "7") (list (getvar "CMDACTIVE") (field 66 (entlast)) (attribs (entlast)))))",
     R"((0 1 (("NO" "7" (10.0 10.0 0.0)) ("SIDE" "L" (14.0 10.0 0.0)))))"},
    {"InsertTakesTheDefaultOnEnter",
     R"((progn (tagged) (command "-INSERT" "DOOR" "0,0" "" "" "" "") (attribs (entlast))))",
     R"((("NO" "1" (0.0 0.0 0.0)) ("SIDE" "L" (0.0 -2.0 0.0))))"},
    {"AttributesTakeTheSizeAndTurnOfTheReference",
     R"((progn (tagged) (command "-INSERT" "DOOR" "0,0" 2 "" 90 "") (setq a (entnext (entlast))) (list (field 40 a) (field 50 a))))",
     "(2.0 1.5708)"},
    {"AttreqZeroTakesTheDefaults",
     R"((progn (tagged) (setvar "ATTREQ" 0) (command "-INSERT" "DOOR" "0,0" "" "" "") (list (getvar "CMDACTIVE") (mapcar 'cadr (attribs (entlast))))))",
     R"((0 ("1" "L")))"},
    {"AConstantAttributeMakesNoAttrib",
     R"((progn (command "-ATTDEF" "_C" "" "KIND" "door" "0,0" 1 0) (command "-BLOCK" "K" "0,0" (all) "")
        (command "-INSERT" "K" "0,0" "" "" "") (list (field 66 (entlast)) (types))))",
     R"((nil ("INSERT")))"},
    {"AVerifiedAttributeIsAskedAgain",
     R"((progn (command "-ATTDEF" "_V" "" "CODE" "Code" "x" "0,0" 1 0) (command "-BLOCK" "V" "0,0" (all) "")
        (command "-INSERT" "V" "0,0" "" "" "" "first" "second") (list (getvar "CMDACTIVE") (mapcar 'cadr (attribs (entlast))))))",
     R"((0 ("second")))"},
    {"ASelectionHoldsTheInsertNotItsAttributes",
     R"((progn (tagged) (command "-INSERT" "DOOR" "0,0" "" "" "" "") (list (sslength (all)) (types))))",
     R"((1 ("INSERT" "ATTRIB" "ATTRIB" "SEQEND")))"},
    {"MoveAndCopyTakeTheAttributes",
     R"((progn (tagged) (command "-INSERT" "DOOR" "0,0" "" "" "" "") (setq i (entlast))
        (command "_.MOVE" i "" "0,0" "5,0") (command "_.COPY" i "" "0,0" "0,5" "")
        (list (mapcar 'caddr (attribs i)) (mapcar 'caddr (attribs (entlast))))))",
     R"((((5.0 0.0 0.0) (5.0 -2.0 0.0)) ((5.0 5.0 0.0) (5.0 3.0 0.0))))"},
    {"EraseTakesTheAttributes",
     R"((progn (tagged) (command "-INSERT" "DOOR" "0,0" "" "" "" "") (command "_.ERASE" (entlast) "") (types)))",
     "nil"},
    {"ExplodeLeavesTheDefinitions",
     R"((progn (tagged) (command "-INSERT" "DOOR" "5,5" "" "" "" "") (command "_.EXPLODE" (entlast))
        (list (types) (field 10 (entnext)))))",
     R"((("ATTDEF" "ATTDEF" "LINE") (5.0 5.0 0.0)))"},
    {"BlockRedefinesAfterYes",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-BLOCK" "B" "0,0" (all) "") (command "-INSERT" "B" "5,5" "" "" "")
        (command "_.CIRCLE" "0,0" 1) (command "-BLOCK" "B" "_Y" "1,1" (entlast) "")
        (list (getvar "CMDACTIVE") (types) (field 0 (cdr (assoc -2 (tblsearch "BLOCK" "B")))) (cdr (assoc 10 (tblsearch "BLOCK" "B"))))))",
     R"((0 ("INSERT") "CIRCLE" (1.0 1.0 0.0)))"},
    {"BlockAsksTheNameAgainAfterNo",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-BLOCK" "B" "0,0" (all) "") (command "_.CIRCLE" "0,0" 1)
        (command "-BLOCK" "B" "" "C" "0,0" (entlast) "") (list (field 0 (cdr (assoc -2 (tblsearch "BLOCK" "B")))) (field 0 (cdr (assoc -2 (tblsearch "BLOCK" "C")))))))",
     R"(("LINE" "CIRCLE"))"},
    {"PurgeTakesWhatNothingUses",
     R"((progn (command "-LAYER" "_M" "A" "_M" "B" "_M" "C" "_S" "0" "")
        (entmake '((0 . "STYLE") (100 . "AcDbSymbolTableRecord") (100 . "AcDbTextStyleTableRecord") (2 . "Mono") (3 . "m.shx")))
        (entmake '((0 . "STYLE") (100 . "AcDbSymbolTableRecord") (100 . "AcDbTextStyleTableRecord") (2 . "Used") (3 . "m.shx")))
        (command "_.TEXT" "_S" "Used" "0,0" 1 0 "x") (command "_.LINE" "0,0" "1,0" "") (command "_.CHPROP" (entlast) "" "_LA" "B" "")
        (command "-BLOCK" "GONE" "0,0" (entlast) "") (command "-LAYER" "_S" "C" "")
        (command "_.LINE" "0,0" "1,1" "") (command "-BLOCK" "KEPT" "0,0" (entlast) "") (command "-INSERT" "KEPT" "0,0" "" "" "")
        (command "-PURGE" "_A" "" "_N")
        (list (layers) (tblsearch "STYLE" "Mono") (cdr (assoc 2 (tblsearch "STYLE" "Used"))) (tblsearch "BLOCK" "GONE") (cdr (assoc 2 (tblsearch "BLOCK" "KEPT"))))))",
     R"((("0" "B" "C" nil) nil "Used" nil "KEPT"))"},
    {"PurgeOfOneKindByName",
     R"((progn (command "-LAYER" "_M" "A1" "_M" "A2" "_M" "B1" "_S" "0" "") (command "-PURGE" "_LA" "A*" "_N") (layers)))",
     R"(("0" "B1" nil nil))"},
    {"PurgeVerifiesEachName",
     R"((progn (command "-LAYER" "_M" "D" "_M" "E" "_S" "0" "") (command "-PURGE" "_LA" "" "" "_Y" "") (layers)))",
     R"(("0" "E" nil nil))"},
    {"PurgeTakesApplicationsNothingUses",
     R"((progn (regapp "MINE") (regapp "OTHER") (command "-PURGE" "_R" "M*" "_N") (setq a (records "APPID"))
        (command "-PURGE" "_R" "" "_N") (list a (records "APPID") (records "DIMSTYLE"))))",
     R"((("ACAD" "OTHER") ("ACAD") ("Standard")))"},
    {"ASeqendNamesItsInsert",
     R"((progn (tagged) (command "-INSERT" "DOOR" "0,0" "" "" "" "") (setq i (entlast) s (entnext (entnext (entnext i))))
        (list (field 0 s) (eq (field -2 s) i) (car (last (entget s))) (eq (entmod (entget s)) nil) (field -2 i))))",
     R"(("SEQEND" T -2 nil nil))"},
    {"UndoBringsAPurgedBlockBack",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-BLOCK" "B" "0,0" (all) "") (command "-PURGE" "_B" "" "_N")
        (setq a (tblsearch "BLOCK" "B")) (command "_.UNDO" 1) (list a (field 0 (cdr (assoc -2 (tblsearch "BLOCK" "B")))))))",
     R"((nil "LINE"))"},
};
COMMAND_FAMILY(Blocks, kBlocks);

// A drawing read from a file: its dimension styles that a dimension, a
// leader (through an override for one kind of dimension) or the header
// (current) names stay, and so do the applications extended data names,
// on an entity or in a block, and the block a style override's handle
// names; the rest goes, an unused style with its override.
TEST_F(Commands, PurgeKeepsTheStylesAndApplicationsAFileUses) {
  std::string path = std::string(ZQ_LISP_FIXTURES) + "/purge_records.dxf", error;
  ASSERT_TRUE(zqsim::openDrawing(path, error)) << error;
  lisp::readDrawingVariables(path);
  EXPECT_EQ(
      run(R"((progn (command "-PURGE" "_A" "" "_N") (list (getvar "DIMSTYLE") (records "DIMSTYLE") (records "APPID") (records "BLOCK"))))"),
      R"(("CUR" ("Standard" "USED" "CUR" "BASE" "BASE$4") ("ACAD" "USEDAPP" "BLOCKAPP") ("B" "ARROW")))");
  lisp::clearDrawingVariables();
}

// A drawing whose header makes current a layer no entity is on, named in
// its code page (932), a linetype, a text style named with a \U+ escape and
// colour 1; its current dimension style names no style of the drawing.
// What the header makes current is what the variables say, what is drawn
// takes, and what PURGE keeps.
const char* const kCurrentRecordsDrawing = ZQ_LISP_FIXTURES "/current_records.dxf";

const CommandCase kOpenedHeader[] = {
    {"TheVariablesAreTheHeaders", R"((mapcar 'getvar '("CLAYER" "CELTYPE" "TEXTSTYLE" "DIMSTYLE" "CECOLOR")))",
     "(\"\u58C1\" \"DASHED\" \"Caf\u00E9\" \"Standard\" \"1\")"},
    {"EntmakeAndLineDrawOnTheCurrentLayer",
     R"((progn (entmake '((0 . "POINT") (10 0 0))) (setq a (field 8 (entlast))) (command "_.LINE" "0,0" "1,1" "")
        (list a (field 8 (entlast)))))",
     "(\"\u58C1\" \"\u58C1\")"},
    {"PurgeKeepsTheCurrentLayerLinetypeAndStyle",
     R"((progn (command "-PURGE" "_A" "" "_N") (list (records "LAYER") (records "LTYPE") (records "STYLE"))))",
     "((\"0\" \"\u58C1\" \"OTHER\") (\"ByBlock\" \"ByLayer\" \"Continuous\" \"DASHED\") (\"Standard\" \"Caf\u00E9\"))"},
    {"AnotherLayerMadeCurrentLetsItGo",
     R"((progn (setvar "CLAYER" "OTHER") (command "-PURGE" "_LA" "" "_N") (records "LAYER")))", R"(("0" "OTHER"))"},
};

class OpenedHeader : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    std::string error;
    ASSERT_TRUE(zqsim::openDrawing(kCurrentRecordsDrawing, error)) << error;
    lisp::readDrawingVariables(kCurrentRecordsDrawing);
  }
  void TearDown() override { lisp::clearDrawingVariables(); }
};
TEST_P(OpenedHeader, AnswersAsTheHostDoes) { check(); }
INSTANTIATE_TEST_SUITE_P(Table, OpenedHeader, ::testing::ValuesIn(kOpenedHeader), caseName);

// The same header read from the binary file the drawing saves as.
TEST_F(Commands, ABinaryHeaderMakesTheSameCurrent) {
  std::string path = ::testing::TempDir() + "commands_current_records.dxf", error;
  ASSERT_TRUE(zqsim::openDrawing(kCurrentRecordsDrawing, error)) << error;
  ASSERT_TRUE(zqsim::saveDrawing(path, error, zqsim::FileFormat::Binary)) << error;
  ASSERT_TRUE(zqsim::openDrawing(path, error)) << error;
  lisp::readDrawingVariables(path);
  EXPECT_EQ(run(R"((mapcar 'getvar '("CLAYER" "TEXTSTYLE")))"), "(\"\u58C1\" \"Caf\u00E9\")");
  lisp::clearDrawingVariables();
}

// Saving writes the header as it came while the current settings are as it
// said (one set to what it was is no change), and names what a script made
// current in their place, the colour by its number.
TEST_F(Commands, TheSavedHeaderNamesWhatAScriptMadeCurrent) {
  std::string same = ::testing::TempDir() + "commands_header_same.dxf", error;
  std::string changed = ::testing::TempDir() + "commands_header_changed.dxf";
  ASSERT_TRUE(zqsim::openDrawing(kCurrentRecordsDrawing, error)) << error;
  lisp::readDrawingVariables(kCurrentRecordsDrawing);
  lisp::noteCurrentSettings();
  run(R"((setvar "TEXTSTYLE" (getvar "TEXTSTYLE")))");
  lisp::keepCurrentSettings();
  ASSERT_TRUE(zqsim::saveDrawing(same, error)) << error;
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes(same), bytes(kCurrentRecordsDrawing));
  run(R"((progn (setvar "CLAYER" "OTHER") (setvar "CECOLOR" "BYBLOCK")))");
  lisp::keepCurrentSettings();
  ASSERT_TRUE(zqsim::saveDrawing(changed, error)) << error;
  ASSERT_TRUE(zqsim::openDrawing(changed, error)) << error;
  lisp::readDrawingVariables(changed);
  EXPECT_EQ(run(R"((mapcar 'getvar '("CLAYER" "CECOLOR" "TEXTSTYLE")))"), "(\"OTHER\" \"BYBLOCK\" \"Caf\u00E9\")");
  lisp::clearDrawingVariables();
}

// A drawing built by scripts names the layer made current in its header.
TEST_F(Commands, ANewDrawingsHeaderNamesItsCurrentLayer) {
  std::string path = ::testing::TempDir() + "commands_header_new.dxf", error;
  lisp::noteCurrentSettings();
  run(R"((command "-LAYER" "_M" "WALLS" ""))");
  lisp::keepCurrentSettings();
  ASSERT_TRUE(zqsim::saveDrawing(path, error)) << error;
  ASSERT_TRUE(zqsim::openDrawing(path, error)) << error;
  lisp::readDrawingVariables(path);
  EXPECT_EQ(run(R"((getvar "CLAYER"))"), R"("WALLS")");
  lisp::clearDrawingVariables();
}

// A file's block holds a polyline: its SEQEND names it, as the one of an
// insert in the drawing names the insert.
TEST_F(Commands, ASeqendInABlockNamesItsPolyline) {
  std::string path = std::string(ZQ_LISP_FIXTURES) + "/purge_records.dxf", error;
  ASSERT_TRUE(zqsim::openDrawing(path, error)) << error;
  EXPECT_EQ(run(R"((list (field 0 (handent "3D")) (field 5 (field -2 (handent "3D")))))"), R"(("SEQEND" "3A"))");
}

// What commands made is in the saved drawing, and opens again.
TEST_F(Commands, WhatCommandsMakeIsSaved) {
  run(R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.CIRCLE" "0,0" 1) (command "-GROUP" "_C" "PAIR" "both" (all) "")
                (command "-LAYER" "_M" "WALLS" "") (command "_.TEXT" "0,0" 1 0 "note")))");
  std::string path = ::testing::TempDir() + "commands_saved.dxf", error;
  ASSERT_TRUE(zqsim::saveDrawing(path, error)) << error;
  ASSERT_TRUE(zqsim::openDrawing(path, error)) << error;
  std::remove(path.c_str());
  EXPECT_EQ(run("(list (types) (groups) (cdr (assoc 8 (entget (entlast)))))"),
            R"((("LINE" "CIRCLE" "TEXT") (("PAIR" 2 T "both")) "WALLS"))");
}

// An insert's attributes are saved after it, and open again as its own.
TEST_F(Commands, AttributesAreSavedWithTheirInsert) {
  run(R"((progn (tagged) (command "-INSERT" "DOOR" "3,4" "" "" "" "12")))");
  std::string path = ::testing::TempDir() + "commands_attributes.dxf", error;
  ASSERT_TRUE(zqsim::saveDrawing(path, error)) << error;
  ASSERT_TRUE(zqsim::openDrawing(path, error)) << error;
  std::remove(path.c_str());
  EXPECT_EQ(run("(list (types) (attribs (entlast)) (sslength (all)))"),
            R"((("INSERT" "ATTRIB" "ATTRIB" "SEQEND") (("NO" "12" (3.0 4.0 0.0)) ("SIDE" "L" (3.0 2.0 0.0))) 1))");
}

}  // namespace

namespace {

// A group read from a file keeps what GROUP changed of it when saved.
TEST_F(Commands, AFileGroupsDescriptionAndFlagAreSaved) {
  run(R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-GROUP" "_C" "PAIR" "both" (all) "")))");
  std::string path = ::testing::TempDir() + "commands_flags.dxf", error;
  ASSERT_TRUE(zqsim::saveDrawing(path, error)) << error;
  ASSERT_TRUE(zqsim::openDrawing(path, error)) << error;
  run(R"((progn (command "-GROUP" "_D" "PAIR" "the pair") (command "-GROUP" "_S" "PAIR" "_Y")))");
  ASSERT_TRUE(zqsim::saveDrawing(path, error)) << error;
  ASSERT_TRUE(zqsim::openDrawing(path, error)) << error;
  std::remove(path.c_str());
  EXPECT_EQ(run("(groups)"), R"((("PAIR" 1 nil "the pair")))");
}

}  // namespace
