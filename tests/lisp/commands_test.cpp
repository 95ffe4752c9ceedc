// The host's commands through command, vl-cmdf and command-s, one table
// of cases for each family: the command line itself, the commands that
// draw, those that edit, the settings (layers, variables, snaps, display),
// UNDO, blocks and their attributes, and groups. Each row runs on a new
// drawing with CMDECHO 0 and answers what its last expression prints as
// (prin1), or "; error: ...".
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "builtins.h"
#include "every_builtin.h"
#include "commands/command_line.h"
#include "dxf/dxf.h"
#include "eval.h"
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
// line's two points. (all): every entity as a selection set. (tagged):
// block DOOR of two attribute definitions (NO, asked with default 1, and
// SIDE, preset to L) and a line. (attribs e): the tag, value and point of
// each ATTRIB after the insert e. (layers): the first four layers.
const char* const kHelpers = R"(
(defun types (/ e r) (setq e (entnext)) (while e (setq r (cons (cdr (assoc 0 (entget e))) r) e (entnext e))) (reverse r))
(defun ends (e) (list (cdr (assoc 10 (entget e))) (cdr (assoc 11 (entget e)))))
(defun field (code e) (cdr (assoc code (entget e))))
(defun all () (ssget "X"))
(defun tagged ()
  (command "-ATTDEF" "" "NO" "Number" "1" "0,0" 1 0) (command "-ATTDEF" "_P" "" "SIDE" "" "L" "0,-2" 1 0)
  (command "_.LINE" "0,0" "2,0" "") (command "-BLOCK" "DOOR" "0,0" (all) ""))
(defun attribs (e / r)
  (setq e (entnext e))
  (while (and e (= (field 0 e) "ATTRIB")) (setq r (cons (list (field 2 e) (field 1 e) (field 10 e)) r) e (entnext e)))
  (reverse r))
(defun layers () (mapcar '(lambda (e) (cdr (assoc 2 e))) (list (tblnext "LAYER" T) (tblnext "LAYER") (tblnext "LAYER") (tblnext "LAYER"))))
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
};
COMMAND_FAMILY(CommandLine, kCommandLine);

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
};
COMMAND_FAMILY(Editing, kEditing);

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
    {"BackWithoutAMarkAsksFirst",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "_.UNDO" "_B" "_N") (setq a (types)) (command "_.UNDO" "_B" "_Y") (list a (types))))",
     R"((("LINE") nil))"},
    {"UndoGivesTheSettingsBack",
     R"((progn (command "-LAYER" "_M" "WALLS" "") (command "SETVAR" "TEXTSIZE" 7) (command "_.UNDO" 2) (list (getvar "CLAYER") (getvar "TEXTSIZE") (tblsearch "LAYER" "WALLS"))))",
     R"(("0" 2.5 nil))"},
    {"UndoAutoAndControlAreTaken",
     R"((progn (command "_.UNDO" "_A" "_ON") (command "_.UNDO" "_C" "_ALL") (getvar "CMDACTIVE")))", "0"},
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
    {"UndoBringsAPurgedBlockBack",
     R"((progn (command "_.LINE" "0,0" "1,0" "") (command "-BLOCK" "B" "0,0" (all) "") (command "-PURGE" "_B" "" "_N")
        (setq a (tblsearch "BLOCK" "B")) (command "_.UNDO" 1) (list a (field 0 (cdr (assoc -2 (tblsearch "BLOCK" "B")))))))",
     R"((nil "LINE"))"},
};
COMMAND_FAMILY(Blocks, kBlocks);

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
