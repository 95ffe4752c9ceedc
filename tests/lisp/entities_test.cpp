// The entity functions through the console over the host, one table of
// cases: what entmake makes and how entget shows it, what it refuses
// (answering nil with nothing changed), entmod, block definitions, and
// the symbol tables that tblsearch and tblnext walk.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "builtins.h"
#include "every_builtin.h"
#include "interpreter.h"
#include "lisp_cases.h"
#include "printer.h"
#include "sim/sim.h"
#include "value.h"

namespace {

// (data e): entget without what differs from run to run (name, owner,
// handle). (made list): what entget shows of the entity entmake made.
// (refused list): entmake's answer, whether the last entity and the layers
// are as before. (unmodified e list): entmod's answer and whether e is as
// before. (names table): the names tblnext walks, from the first.
// (plaingroup desc ents): a GROUP as entmakex makes one, in no dictionary;
// (gdict): the group dictionary; (members g): its 340s; (reactors e): the
// objects e's reactor block names.
const char* const kHelpers = R"(
(defun data (e / r)
  (foreach g (entget e) (if (not (member (car g) '(-1 330 5 -2))) (setq r (cons g r))))
  (reverse r))
(defun made (lst) (if (entmake lst) (data (entlast))))
(defun names (table / r e)
  (setq e (tblnext table T))
  (while e (setq r (cons (cdr (assoc 2 e)) r) e (tblnext table)))
  (reverse r))
(defun refused (lst / before layers)
  (entmake '((0 . "POINT") (10 0 0)))
  (setq before (entlast) layers (names "LAYER"))
  (list (entmake lst) (equal (entlast) before) (equal (names "LAYER") layers)))
(defun unmodified (e lst / before)
  (setq before (data e))
  (list (entmod lst) (equal (data e) before)))
(defun gdict () (cdr (assoc -1 (dictsearch (namedobjdict) "ACAD_GROUP"))))
(defun plaingroup (desc ents)
  (entmakex (append (list '(0 . "GROUP") '(100 . "AcDbGroup") (cons 300 desc) '(70 . 0) '(71 . 1))
                    (mapcar '(lambda (e) (cons 340 e)) ents))))
(defun members (g) (mapcar 'cdr (vl-remove-if-not '(lambda (x) (= (car x) 340)) (entget g))))
(defun reactors (e / r on)
  (foreach g (entget e)
    (cond ((equal g '(102 . "{ACAD_REACTORS")) (setq on T))
          ((equal g '(102 . "}")) (setq on nil))
          ((and on (= (car g) 330)) (setq r (cons (cdr g) r)))))
  (reverse r))
(defun line () (entmakex '((0 . "LINE") (8 . "WALLS") (10 0 0) (11 10 0))))
(defun polyline ()
  (entmakex '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline") (10 0 0) (10 4 0) (10 4 4))))
(defun door ()
  (entmake '((0 . "BLOCK") (2 . "DOOR") (10 0 0 0)))
  (entmake '((0 . "LINE") (10 0 0) (11 0 2)))
  (entmake '((0 . "ENDBLK"))))
)";

using EntityCase = DrawingCase;

const EntityCase
    kCases
        [] =
            {
                // entmake completes the data as entget shows it.
                {"LineGetsItsMarkersDefaultsAndZ", R"((made '((0 . "LINE") (10 1 2) (11 3 4 5))))",
                 R"(((0 . "LINE") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbLine") (10 1.0 2.0 0.0) (11 3.0 4.0 5.0) (210 0.0 0.0 1.0)))"},
                {"TypeInAnyCaseAfterTheNameAndAHandleIgnored",
                 R"((made (list (cons -1 (line)) '(0 . "circle") '(5 . "FFFF") '(10 1 1 0) '(40 . 2))))",
                 R"(((0 . "CIRCLE") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbCircle") (10 1.0 1.0 0.0) (40 . 2.0) (210 0.0 0.0 1.0)))"},
                {"RealsAndIntegersTakeTheirCodesKind",
                 R"((assoc 62 (made '((0 . "CIRCLE") (62 . 1.9) (10 0 0) (40 . 3)))))", "(62 . 1)"},
                {"GroupsTheTypeLacksAreLeftOut", R"((made '((0 . "POINT") (10 1 1) (40 . 2.0) (1 . "note") (11 1 1))))",
                 R"(((0 . "POINT") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbPoint") (10 1.0 1.0 0.0) (210 0.0 0.0 1.0) (50 . 0.0)))"},
                {"ANewLayerJoinsTheTable", R"((progn (line) (names "LAYER")))", R"(("0" "WALLS"))"},
                {"ALayerNameTakesItsRecordsSpelling",
                 R"((progn (line) (assoc 8 (made '((0 . "POINT") (8 . "walls") (10 0 0))))))", R"((8 . "WALLS"))"},
                {"TextDefaults", R"((made '((0 . "TEXT") (10 1 1) (40 . 2.5) (1 . "Room") (7 . "standard"))))",
                 R"(((0 . "TEXT") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbText") (10 1.0 1.0 0.0) (40 . 2.5) (1 . "Room") (50 . 0.0) (41 . 1.0) (51 . 0.0) (7 . "Standard") (71 . 0) (72 . 0) (11 0.0 0.0 0.0) (210 0.0 0.0 1.0) (100 . "AcDbText") (73 . 0)))"},
                {"MTextAsTheReferenceMakesIt",
                 R"((made '((0 . "MTEXT") (100 . "AcDbEntity") (8 . "ALAYER") (100 . "AcDbMText") (10 4.0 4.0 0.0) (1 . "Some\\Ptext"))))",
                 R"(((0 . "MTEXT") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "ALAYER") (100 . "AcDbMText") (10 4.0 4.0 0.0) (40 . 2.5) (41 . 0.0) (46 . 0.0) (71 . 1) (72 . 5) (1 . "Some\\Ptext") (7 . "Standard") (210 0.0 0.0 1.0) (11 1.0 0.0 0.0) (42 . 7.5) (43 . 6.66667) (73 . 1) (44 . 1.0)))"},
                // 42 and 43 are the text's extents, worked out, not taken: a paragraph wraps at 41.
                {"MTextExtentsWrapAtTheReferenceWidth",
                 R"((mapcar '(lambda (c) (assoc c (made '((0 . "MTEXT") (100 . "AcDbEntity") (100 . "AcDbMText") (10 0 0) (40 . 1.0) (41 . 3.0) (42 . 99.0) (44 . 1.5) (1 . "eight ch"))))) '(42 43)))",
                 "((42 . 3.0) (43 . 3.5))"},
                {"RayAndXline",
                 R"((list (made '((0 . "RAY") (100 . "AcDbEntity") (100 . "AcDbRay") (10 1 2) (11 1 0))) (made '((0 . "XLINE") (100 . "AcDbEntity") (100 . "AcDbXline") (10 0 0 0) (11 0 1 0)))))",
                 R"((((0 . "RAY") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbRay") (10 1.0 2.0 0.0) (11 1.0 0.0 0.0)) ((0 . "XLINE") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbXline") (10 0.0 0.0 0.0) (11 0.0 1.0 0.0))))"},
                {"ARayNeedsADirectionAndItsMarkers",
                 R"((list (refused '((0 . "RAY") (100 . "AcDbEntity") (100 . "AcDbRay") (10 0 0) (11 0 0))) (refused '((0 . "XLINE") (10 0 0) (11 1 0)))))",
                 "((nil T T) (nil T T))"},
                // What entmake is given comes back exactly: every bit of a real (an
                // angle too), every character of a text, line ends and carets included.
                {"ValuesComeBackExactly",
                 R"((progn (setq e (entmakex (list '(0 . "TEXT") '(10 0.1 -2.5e-310 0.30000000000000004) '(40 . 1e300)
                                      (cons 1 "a\nb^ ^J\r") '(50 . 0.7)))
                     d (entget e))
               (list (equal (cdr (assoc 10 d)) '(0.1 -2.5e-310 0.30000000000000004) 0.0) (= (cdr (assoc 40 d)) 1e300)
                     (= (cdr (assoc 1 d)) "a\nb^ ^J\r") (= (cdr (assoc 50 d)) 0.7)
                     (= (cdr (assoc 1 (entget (cdr (assoc -1 (entmod (subst '(1 . "^\n") (assoc 1 d) d))))))) "^\n"))))",
                 "(T T T T T)"},
                {"Arc", R"((made '((0 . "ARC") (10 0 0) (40 . 1) (50 . 0) (51 . 1.5))))",
                 R"(((0 . "ARC") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbCircle") (10 0.0 0.0 0.0) (40 . 1.0) (210 0.0 0.0 1.0) (100 . "AcDbArc") (50 . 0.0) (51 . 1.5)))"},
                {"Ellipse",
                 R"((made '((0 . "ELLIPSE") (100 . "AcDbEntity") (100 . "AcDbEllipse") (10 0 0 0) (11 2 0 0) (40 . 0.5) (42 . 3.0))))",
                 R"(((0 . "ELLIPSE") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbEllipse") (10 0.0 0.0 0.0) (11 2.0 0.0 0.0) (210 0.0 0.0 1.0) (40 . 0.5) (41 . 0.0) (42 . 3.0)))"},
                {"LwpolylineVerticesAreTwoDimensionalAndCounted",
                 R"((made '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline") (70 . 1) (10 0 0 5) (42 . 1) (10 4 0))))",
                 R"(((0 . "LWPOLYLINE") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbPolyline") (90 . 2) (70 . 1) (43 . 0.0) (38 . 0.0) (39 . 0.0) (10 0.0 0.0) (40 . 0.0) (41 . 0.0) (42 . 1.0) (10 4.0 0.0) (40 . 0.0) (41 . 0.0) (42 . 0.0) (210 0.0 0.0 1.0)))"},
                {"ALayerLeftOutIsTheCurrentOne",
                 R"((progn (made '((0 . "LINE") (8 . "WALLS") (10 0 0) (11 1 0))) (setvar "CLAYER" "WALLS") (setq layer (cdr (assoc 8 (made '((0 . "POINT") (10 0 0)))))) (setvar "CLAYER" "0") layer))",
                 R"("WALLS")"},
                {"PaperSpaceIsOnItsLayout", R"((cdr (assoc 410 (made '((0 . "POINT") (67 . 1) (10 0 0))))))",
                 R"("Layout1")"},
                {"EntmakexAnswersTheNewName", R"((equal (entmakex '((0 . "POINT") (10 0 0))) (entlast)))", "T"},
                {"AnEntitysOwnListMakesACopy",
                 R"((progn (setq e (line)) (entmake (entget e)) (list (equal (data (entlast)) (data e)) (equal (entlast) e))))",
                 "(T nil)"},

                // Refused: nil, and the drawing as it was.
                {"LineWithoutPoints", R"((refused '((0 . "LINE") (8 . "NEWLAYER"))))", "(nil T T)"},
                {"LineWithoutItsEnd", R"((refused '((0 . "LINE") (8 . "NEWLAYER") (10 0 0))))", "(nil T T)"},
                {"TextWhereARealBelongs", R"((refused '((0 . "CIRCLE") (10 0 0) (40 . "big"))))", "(nil T T)"},
                {"ANumberWhereTextBelongs", R"((refused '((0 . "POINT") (8 . 5) (10 0 0))))", "(nil T T)"},
                {"ANumberWherAPointBelongs", R"((refused '((0 . "POINT") (10 . 5.0))))", "(nil T T)"},
                {"APointOfFourNumbers", R"((refused '((0 . "POINT") (10 1 2 3 4))))", "(nil T T)"},
                {"ASymbolForAValue", R"((refused '((0 . "POINT") (8 . WALLS) (10 0 0))))", "(nil T T)"},
                {"NilForAValue", R"((refused '((0 . "POINT") (62) (10 0 0))))", "(nil T T)"},
                {"TextWhereARealBelongsInAGroupTheTypeLacks", R"((refused '((0 . "POINT") (10 0 0) (40 . "big"))))",
                 "(nil T T)"},
                {"TheTypeThird", R"((refused '((8 . "0") (62 . 1) (0 . "POINT") (10 0 0))))", "(nil T T)"},
                {"TheTypeSecondAfterALayer", R"((refused '((8 . "NEWLAYER") (0 . "POINT") (10 0 0))))", "(nil T T)"},
                {"ASecondType", R"((refused '((0 . "POINT") (10 0 0) (0 . "LINE"))))", "(nil T T)"},
                {"NoType", R"((refused '((8 . "NEWLAYER") (10 0 0))))", "(nil T T)"},
                {"AnUnknownType", R"((refused '((0 . "BLOB") (10 0 0))))", "(nil T T)"},
                {"AViewport", R"((refused '((0 . "VIEWPORT") (10 0 0) (40 . 1) (41 . 1))))", "(nil T T)"},
                {"ExtendedData", R"((refused '((0 . "POINT") (10 0 0) (-3 ("ACAD" (1000 . "x"))))))", "(nil T T)"},
                {"ARadiusOfZero", R"((refused '((0 . "CIRCLE") (10 0 0) (40 . 0))))", "(nil T T)"},
                {"AColourAboveByLayer", R"((refused '((0 . "POINT") (62 . 257) (10 0 0))))", "(nil T T)"},
                {"ANegativeColour", R"((refused '((0 . "POINT") (62 . -1) (10 0 0))))", "(nil T T)"},
                {"ALineweightThereIsNot", R"((refused '((0 . "POINT") (370 . 7) (10 0 0))))", "(nil T T)"},
                {"ALinetypeTheDrawingLacks", R"((refused '((0 . "POINT") (6 . "DASHED") (10 0 0))))", "(nil T T)"},
                {"ATextStyleTheDrawingLacks", R"((refused '((0 . "TEXT") (10 0 0) (40 . 1) (1 . "x") (7 . "ROMANS"))))",
                 "(nil T T)"},
                {"ALayerNameWithAWildCard", R"((refused '((0 . "POINT") (8 . "A*B") (10 0 0))))", "(nil T T)"},
                {"AnEmptyLayerName", R"((refused '((0 . "POINT") (8 . "") (10 0 0))))", "(nil T T)"},
                {"ASpaceThatIsNeither", R"((refused '((0 . "POINT") (67 . 2) (10 0 0))))", "(nil T T)"},
                {"AnEllipseRatioAboveOne",
                 R"((refused '((0 . "ELLIPSE") (100 . "AcDbEntity") (100 . "AcDbEllipse") (10 0 0) (11 2 0) (40 . 1.5))))",
                 "(nil T T)"},
                {"AnEllipseWithoutAnAxis",
                 R"((refused '((0 . "ELLIPSE") (100 . "AcDbEntity") (100 . "AcDbEllipse") (10 0 0) (11 0 0) (40 . 0.5))))",
                 "(nil T T)"},
                {"ALwpolylineWithoutMarkers", R"((refused '((0 . "LWPOLYLINE") (90 . 2) (10 0 0) (10 1 0))))",
                 "(nil T T)"},
                {"ALwpolylineCountingOtherwise",
                 R"((refused '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline") (90 . 3) (10 0 0) (10 1 0))))",
                 "(nil T T)"},
                {"ALwpolylineWithoutVertices",
                 R"((refused '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline"))))", "(nil T T)"},
                {"AnMTextWithoutMarkers", R"((refused '((0 . "MTEXT") (10 0 0) (1 . "x"))))", "(nil T T)"},
                {"AnInsertOfABlockTheDrawingLacks", R"((refused '((0 . "INSERT") (2 . "DOOR") (10 0 0))))",
                 "(nil T T)"},
                {"AnInsertOfModelSpace", R"((refused '((0 . "INSERT") (2 . "*Model_Space") (10 0 0))))", "(nil T T)"},
                {"AnInsertScaledToNothing",
                 R"((progn (door) (refused '((0 . "INSERT") (2 . "DOOR") (10 0 0) (41 . 0)))))", "(nil T T)"},
                {"ANonPairIsAnError", R"((entmake '((0 . "POINT") 5)))", "; error: bad DXF group: 5"},
                {"ANonListIsAnError", R"((entmake "POINT"))", R"(; error: bad argument type: listp "POINT")"},

                // Block definitions: nothing of one is in the drawing until its ENDBLK.
                {"EndblkAnswersTheBlocksName", R"((door))", R"("DOOR")"},
                {"ABlocksEntitiesAreNotTheDrawings",
                 R"((progn (entmake '((0 . "BLOCK") (2 . "DOOR") (10 0 0 0))) (entmake '((0 . "LINE") (10 0 0) (11 0 2))) (entlast)))",
                 "nil"},
                {"AnInsertOfTheBlock", R"((progn (door) (made '((0 . "INSERT") (2 . "door") (10 5 5) (50 . 0.5)))))",
                 R"(((0 . "INSERT") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbBlockReference") (2 . "DOOR") (10 5.0 5.0 0.0) (41 . 1.0) (42 . 1.0) (43 . 1.0) (50 . 0.5) (70 . 0) (71 . 0) (44 . 0.0) (45 . 0.0) (210 0.0 0.0 1.0)))"},
                {"TheBlockInItsTableWithItsFirstEntity", R"((progn (door) (setq b (tblsearch "BLOCK" "door")) (list (reverse (cdr (reverse b))) (data (cdr (assoc -2 b))))))", R"((((0 . "BLOCK") (2 . "DOOR") (70 . 0) (10 0.0 0.0 0.0)) ((0 . "LINE") (100 . "AcDbEntity") (8 . "0") (100 . "AcDbLine") (10 0.0 0.0 0.0) (11 0.0 2.0 0.0) (210 0.0 0.0 1.0))))"},
                {"ABlockEntityCannotBeDeleted",
                 R"((progn (door) (entdel (cdr (assoc -2 (tblsearch "BLOCK" "DOOR"))))))", "nil"},
                {"EntmakeWithNothingGivesTheDefinitionUp",
                 R"((list (entmake '((0 . "BLOCK") (2 . "WIN") (10 0 0))) (entmake) (entmake '((0 . "ENDBLK"))) (tblsearch "BLOCK" "WIN")))",
                 R"((((0 . "BLOCK") (2 . "WIN") (10 0 0)) nil nil nil))"},
                {"ARefusedEntityGivesTheDefinitionUp",
                 R"((list (entmake '((0 . "BLOCK") (2 . "WIN") (10 0 0))) (entmake '((0 . "LINE"))) (entmake '((0 . "ENDBLK"))) (tblsearch "BLOCK" "WIN")))",
                 R"((((0 . "BLOCK") (2 . "WIN") (10 0 0)) nil nil nil))"},
                {"ABlockNameTheTableHolds", R"((progn (door) (entmake '((0 . "BLOCK") (2 . "door") (10 0 0)))))",
                 "nil"},
                {"AnEndblkWithoutABlock", R"((entmake '((0 . "ENDBLK"))))", "nil"},

                // Attributes: an ATTDEF in a block; an insert with 66 1, its ATTRIBs
                // and SEQEND, none in the drawing before the SEQEND.
                {"AttdefDefaults", R"((made '((0 . "ATTDEF") (10 1 1) (40 . 2) (2 . "ROOM"))))",
                 R"(((0 . "ATTDEF") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbText") (10 1.0 1.0 0.0) (40 . 2.0) (1 . "") (50 . 0.0) (41 . 1.0) (51 . 0.0) (7 . "Standard") (71 . 0) (72 . 0) (11 0.0 0.0 0.0) (210 0.0 0.0 1.0) (100 . "AcDbAttributeDefinition") (3 . "") (2 . "ROOM") (70 . 0) (73 . 0) (74 . 0)))"},
                {"AnAttdefTagWithABlank", R"((refused '((0 . "ATTDEF") (10 1 1) (40 . 2) (2 . "ROOM NO"))))",
                 "(nil T T)"},
                {"AnAttdefWithoutTag", R"((refused '((0 . "ATTDEF") (10 1 1) (40 . 2))))", "(nil T T)"},
                {"AnInsertWithAttributesIsMadeAtItsSeqend",
                 R"((progn (door) (entmake '((0 . "POINT") (10 0 0))) (setq p (entlast))
        (list (entmake '((0 . "INSERT") (66 . 1) (2 . "DOOR") (10 5 5))) (equal (entlast) p)
              (entmake '((0 . "ATTRIB") (10 5 5) (40 . 1) (1 . "7") (2 . "NO"))) (equal (entlast) p)
              (entmake '((0 . "SEQEND"))) (cdr (assoc 0 (entget (entlast)))) (cdr (assoc 66 (entget (entlast)))))))",
                 R"((((0 . "INSERT") (66 . 1) (2 . "DOOR") (10 5 5)) T ((0 . "ATTRIB") (10 5 5) (40 . 1) (1 . "7") (2 . "NO")) T ((0 . "SEQEND")) "INSERT" 1))"},
                {"AttributesFollowTheirInsertOwnedByIt",
                 R"((progn (door) (entmake '((0 . "INSERT") (66 . 1) (2 . "DOOR") (10 5 5)))
        (entmake '((0 . "ATTRIB") (10 5 5) (40 . 1) (1 . "7") (2 . "NO"))) (entmake '((0 . "SEQEND")))
        (setq i (entlast) a (entnext i) s (entnext a))
        (list (data a) (cdr (assoc 0 (entget s))) (equal (cdr (assoc 330 (entget a))) i)
              (equal (cdr (assoc 330 (entget s))) i) (entnext s))))",
                 R"((((0 . "ATTRIB") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbText") (10 5.0 5.0 0.0) (40 . 1.0) (1 . "7") (50 . 0.0) (41 . 1.0) (51 . 0.0) (7 . "Standard") (71 . 0) (72 . 0) (11 0.0 0.0 0.0) (210 0.0 0.0 1.0) (100 . "AcDbAttribute") (2 . "NO") (70 . 0) (73 . 0) (74 . 0)) "SEQEND" T T nil))"},
                {"AnAttributeGoesAndComesBackWithItsInsert",
                 R"((progn (door) (entmake '((0 . "INSERT") (66 . 1) (2 . "DOOR") (10 5 5)))
        (entmake '((0 . "ATTRIB") (10 5 5) (40 . 1) (1 . "7") (2 . "NO"))) (entmake '((0 . "SEQEND")))
        (setq i (entlast) a (entnext i))
        (list (entdel a) (progn (entdel i) (list (entget a) (entnext))) (progn (entdel i) (cdr (assoc 1 (entget a)))))))",
                 R"((nil (nil nil) "7"))"},
                {"AnAttributesValueChangedByEntmod",
                 R"((progn (door) (entmake '((0 . "INSERT") (66 . 1) (2 . "DOOR") (10 5 5)))
        (entmake '((0 . "ATTRIB") (10 5 5) (40 . 1) (1 . "7") (2 . "NO"))) (entmake '((0 . "SEQEND")))
        (setq a (entnext (entlast))) (entmod (list (cons -1 a) '(1 . "8")))
        (list (cdr (assoc 1 (entget a))) (assoc 410 (entget a)) (cdr (assoc 66 (entget (entlast)))))))",
                 R"(("8" (410 . "Model") 1))"},
                {"AnAttributeWithoutAnInsert", R"((refused '((0 . "ATTRIB") (10 5 5) (40 . 1) (1 . "7") (2 . "NO"))))",
                 "(nil T T)"},
                {"ASeqendWithoutAnInsert", R"((refused '((0 . "SEQEND"))))", "(nil T T)"},
                {"AnotherEntityGivesTheInsertUp",
                 R"((progn (door) (entmake '((0 . "INSERT") (66 . 1) (2 . "DOOR") (10 5 5)))
        (list (entmake '((0 . "LINE") (10 0 0) (11 1 1))) (entmake '((0 . "SEQEND"))) (entlast))))",
                 "(nil nil nil)"},
                {"EntmakeWithNothingGivesTheInsertUp",
                 R"((progn (door) (entmake '((0 . "INSERT") (66 . 1) (2 . "DOOR") (10 5 5)))
        (entmake '((0 . "ATTRIB") (10 5 5) (40 . 1) (1 . "7") (2 . "NO")))
        (list (entmake) (entmake '((0 . "SEQEND"))) (entlast))))",
                 "(nil nil nil)"},
                {"ARefusedAttributeGivesTheInsertUp",
                 R"((progn (door) (entmake '((0 . "INSERT") (66 . 1) (2 . "DOOR") (10 5 5)))
        (list (entmake '((0 . "ATTRIB") (10 5 5) (1 . "7") (2 . "NO"))) (entmake '((0 . "SEQEND"))) (entlast))))",
                 "(nil nil nil)"},
                {"NoInsertWithAttributesInABlock",
                 R"((progn (door) (entmake '((0 . "BLOCK") (2 . "WIN") (10 0 0)))
        (list (entmake '((0 . "INSERT") (66 . 1) (2 . "DOOR") (10 5 5))) (entmake '((0 . "ENDBLK"))) (tblsearch "BLOCK" "WIN"))))",
                 "(nil nil nil)"},

                // Records of the tables.
                {"ALayerRecord",
                 R"((progn (entmake '((0 . "LAYER") (100 . "AcDbSymbolTableRecord") (100 . "AcDbLayerTableRecord") (2 . "Red") (62 . 1))) (tblsearch "LAYER" "RED")))",
                 R"(((0 . "LAYER") (2 . "Red") (70 . 0) (62 . 1) (6 . "Continuous")))"},
                {"ALayerRecordWithoutMarkers", R"((entmake '((0 . "LAYER") (2 . "Red"))))", "nil"},
                {"ALayerRecordTheTableHolds",
                 R"((entmake '((0 . "LAYER") (100 . "AcDbSymbolTableRecord") (100 . "AcDbLayerTableRecord") (2 . "0"))))",
                 "nil"},
                {"ATextStyleRecordForText",
                 R"((progn (entmake '((0 . "STYLE") (100 . "AcDbSymbolTableRecord") (100 . "AcDbTextStyleTableRecord") (2 . "Mono") (3 . "monotxt.shx"))) (assoc 7 (made '((0 . "TEXT") (10 0 0) (40 . 1) (1 . "x") (7 . "MONO"))))))",
                 R"((7 . "Mono"))"},

                // entmod: the groups given replace the entity's, the rest stay.
                {"EntmodChangesWhatItIsGiven",
                 R"((progn (setq e (line)) (entmod (list (cons -1 e) '(8 . "MOVED") '(10 5 5))) (data e)))",
                 R"(((0 . "LINE") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "MOVED") (100 . "AcDbLine") (10 5.0 5.0 0.0) (11 10.0 0.0 0.0) (210 0.0 0.0 1.0)))"},
                {"EntmodAnswersItsList",
                 R"((progn (setq e (line)) (equal (entmod (list (cons -1 e) '(62 . 3))) (list (cons -1 e) '(62 . 3)))))",
                 "T"},
                {"EntmodAddsAFieldInItsSubclass",
                 R"((progn (setq e (line)) (entmod (list (cons -1 e) '(62 . 3) '(39 . 2))) (data e)))",
                 R"(((0 . "LINE") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "WALLS") (62 . 3) (100 . "AcDbLine") (39 . 2.0) (10 0.0 0.0 0.0) (11 10.0 0.0 0.0) (210 0.0 0.0 1.0)))"},
                {"EntmodTakesTheLastOfAField",
                 R"((progn (setq e (line)) (entmod (append (entget e) '((8 . "LAST")))) (cdr (assoc 8 (entget e)))))",
                 R"("LAST")"},
                {"EntmodAddsANewLayer",
                 R"((progn (setq e (line)) (entmod (list (cons -1 e) '(8 . "MOVED"))) (names "LAYER")))",
                 R"(("0" "WALLS" "MOVED"))"},
                {"EntmodKeepsTheTypeInAnyCase",
                 R"((progn (setq e (line)) (entmod (list (cons -1 e) '(0 . "line") '(62 . 1))) (assoc 62 (entget e))))",
                 "(62 . 1)"},
                {"EntmodCannotChangeTheType",
                 R"((progn (setq e (line)) (unmodified e (list (cons -1 e) '(0 . "CIRCLE") '(40 . 1)))))", "(nil T)"},
                {"EntmodCannotChangeTheHandle",
                 R"((progn (setq e (line)) (unmodified e (list (cons -1 e) '(5 . "FFFF") '(62 . 1)))))", "(nil T)"},
                {"EntmodRefusesWhatEntmakeRefuses",
                 R"((progn (setq e (line)) (unmodified e (list (cons -1 e) '(62 . 1) '(10 . "x")))))", "(nil T)"},
                {"EntmodWithoutAName", R"((entmod '((8 . "0"))))", "nil"},
                {"EntmodOfADeletedEntity",
                 R"((progn (setq e (line)) (entdel e) (entmod (list (cons -1 e) '(8 . "0")))))", "nil"},
                {"EntmodReplacesTheVerticesWhole",
                 R"((progn (setq e (polyline)) (entmod (list (cons -1 e) '(90 . 2) '(10 9 9) '(10 8 8 8))) (data e)))",
                 R"(((0 . "LWPOLYLINE") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbPolyline") (90 . 2) (70 . 0) (43 . 0.0) (38 . 0.0) (39 . 0.0) (10 9.0 9.0) (40 . 0.0) (41 . 0.0) (42 . 0.0) (10 8.0 8.0) (40 . 0.0) (41 . 0.0) (42 . 0.0) (210 0.0 0.0 1.0)))"},
                {"EntmodCountsNewVertices",
                 R"((progn (setq e (polyline)) (entmod (list (cons -1 e) '(10 9 9) '(10 8 8))) (assoc 90 (entget e))))",
                 "(90 . 2)"},
                {"EntmodOfAVertexFieldWithoutItsVertex",
                 R"((progn (setq e (polyline)) (unmodified e (list (cons -1 e) '(42 . 1.0)))))", "(nil T)"},
                {"EntmodOfACountTheVerticesDeny",
                 R"((progn (setq e (polyline)) (unmodified e (list (cons -1 e) '(90 . 2)))))", "(nil T)"},
                {"EntmodOfALayerRecord",
                 R"((progn (setq e (tblobjname "LAYER" "0")) (entmod (list (cons -1 e) '(62 . -7))) (tblsearch "LAYER" "0")))",
                 R"(((0 . "LAYER") (2 . "0") (70 . 0) (62 . -7) (6 . "Continuous")))"},
                {"EntmodKeepsARecordsName",
                 R"((progn (setq e (tblobjname "LAYER" "0")) (unmodified e (list (cons -1 e) '(2 . "ZERO")))))",
                 "(nil T)"},
                {"EntupdAnswersALiveEntity",
                 R"((progn (setq e (line)) (list (equal (entupd e) e) (progn (entdel e) (entupd e)))))", "(T nil)"},

                // The tables of a new drawing, walked and searched.
                {"LayerZero", R"((tblsearch "layer" "0"))",
                 R"(((0 . "LAYER") (2 . "0") (70 . 0) (62 . 7) (6 . "Continuous")))"},
                {"TheLinetypes", R"((names "LTYPE"))", R"(("ByBlock" "ByLayer" "Continuous"))"},
                {"TheTextStyle", R"((tblsearch "STYLE" "STANDARD"))",
                 R"(((0 . "STYLE") (2 . "Standard") (70 . 0) (40 . 0.0) (41 . 1.0) (50 . 0.0) (71 . 0) (42 . 2.5) (3 . "txt") (4 . "")))"},
                {"TheOtherTables",
                 R"((list (names "APPID") (names "DIMSTYLE") (names "VPORT") (names "VIEW") (names "UCS")))",
                 R"((("ACAD") ("Standard") ("*Active") nil nil))"},
                {"NoBlocksButTheLayouts",
                 R"((list (tblnext "BLOCK" T) (tblsearch "BLOCK" "*Model_Space") (tblobjname "BLOCK" "*Paper_Space")))",
                 "(nil nil nil)"},
                {"TblnextGoesOnFromTheLast",
                 R"((list (tblnext "LTYPE" T) (cdr (assoc 2 (tblnext "LTYPE"))) (tblnext "LTYPE") (tblnext "LTYPE")))",
                 R"((((0 . "LTYPE") (2 . "ByBlock") (70 . 0) (3 . "") (72 . 65) (73 . 0) (40 . 0.0)) "ByLayer" ((0 . "LTYPE") (2 . "Continuous") (70 . 0) (3 . "Solid line") (72 . 65) (73 . 0) (40 . 0.0)) nil))"},
                {"TblsearchSetsWhereTblnextGoesOn",
                 R"((progn (tblnext "LTYPE" T) (tblsearch "LTYPE" "ByLayer" T) (cdr (assoc 2 (tblnext "LTYPE")))))",
                 R"("Continuous")"},
                {"TblsearchWithoutSetnextLeavesIt",
                 R"((progn (tblnext "LTYPE" T) (tblsearch "LTYPE" "Continuous") (cdr (assoc 2 (tblnext "LTYPE")))))",
                 R"("ByLayer")"},
                {"ARecordTheTableLacks", R"((list (tblsearch "LAYER" "NOPE") (tblobjname "LAYER" "NOPE")))",
                 "(nil nil)"},
                {"TblobjnameNamesTheRecord", R"((data (tblobjname "LAYER" "0")))",
                 R"(((0 . "LAYER") (100 . "AcDbSymbolTableRecord") (100 . "AcDbLayerTableRecord") (2 . "0") (70 . 0) (62 . 7) (6 . "Continuous") (370 . -3)))"},
                {"AnUnknownTable", R"((tblnext "LAYERS"))", R"(; error: bad argument value: no symbol table "LAYERS")"},
                // Groups in plain AutoLISP: entmakex, dictadd, entmod, entdel, dictremove, dictrename.
                {"APlainGroupJoinsTheDictionary",
                 R"((progn (setq a (line) b (line) g (plaingroup "walls" (list a b))) (list (reactors a) (dictsearch (gdict) "P") (eq (dictadd (gdict) "P" g) g) (equal (cdr (assoc -1 (dictsearch (gdict) "P"))) g) (equal (members g) (list a b)) (equal (reactors a) (list g)) (cdr (assoc 300 (entget g))) (cdr (assoc 70 (entget g))))))", R"((nil nil T T T T "walls" 0))"},
                {"AKeyOrAGroupIsTakenOnce",
                 R"((progn (setq g (plaingroup "" (list (line))) h (plaingroup "" nil)) (dictadd (gdict) "P" g) (list (dictadd (gdict) "P" g) (dictadd (gdict) "Q" g) (dictadd (gdict) "p" h) (dictadd (namedobjdict) "R" h) (dictadd (gdict) "R" (line)))))",
                 "(nil nil nil nil nil)"},
                {"EntmodChangesAGroupsMembersAndFields",
                 R"((progn (setq a (line) b (line) c (line) g (plaingroup "" (list a b))) (dictadd (gdict) "P" g) (entmod (append (entget g) (list (cons 340 c)))) (setq three (equal (members g) (list a b c))) (entmod (vl-remove (cons 340 a) (subst '(300 . "new") '(300 . "") (subst '(71 . 0) '(71 . 1) (entget g))))) (list three (equal (members g) (list b c)) (reactors a) (equal (reactors c) (list g)) (cdr (assoc 300 (entget g))) (cdr (assoc 71 (entget g))))))",
                 R"((T T nil T "new" 0))"},
                {"EntmodOfAFewFieldsKeepsTheMembers",
                 R"((progn (setq a (line) g (plaingroup "" (list a))) (list (not (null (entmod (list (cons -1 g) '(300 . "only"))))) (equal (members g) (list a)) (cdr (assoc 300 (entget g))))))",
                 R"((T T "only"))"},
                {"EntmodRefusesWhatAGroupCannotHold",
                 R"((progn (setq a (line) g (plaingroup "" (list a))) (list (unmodified g (append (entget g) '((10 0.0 0.0 0.0)))) (unmodified g (append (entget g) (list (cons 340 g)))) (unmodified g (subst '(300 . 1) '(300 . "") (entget g))))))",
                 "((nil T) (nil T) (nil T))"},
                {"EntmakexRefusesABadGroup",
                 R"((list (plaingroup "" (list (gdict))) (entmakex '((0 . "GROUP") (300 . 5))) (entmakex '((0 . "GROUP") (10 0 0)))))",
                 "(nil nil nil)"},
                {"EntdelTogglesAGroupAndItsKey",
                 R"((progn (setq a (line) g (plaingroup "" (list a))) (dictadd (gdict) "P" g) (list (eq (entdel g) g) (dictsearch (gdict) "P") (reactors a) (entget g) (eq (entdel g) g) (equal (cdr (assoc -1 (dictsearch (gdict) "P"))) g) (equal (reactors a) (list g)))))",
                 "(T nil nil nil T T T)"},
                {"EntdelOfAGroupInNoDictionary",
                 R"((progn (setq g (plaingroup "" (list (line)))) (dictadd (gdict) "P" g) (dictremove (gdict) "P") (list (eq (entdel g) g) (entget g) (dictadd (gdict) "P" g) (eq (entdel g) g) (dictsearch (gdict) "P") (eq (dictadd (gdict) "P" g) g))))",
                 "(T nil nil T nil T)"},
                {"DictrenameAndDictremove",
                 R"((progn (setq a (line) g (plaingroup "" (list a))) (dictadd (gdict) "P" g) (list (dictrename (gdict) "P" "Q") (dictsearch (gdict) "P") (equal (cdr (assoc -1 (dictsearch (gdict) "q"))) g) (dictrename (gdict) "NONE" "X") (eq (dictremove (gdict) "Q") g) (dictsearch (gdict) "Q") (reactors a) (dictremove (gdict) "Q") (eq (dictadd (gdict) "BACK" g) g))))",
                 R"(("Q" nil T nil T nil nil nil T))"},
                {"RegappAddsAnApplicationOnce",
                 R"((list (regapp "ZQ_TEST") (regapp "zq_test") (regapp "BAD<NAME") (cdr (assoc 2 (tblsearch "APPID" "ZQ_TEST")))))",
                 R"(("ZQ_TEST" nil nil "ZQ_TEST"))"},
                // trans: the UCS, DCS and PSDCS are the world's; an entity's or an
                // extrusion's ECS by the arbitrary axis rule.
                {"TransBetweenTheWorldsSystems",
                 R"((list (trans '(1 2 3) 0 1) (trans '(1 2) 1 0) (trans '(1 2 3) 2 3 T)))",
                 "((1.0 2.0 3.0) (1.0 2.0 0.0) (1.0 2.0 3.0))"},
                {"TransIntoAnExtrusionsSystem",
                 R"((list (trans '(1 2 3) 0 '(0 0 -1)) (trans '(1 2 3) '(0 0 -1) 0) (trans '(0 0 5) '(1 0 0) 0) (trans '(1 2 3) 0 (line))))",
                 "((-1.0 2.0 -3.0) (-1.0 2.0 -3.0) (5.0 0.0 0.0) (1.0 2.0 3.0))"},
                {"TransOfASystemThatIsNone", R"((trans '(1 2) 0 4))", "; error: bad argument value: 4"},
                // osnap: the nearest snap point of the entities within APERTURE.
                {"OsnapOnALineAndACircle",
                 R"((progn (line) (entmake '((0 . "CIRCLE") (10 20 0) (40 . 2.0))) (list (osnap '(9 1) "end") (osnap '(4.5 0.5) "_mid") (osnap '(21 1) "cen") (osnap '(21.5 0.5) "qua") (osnap '(3 1) "nea") (osnap '(9 1) "mid,endpoint") (osnap '(50 50) "end") (osnap '(9 1) "cen"))))",
                 "((10.0 0.0 0.0) (5.0 0.0 0.0) (20.0 0.0 0.0) (22.0 0.0 0.0) (3.0 0.0 0.0) (10.0 0.0 0.0) nil nil)"},
                {"OsnapWhereTwoLinesCross",
                 R"((progn (line) (entmake '((0 . "LINE") (10 3 -3) (11 3 3))) (osnap '(3.5 0.5) "int")))",
                 "(3.0 0.0 0.0)"},
                {"ClayerNamesALayerTheDrawingHas",
                 R"((list (setvar "CLAYER" "0") (vl-catch-all-error-message (vl-catch-all-apply 'setvar '("CLAYER" "NOPE"))) (getvar "CLAYER") (progn (entmake '((0 . "LAYER") (100 . "AcDbSymbolTableRecord") (100 . "AcDbLayerTableRecord") (2 . "NEW") (70 . 0))) (setvar "CLAYER" "NEW"))))",
                 R"(("0" "AutoCAD variable setting rejected: \"CLAYER\" \"NOPE\"" "0" "NEW"))"},
                {"TextstyleNamesAStyleTheDrawingHas",
                 R"((list (setvar "TEXTSTYLE" "Standard") (vl-catch-all-error-message (vl-catch-all-apply 'setvar '("TEXTSTYLE" "NOPE")))))",
                 R"(("Standard" "AutoCAD variable setting rejected: \"TEXTSTYLE\" \"NOPE\""))"},
                {"TheBlockRecordTableByItsOwnName", R"((tblsearch "BLOCK_RECORD" "*Model_Space"))",
                 R"(; error: bad argument value: no symbol table "BLOCK_RECORD")"},
};

class ConsoleEntities : public ::testing::TestWithParam<EntityCase> {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      registerEveryBuiltin();
      lisp::evalText(kHelpers);
      return true;
    }();
    (void)registered;
  }
  void SetUp() override { zqsim::reset(); }
};

TEST_P(ConsoleEntities, AnswerAsTheTableSays) { EXPECT_EQ(printedOrError(GetParam().expression), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, ConsoleEntities, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EntityCase>& info) { return std::string(info.param.what); });

}  // namespace
