// The object model through the console over the host, one table of cases
// for each class: what each property reads and writes (seen again through
// entget, the host's own view), what each method makes or changes, and
// the host's errors, with nothing changed where a call is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "console/builtins.h"
#include "console/console_io.h"
#include "console/commands/command_line.h"
#include "console/interpreter.h"
#include "console/printer.h"
#include "console/sysvars.h"
#include "console/every_builtin.h"
#include "sim/sim.h"
#include "tests/common/case_names.h"
#include "tests/lisp/lisp_cases.h"

namespace {

// doc, ms, ps, layers, groups: the document and its collections.
// (pt x y): a point as a variant. (reals lst): a variant array of doubles.
// (objects lst): a variant array of objects. (line) (circle): new entities.
// (err f args): the message of the error the call ends in.
// (data o): entget of the object without its name, owner and handle.
// (handles c): the handles of a collection's items, by vlax-for.
// (box o): GetBoundingBox's two corners as lists.
const char* const kHelpers = R"(
(vl-load-com)
(setq doc (vla-get-activedocument (vlax-get-acad-object))
      ms (vla-get-modelspace doc) ps (vla-get-paperspace doc)
      layers (vla-get-layers doc) groups (vla-get-groups doc))
(defun pt (x y) (vlax-3d-point x y 0))
(defun reals (lst / a)
  (setq a (vlax-make-safearray vlax-vbDouble (cons 0 (1- (length lst)))))
  (vlax-make-variant (vlax-safearray-fill a lst)))
(defun objects (lst / a)
  (setq a (vlax-make-safearray vlax-vbObject (cons 0 (1- (length lst)))))
  (vlax-make-variant (vlax-safearray-fill a lst)))
(defun line () (vla-addline ms (pt 0 0) (pt 3 4)))
(defun circle () (vla-addcircle ms (pt 1 1) 2.0))
(defun err (f args) (vl-catch-all-error-message (vl-catch-all-apply f args)))
(defun data (o / r)
  (foreach g (entget (vlax-vla-object->ename o)) (if (not (member (car g) '(-1 330 5))) (setq r (cons g r))))
  (reverse r))
(defun handles (c / r) (vlax-for o c (setq r (cons (vla-get-handle o) r))) (reverse r))
(defun door ()
  (entmake '((0 . "BLOCK") (2 . "DOOR") (10 0 0 0)))
  (entmake '((0 . "LINE") (10 0 0) (11 0 2)))
  (entmake '((0 . "ENDBLK"))))
(defun box (o / lo hi) (vla-getboundingbox o 'lo 'hi) (list (vlax-safearray->list lo) (vlax-safearray->list hi)))
(defun members (g / r)
  (foreach p (entget (vlax-vla-object->ename g)) (if (= (car p) 340) (setq r (cons (cdr p) r))))
  (reverse r))
)";

using ObjectCase = DrawingCase;

class ObjectModel : public ::testing::TestWithParam<ObjectCase> {
 protected:
  static void SetUpTestSuite() {
    static const bool registered = [] {
      registerEveryBuiltin();
      lisp::evalText(kHelpers);
      return true;
    }();
    (void)registered;
  }
  void SetUp() override {
    zqsim::reset();
    lisp::resetSystemVariables();
    lisp::evalText("(setq r nil)");
  }
};

TEST_P(ObjectModel, AnswersAsTheTableSays) { EXPECT_EQ(printedOrError(GetParam().expression), GetParam().expected); }

#define OBJECT_TABLE(name, cases) \
  INSTANTIATE_TEST_SUITE_P(name, ObjectModel, ::testing::ValuesIn(cases), NameFromWhat())

const ObjectCase kApplication[] = {
    {"TypesAndNames", "(list (type (vlax-get-acad-object)) (vla-get-name (vlax-get-acad-object)))",
     R"((VLA-OBJECT "AutoCAD"))"},
    {"OneObjectEachTime", "(list (eq (vla-get-activedocument (vlax-get-acad-object)) doc) (equal ms ps))", "(T nil)"},
    {"TheDocumentsCollections", "(mapcar 'vla-get-objectname (list ms (vla-get-item (vla-get-blocks doc) 0)))",
     "; error: no function definition: VLA-GET-ITEM"},
    {"ApplicationOfAnything", "(eq (vla-get-application (vla-get-document (line))) (vlax-get-acad-object))", "T"},
    {"HandleToObject", "(progn (setq o (line)) (eq (vla-handletoobject doc (vla-get-handle o)) o))", "T"},
    {"HandleOfNothing", R"((err 'vla-handletoobject (list doc "FFFFF")))", R"("Automation Error. Invalid input")"},
    {"ObjectIdToObject", "(progn (setq o (circle)) (eq (vla-objectidtoobject doc (vla-get-objectid o)) o))", "T"},
    {"ActiveLayerIsClayer",
     R"((progn (vla-put-activelayer doc (vla-add layers "WALLS")) (list (getvar "CLAYER") (vla-get-layer (line)) (vla-get-name (vla-get-activelayer doc)))))",
     R"(("WALLS" "WALLS" "WALLS"))"},
};
OBJECT_TABLE(Application, kApplication);

const ObjectCase kSelectionSet[] = {
    {"NothingSelectedYet", "(progn (line) (vla-get-count (vla-get-activeselectionset doc)))", "0"},
    {"ThePreviousSelection",
     R"((progn (line) (circle) (ssget "X" '((0 . "CIRCLE"))) (setq ss (vla-get-activeselectionset doc)) (list (vla-get-count ss) (vla-get-objectname (vla-item ss 0)) (progn (vlax-for o ss (setq r (cons (vla-get-objectname o) r))) r))))",
     R"((1 "AcDbCircle" ("AcDbCircle")))"},
    {"EraseErasesWhatIsSelected",
     R"((progn (line) (circle) (ssget "X") (vla-erase (vla-get-activeselectionset doc)) (list (vla-get-count ms) (entlast))))",
     "(0 nil)"},
    {"DocumentNameAndSpace", "(list (vla-get-name doc) (vla-get-activespace doc))", R"(("Drawing1.dwg" 1))"},
    {"AnUndoMarkIsOneOperation",
     R"((progn (circle) (vla-startundomark doc) (line) (command "_.MOVE" "L" "" "0,0" "1,1") (line) (vla-endundomark doc) (command "_.UNDO" 1) (list (vla-get-count ms) (vla-get-objectname (vla-item ms 0)))))",
     R"((1 "AcDbCircle"))"},
};
OBJECT_TABLE(SelectionSet, kSelectionSet);

const ObjectCase kSpaces[] = {
    {"AddLineAsEntmakeMakesIt", "(data (line))",
     R"(((0 . "LINE") (100 . "AcDbEntity") (67 . 0) (410 . "Model") (8 . "0") (100 . "AcDbLine") (10 0.0 0.0 0.0) (11 3.0 4.0 0.0) (210 0.0 0.0 1.0)))"},
    {"CountItemAndOrder",
     "(progn (setq a (line) b (circle)) (list (vla-get-count ms) (vla-get-objectname (vla-item ms 1)) (equal (handles ms) (mapcar 'vla-get-handle (list a b)))))",
     R"((2 "AcDbCircle" T))"},
    {"ItemByARealIndex", "(progn (line) (vla-get-objectname (vla-item ms 0.0)))", R"("AcDbLine")"},
    {"ItemPastTheEnd", "(progn (line) (err 'vla-item (list ms 1)))",
     R"("ActiveX Server returned an error: Invalid index")"},
    {"ItemAtNoNumber", "(progn (line) (err 'vla-item (list ms (- (* 1e308 10) (* 1e308 10)))))",
     R"("ActiveX Server returned an error: Invalid index")"},
    {"ItemByNameInASpace", R"((err 'vla-item (list ms "20")))", R"("ActiveX Server returned an error: Invalid index")"},
    {"PaperSpaceKeepsItsOwn",
     "(progn (line) (setq p (vla-addpoint ps (pt 1 1))) (list (vla-get-count ms) (vla-get-count ps) (assoc 67 (data p))))",
     "(1 1 (67 . 1))"},
    {"ListsAreNotVariants", "(list (err 'vla-addline (list ms '(0 0 0) '(1 1 0))) (vla-get-count ms))",
     R"x(("lisp value has no coercion to VARIANT with this type:  (0 0 0)" 0))x"},
    {"InvokeTakesLists", "(vlax-get (vlax-invoke ms 'AddLine '(1 2) '(3 4 5)) 'EndPoint)", "(3.0 4.0 5.0)"},
    {"RefusedDataMakesNothing", "(list (err 'vla-addcircle (list ms (pt 0 0) -1.0)) (vla-get-count ms))",
     R"(("ActiveX Server returned an error: The parameter is incorrect" 0))"},
    {"TooFewArguments", "(err 'vla-addline (list ms (pt 0 0)))", R"("too few arguments")"},
    {"AddArcText",
     R"((list (vla-get-objectname (vla-addarc ms (pt 0 0) 1.0 0.0 pi)) (vla-get-textstring (vla-addtext ms "Room" (pt 1 1) 2.5))))",
     R"(("AcDbArc" "Room"))"},
    {"AddMText", R"((assoc 1 (data (vla-addmtext ms (pt 0 0) 10.0 "Two\\Plines"))))", R"((1 . "Two\\Plines"))"},
    {"AddPolyline", "(vlax-get (vla-addlightweightpolyline ms (reals '(0 0 4 0 4 4))) 'Coordinates)",
     "(0.0 0.0 4.0 0.0 4.0 4.0)"},
    {"PolylineOfOneVertex", "(err 'vla-addlightweightpolyline (list ms (reals '(0 0))))",
     R"("ActiveX Server returned an error: The parameter is incorrect")"},
    {"InsertBlockOfNoBlock", R"((err 'vla-insertblock (list ms (pt 0 0) "DOOR" 1 1 1 0)))",
     R"("Automation Error. Key not found")"},
    {"UndoneEntitiesLeaveTheSpace",
     R"((progn (command "LINE" '(0 0) '(1 1) "") (setq before (vla-get-count ms)) (command "LINE" '(0 0) '(2 2) "") (setq after (vla-get-count ms)) (command "UNDO" "1") (list before after (vla-get-count ms))))",
     "(1 2 1)"},
    {"Names", "(list (vla-get-name ms) (vla-get-name ps))", R"(("*Model_Space" "*Paper_Space"))"},
};
OBJECT_TABLE(Spaces, kSpaces);

const ObjectCase kBlocks[] = {
    {"TheSpacesThenTheDefinitions",
     "(progn (door) (list (vla-get-count (vla-get-blocks doc)) (mapcar 'vla-get-name (list (vla-item (vla-get-blocks doc) 2) (vla-item (vla-get-blocks doc) \"door\")))))",
     R"((3 ("DOOR" "DOOR")))"},
    {"ASpaceByName", R"((eq (vla-item (vla-get-blocks doc) "*MODEL_SPACE") ms))", "T"},
    {"ABlocksEntities",
     R"((progn (door) (setq b (vla-item (vla-get-blocks doc) "DOOR")) (list (vla-get-count b) (vla-get-objectname (vla-item b 0)) (vlax-get (vla-item b 0) 'EndPoint) (equal (handles b) (list (cdr (assoc 5 (entget (cdr (assoc -2 (tblsearch "BLOCK" "DOOR")))))))) (vla-get-count ms))))",
     R"((1 "AcDbLine" (0.0 2.0 0.0) T 0))"},
    {"EveryBlocksEntitiesByVlaxFor",
     R"((progn (door) (line) (vlax-for b (vla-get-blocks doc) (setq r (cons (list (vla-get-name b) (vla-get-islayout b) (vla-get-count b)) r))) (reverse r)))",
     R"((("*Model_Space" :VLAX-TRUE 1) ("*Paper_Space" :VLAX-TRUE 0) ("DOOR" :VLAX-FALSE 1)))"},
    {"Origin",
     R"((progn (entmake '((0 . "BLOCK") (2 . "B") (10 1 2 0))) (entmake '((0 . "ENDBLK"))) (list (vlax-get (vla-item (vla-get-blocks doc) "B") 'Origin) (vla-get-isxref (vla-item (vla-get-blocks doc) "B")))))",
     R"(((1.0 2.0 0.0) :VLAX-FALSE))"},
    {"TblnextStaysWhereItWas",
     R"((progn (door) (tblnext "BLOCK" T) (vla-get-count (vla-get-blocks doc)) (tblnext "BLOCK")))", "nil"},
};
OBJECT_TABLE(Blocks, kBlocks);

const ObjectCase kLayers[] = {
    {"AddJoinsTheTable",
     R"((progn (vla-add layers "WALLS") (list (vla-get-count layers) (cdr (assoc 2 (tblsearch "LAYER" "walls"))))))",
     R"((2 "WALLS"))"},
    {"AddOfAnExistingLayerFindsIt", R"((eq (vla-add layers "0") (vla-item layers 0)))", "T"},
    {"ItemOfNoLayer", R"((err 'vla-item (list layers "NONE")))", R"("Automation Error. Key not found")"},
    {"ColorAndOnShareTheSignOf62",
     R"((progn (setq l (vla-item layers "0")) (vla-put-layeron l :vlax-false) (vla-put-color l 3) (list (vla-get-color l) (vla-get-layeron l) (cdr (assoc 62 (tblsearch "LAYER" "0"))))))",
     "(3 :VLAX-FALSE -3)"},
    {"FreezeAndLockAreBitsOf70",
     R"((progn (setq l (vla-item layers "0")) (vla-put-freeze l :vlax-true) (vla-put-lock l :vlax-true) (vla-put-freeze l :vlax-false) (list (vla-get-freeze l) (vla-get-lock l) (cdr (assoc 70 (tblsearch "LAYER" "0"))))))",
     "(:VLAX-FALSE :VLAX-TRUE 4)"},
    {"ColorOutOfRange", R"((err 'vla-put-color (list (vla-item layers "0") 300)))",
     R"("ActiveX Server returned an error: The parameter is incorrect")"},
    {"LinetypeMustExist", R"((err 'vla-put-linetype (list (vla-item layers "0") "DASHED")))",
     R"("Automation Error. Key not found")"},
    {"NameIsReadOnly", R"((err 'vlax-put-property (list (vla-item layers "0") 'Name "ZERO")))",
     R"("ActiveX Server returned the error: unknown name: NAME")"},
    {"EveryLayerByVlaxFor",
     R"((progn (vla-add layers "B") (vlax-for l layers (setq r (cons (vla-get-name l) r))) (reverse r)))",
     R"(("0" "B"))"},
};
OBJECT_TABLE(Layers, kLayers);

const ObjectCase kGroups[] = {
    {"AddNamedFoundInAnyCase",
     R"((progn (vla-add groups "Doors") (list (vla-get-count groups) (vla-get-name (vla-item groups "DOORS")))))",
     R"((1 "Doors"))"},
    {"AnonymousGroupsAreNumbered", R"((mapcar 'vla-get-name (list (vla-add groups "*") (vla-add groups "*"))))",
     R"(("*A1" "*A2"))"},
    {"ANameTaken", R"((progn (vla-add groups "G") (list (err 'vla-add (list groups "g")) (vla-get-count groups))))",
     R"(("Automation Error. Duplicate key" 1))"},
    {"AGroupNeedsAName", R"((list (err 'vla-add (list groups "")) (vla-get-count groups)))",
     R"(("Automation Error. Invalid input" 0))"},
    {"Renamed",
     R"((progn (vla-add groups "B") (setq g (vla-add groups "A")) (vla-put-name g "C") (list (vla-get-name g) (err 'vla-put-name (list g "b")) (err 'vla-put-name (list g "*X")) (mapcar 'vla-get-name (list (vla-item groups 0) (vla-item groups 1))))))",
     R"(("C" "Automation Error. Duplicate key" "Automation Error. Invalid input" ("B" "C")))"},
    {"ItemOfNoGroup", R"((err 'vla-item (list groups "NONE")))", R"("Automation Error. Key not found")"},
    {"AppendItemsInOrderAsTheHostHoldsThem",
     R"((progn (setq g (vla-add groups "G") a (line) b (circle)) (vla-appenditems g (objects (list b a))) (list (vla-get-count g) (equal (handles g) (mapcar 'vla-get-handle (list b a))) (equal (members g) (mapcar 'vlax-vla-object->ename (list b a))))))",
     R"((2 T T))"},
    {"AnEntityAlreadyInTheGroupRefusesTheWholeCall",
     R"((progn (setq g (vla-add groups "G") a (line) b (circle)) (vla-appenditems g (objects (list a))) (list (err 'vla-appenditems (list g (objects (list b a)))) (equal (handles g) (list (vla-get-handle a))))))",
     R"(("Automation Error. Already in group" T))"},
    {"TheSameEntityTwiceInOneCall",
     R"((progn (setq g (vla-add groups "G") a (line)) (list (err 'vla-appenditems (list g (objects (list a a)))) (vla-get-count g))))",
     R"(("Automation Error. Already in group" 0))"},
    {"RemoveItems",
     R"((progn (setq g (vla-add groups "G") a (line) b (circle)) (vla-appenditems g (objects (list a b))) (vla-removeitems g (objects (list a))) (list (equal (handles g) (list (vla-get-handle b))) (length (members g)))))",
     R"((T 1))"},
    {"RemoveWhatIsNotInTheGroup",
     R"((progn (setq g (vla-add groups "G") a (line) b (circle)) (vla-appenditems g (objects (list a))) (list (err 'vla-removeitems (list g (objects (list a b)))) (equal (handles g) (list (vla-get-handle a))))))",
     R"(("Automation Error. Not in group" T))"},
    {"ItemsAreEntitiesNotLists",
     R"x((wcmatch (err 'vla-appenditems (list (vla-add groups "G") (list (line)))) "lisp value has no coercion to VARIANT with this type:  (`#<VLA-OBJECT IAcadLine *>)"))x",
     "T"},
    {"DeleteTakesItOutOfTheDictionary",
     R"((progn (setq g (vla-add groups "G")) (vla-delete g) (list (vla-get-count groups) (dictsearch (cdr (assoc -1 (dictsearch (namedobjdict) "ACAD_GROUP"))) "G") (err 'vla-get-name (list g)))))",
     R"((0 nil "Automation Error. Object was erased"))"},
    {"ANameFreedByDeleteCanBeTakenAgain",
     R"((progn (vla-delete (vla-add groups "G")) (vla-get-name (vla-add groups "G"))))", R"("G")"},
    {"AGroupIsAnObject",
     R"((progn (setq g (vla-add groups "G")) (list (vla-get-objectname g) (cdr (assoc 0 (entget (vlax-vla-object->ename g)))) (vla-highlight g :vlax-true))))",
     R"(("AcDbGroup" "GROUP" nil))"},
    {"ErasedMembersAreNotItems",
     R"((progn (setq g (vla-add groups "G") a (line) b (circle)) (vla-appenditems g (objects (list a b))) (vla-delete a) (list (vla-get-count g) (vla-get-objectname (vla-item g 0)))))",
     R"((1 "AcDbCircle"))"},
    {"EveryGroupByVlaxFor",
     R"((progn (vla-add groups "B") (vla-add groups "A") (vlax-for g groups (setq r (cons (vla-get-name g) r))) (reverse r)))",
     R"(("A" "B"))"},
};
OBJECT_TABLE(Groups, kGroups);

const ObjectCase kEntity[] = {
    {"Defaults",
     "(progn (setq o (line)) (list (vla-get-layer o) (vla-get-color o) (vla-get-linetype o) (vla-get-linetypescale o) (vla-get-lineweight o) (vla-get-visible o)))",
     R"(("0" 256 "ByLayer" 1.0 -1 :VLAX-TRUE))"},
    {"WrittenAsEntmodWritesThem",
     R"((progn (setq o (line)) (vla-add layers "WALLS") (vla-put-layer o "WALLS") (vla-put-color o 1) (vla-put-visible o :vlax-false) (mapcar '(lambda (c) (cdr (assoc c (data o)))) '(8 62 60))))",
     R"(("WALLS" 1 1))"},
    {"ALayerMustExist",
     R"((progn (setq o (line)) (list (err 'vla-put-layer (list o "NONE")) (tblsearch "LAYER" "NONE"))))",
     R"(("Automation Error. Key not found" nil))"},
    {"TextWhereANumberGoes", R"((err 'vla-put-color (list (line) "red")))",
     R"("ActiveX Server returned an error: Type mismatch")"},
    {"HandleAndNameAgreeWithEntget",
     "(progn (setq o (line)) (list (equal (vla-get-handle o) (cdr (assoc 5 (entget (entlast))))) (equal (vlax-vla-object->ename o) (entlast))))",
     "(T T)"},
    {"DeleteErasesIt",
     "(progn (setq o (line)) (vla-delete o) (list (vlax-erased-p o) (entget (vlax-vla-object->ename o)) (vla-get-count ms) (err 'vla-get-layer (list o))))",
     R"((T nil 0 "Automation Error. Object was erased"))"},
    {"UnknownProperty", "(err 'vla-get-radius (list (line)))",
     R"("ActiveX Server returned the error: unknown name: Radius")"},
    {"WhatIsAvailable",
     "(progn (setq o (line)) (list (vlax-property-available-p o 'Length) (vlax-property-available-p o 'Length T) (vlax-property-available-p o \"layer\" T) (vlax-property-available-p o 'Radius) (vlax-method-applicable-p o 'Delete) (vlax-method-applicable-p o 'AddLine)))",
     "(T nil T nil T nil)"},
    {"NotAnObject", "(err 'vla-get-layer '(nil))", R"("bad argument type: VLA-OBJECT nil")"},
    {"Released",
     "(progn (setq o (line)) (vlax-release-object o) (list (vlax-object-released-p o) (err 'vla-get-layer (list o)) (vla-get-layer (vlax-ename->vla-object (entlast)))))",
     R"((T "Automation Error. Object was released" "0"))"},
    {"PropertiesByNameInEitherForm",
     R"((progn (setq o (line)) (vlax-put-property o "Color" 5) (vlax-put o 'StartPoint '(1 1)) (list (vlax-get-property o 'color) (vlax-get o "StartPoint") (type (vlax-get-property o 'StartPoint)))))",
     "(5 (1.0 1.0 0.0) VARIANT)"},
    {"MoveCarriesBothEnds",
     "(progn (setq o (line)) (vla-move o (pt 0 0) (vlax-3d-point 5 5 1)) (list (vlax-get o 'StartPoint) (vlax-get o 'EndPoint)))",
     "((5.0 5.0 1.0) (8.0 9.0 1.0))"},
    {"MoveKeepsABulgeOnItsVertex",
     R"((progn (entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline") (10 0 0) (42 . 1.0) (10 2 0))) (vlax-invoke (vlax-ename->vla-object (entlast)) 'Move '(0 0) '(1 1 2)) (vl-remove-if-not '(lambda (g) (member (car g) '(10 42 38))) (entget (entlast)))))",
     "((38 . 2.0) (10 1.0 1.0) (42 . 1.0) (10 3.0 1.0) (42 . 0.0))"},
    {"MoveOfATypeWithoutPlacement",
     R"((err 'vla-move (list (vlax-ename->vla-object (entmakex '((0 . "ELLIPSE") (100 . "AcDbEntity") (100 . "AcDbEllipse") (10 0 0 0) (11 1 0 0) (40 . 0.5)))) (pt 0 0) (pt 1 0))))",
     R"("ActiveX Server returned an error: Not implemented")"},
    {"CopyIsANewEntityOfTheSameData",
     R"((progn (vla-add layers "WALLS") (setq o (line)) (vla-put-layer o "WALLS") (setq c (vla-copy o)) (list (vla-get-count ms) (eq c o) (equal (data c) (data o)) (equal (vlax-vla-object->ename c) (entlast)))))",
     "(2 nil T T)"},
    {"NotACollection", "(err 'vlax-map-collection (list (line) 'print))",
     R"("ActiveX Server returned the error: unknown name: _NewEnum")"},
};
OBJECT_TABLE(Entity, kEntity);

const ObjectCase kLine[] = {
    {"PointsAsVariants", "(vlax-safearray->list (vlax-variant-value (vla-get-endpoint (line))))", "(3.0 4.0 0.0)"},
    {"LengthAndAngle",
     "(progn (setq o (line)) (list (vla-get-length o) (vla-get-angle (vla-addline ms (pt 0 0) (pt 0 -1)))))",
     "(5.0 4.71239)"},
    {"EndPointWritten",
     "(progn (setq o (line)) (vla-put-endpoint o (pt 6 8)) (list (assoc 11 (data o)) (vla-get-length o)))",
     "((11 6.0 8.0 0.0) 10.0)"},
    {"APointOfTwoCoordinates", "(progn (setq o (line)) (vlax-put o 'StartPoint '(1 2 3 4)) (vlax-get o 'StartPoint))",
     "; error: ActiveX Server returned an error: The parameter is incorrect"},
};
OBJECT_TABLE(Line, kLine);

const ObjectCase kCircle[] = {
    {"RadiusDiameterArea",
     "(progn (setq o (circle)) (vla-put-diameter o 6) (list (vla-get-radius o) (assoc 40 (data o)) (vla-get-area o) (vla-get-circumference o)))",
     "(3.0 (40 . 3.0) 28.2743 18.8496)"},
    {"ARadiusRefused", "(progn (setq o (circle)) (list (err 'vla-put-radius (list o 0)) (vla-get-radius o)))",
     R"(("ActiveX Server returned an error: The parameter is incorrect" 2.0))"},
    {"CenterMoved", "(progn (setq o (circle)) (vlax-put o 'Center '(5 5 0)) (assoc 10 (data o)))", "(10 5.0 5.0 0.0)"},
};
OBJECT_TABLE(Circle, kCircle);

const ObjectCase kArc[] = {
    {"AnglesAndLength",
     "(progn (setq o (vla-addarc ms (pt 0 0) 2.0 (/ pi 2) pi)) (list (vla-get-startangle o) (vla-get-totalangle o) (vla-get-arclength o) (vlax-get o 'StartPoint) (vlax-get o 'EndPoint)))",
     "(1.5708 1.5708 3.14159 (1.22465e-16 2.0 0.0) (-2.0 2.44929e-16 0.0))"},
    {"AcrossZero", "(vla-get-totalangle (vla-addarc ms (pt 0 0) 1.0 (* 1.5 pi) (/ pi 2)))", "3.14159"},
    {"EndAngleWritten",
     "(progn (setq o (vla-addarc ms (pt 0 0) 1.0 0 pi)) (vla-put-endangle o 1.0) (assoc 51 (data o)))", "(51 . 1.0)"},
};
OBJECT_TABLE(Arc, kArc);

const ObjectCase kPoint[] = {
    {"Coordinates",
     "(progn (setq o (vla-addpoint ms (pt 1 2))) (vlax-put o 'Coordinates '(3 4 5)) (list (vlax-get o 'Coordinates) (assoc 10 (data o))))",
     "((3.0 4.0 5.0) (10 3.0 4.0 5.0))"},
};
OBJECT_TABLE(Point, kPoint);

const ObjectCase kText[] = {
    {"ReadAndWritten",
     R"((progn (setq o (vla-addtext ms "Room" (pt 1 1) 2.5)) (vla-put-textstring o "Hall") (vla-put-height o 5) (vla-put-rotation o 1.0) (list (vla-get-textstring o) (vla-get-height o) (vla-get-stylename o) (mapcar '(lambda (c) (cdr (assoc c (data o)))) '(1 40 50)))))",
     R"(("Hall" 5.0 "Standard" ("Hall" 5.0 1.0)))"},
    {"AStyleMustExist", R"((err 'vla-put-stylename (list (vla-addtext ms "A" (pt 0 0) 1) "NONE")))",
     R"("Automation Error. Key not found")"},
};
OBJECT_TABLE(Text, kText);

const ObjectCase kMText[] = {
    {"ReadAndWritten",
     R"((progn (setq o (vla-addmtext ms (pt 0 0) 10.0 "A")) (vla-put-width o 20) (vla-put-textstring o "B") (list (vla-get-width o) (vla-get-textstring o) (vla-get-attachmentpoint o) (vla-get-rotation o))))",
     R"((20.0 "B" 1 0.0))"},
};
OBJECT_TABLE(MText, kMText);

const ObjectCase kPolyline[] = {
    {"ClosedIsBitOneOf70",
     "(progn (setq o (vla-addlightweightpolyline ms (reals '(0 0 4 0 4 4 0 4)))) (list (vla-get-length o) (vla-put-closed o :vlax-true) (vla-get-closed o) (assoc 70 (data o)) (vla-get-length o)))",
     "(12.0 nil :VLAX-TRUE (70 . 1) 16.0)"},
    {"CoordinatesWritten",
     "(progn (setq o (vla-addlightweightpolyline ms (reals '(0 0 4 0)))) (vla-put-coordinates o (reals '(1 1 2 2 3 3))) (list (vlax-get o 'Coordinates) (assoc 90 (data o))))",
     "((1.0 1.0 2.0 2.0 3.0 3.0) (90 . 3))"},
    {"AreaOfASquareEitherWay",
     "(list (vla-get-area (vla-addlightweightpolyline ms (reals '(0 0 4 0 4 4 0 4)))) (vla-get-area (vla-addlightweightpolyline ms (reals '(0 4 4 4 4 0 0 0)))))",
     "(16.0 16.0)"},
    {"AreaWithHalfCircles",
     R"((progn (entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline") (70 . 1) (10 0 0) (42 . 1.0) (10 2 0) (42 . 1.0))) (vla-get-area (vlax-ename->vla-object (entlast)))))",
     "3.14159"},
    {"AreaWithABulgeInward",
     R"((progn (entmake '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline") (70 . 1) (10 0 0) (10 2 0) (10 2 2) (10 0 2) (42 . -1.0))) (vla-get-area (vlax-ename->vla-object (entlast)))))",
     "2.4292"},
    {"ABulgeCounted",
     "(progn (entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (10 0 0) (42 . 1.0) (10 2 0))) (vla-get-length (vlax-ename->vla-object (entlast))))",
     "3.14159"},
};
OBJECT_TABLE(Polyline, kPolyline);

// The vlax-curve- functions, by an entity name or its object: a line's
// parameter is its length, an arc's and a circle's their angle, a
// polyline's its vertex index; what is off the curve or no curve is nil.
// p, the polylines' bow: closed, a half circle below (0 0)-(2 0), then to (2 2).
#define ZQ_BOW \
  R"((setq p (entmakex '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline") (90 . 3) (70 . 1) (10 0 0) (42 . 1.0) (10 2 0) (10 2 2)))))"

const ObjectCase kCurves[] = {
    {"LineParametersAreItsLength",
     "(progn (setq l (line)) (list (vlax-curve-getstartparam l) (vlax-curve-getendparam l) (vlax-curve-getpointatparam l 2.5) (vlax-curve-getfirstderiv (vlax-vla-object->ename l) 1)))",
     "(0.0 5.0 (1.5 2.0 0.0) (0.6 0.8 0.0))"},
    {"OffTheCurveIsNil",
     "(progn (setq l (line)) (list (vlax-curve-getpointatparam l 6) (vlax-curve-getparamatpoint l '(1 1)) (vlax-curve-getpointatdist l 5.5)))",
     "(nil nil nil)"},
    {"NoCurveIsNil",
     R"((progn (setq e (entmakex '((0 . "TEXT") (10 0 0) (40 . 1.0) (1 . "x")))) (list (vlax-curve-getendparam e) (vlax-curve-isclosed e))))",
     "(nil nil)"},
    {"ArcByAngle",
     R"((progn (setq a (entmakex '((0 . "ARC") (10 0 0) (40 . 2.0) (50 . 0.0) (51 . 1.5707963267949)))) (list (vlax-curve-getendparam a) (vlax-curve-getpointatdist a pi) (vlax-curve-getfirstderiv a 0.0) (vlax-curve-getarea a) (vlax-curve-isclosed a))))",
     "(1.5708 (1.22465e-16 2.0 0.0) (0.0 2.0 0.0) 1.14159 nil)"},
    {"CircleIsClosed",
     "(progn (setq c (circle)) (list (vlax-curve-getstartpoint c) (vlax-curve-getendparam c) (vlax-curve-getarea c) (vlax-curve-isclosed c)))",
     "((3.0 1.0 0.0) 6.28319 12.5664 T)"},
    {"PolylineBulgeBendsItsSegment",
     "(progn " ZQ_BOW " (list (vlax-curve-getendparam p) (vlax-curve-getpointatparam p 0.5) (vlax-curve-getdistatparam p 1) (vlax-curve-getparamatpoint p '(2 1)) (vlax-curve-getclosestpointto p '(1 -5))))",
     "(3.0 (1.0 -1.0 0.0) 3.14159 1.5 (1.0 -1.0 0.0))"},
    {"PolylineAreaAndLengthAgree",
     "(progn " ZQ_BOW " (list (vlax-curve-getarea p) (vla-get-area (vlax-ename->vla-object p)) (vlax-curve-getdistatparam p 3) (vla-get-length (vlax-ename->vla-object p))))",
     "(3.5708 3.5708 7.97002 7.97002)"},
};
OBJECT_TABLE(Curves, kCurves);
#undef ZQ_BOW

const ObjectCase kBlockReference[] = {
    {"InsertBlock",
     R"((progn (door) (setq o (vla-insertblock ms (pt 5 5) "door" 2 3 1 0.5)) (list (vla-get-objectname o) (vla-get-name o) (vla-get-xscalefactor o) (vla-get-yscalefactor o) (vla-get-rotation o) (vlax-get o 'InsertionPoint))))",
     R"(("AcDbBlockReference" "DOOR" 2.0 3.0 0.5 (5.0 5.0 0.0)))"},
    {"ANameOfNoBlock",
     R"((progn (door) (err 'vla-put-name (list (vla-insertblock ms (pt 0 0) "DOOR" 1 1 1 0) "NONE"))))",
     R"("Automation Error. Key not found")"},
};
OBJECT_TABLE(BlockReference, kBlockReference);

const ObjectCase kVariants[] = {
    {"DefaultTypes",
     R"((mapcar 'vlax-variant-type (list (vlax-make-variant) (vlax-make-variant 5) (vlax-make-variant 5.0) (vlax-make-variant "a") (vlax-make-variant :vlax-true) (vlax-make-variant ms) (vlax-3d-point 1 2))))",
     "(0 3 5 8 11 9 8197)"},
    {"Printed",
     R"((list (vlax-make-variant) (vlax-make-variant 5 vlax-vbInteger) (vlax-make-variant "ghost") (vlax-3d-point '(1 2 3))))",
     "(#<variant 0 > #<variant 2 5> #<variant 8 ghost> #<variant 8197 ...>)"},
    {"ChangeType", "(vlax-variant-value (vlax-variant-change-type (vlax-make-variant 2.6) vlax-vbLong))", "3"},
    {"NoCoercion", "(vlax-make-variant \"a\" vlax-vbDouble)",
     R"(; error: lisp value has no coercion to VARIANT with this type:  "a")"},
    {"SafearrayStartsAtItsZeros",
     "(list (vlax-safearray->list (vlax-make-safearray vlax-vbDouble '(0 . 2))) (vlax-safearray->list (vlax-make-safearray vlax-vbString '(1 . 2))) (vlax-safearray->list (vlax-make-safearray vlax-vbBoolean '(0 . 0))))",
     R"(((0.0 0.0 0.0) ("" "") (:VLAX-FALSE)))"},
    {"FillPartlyKeepsTheRest",
     "(progn (setq a (vlax-make-safearray vlax-vbDouble '(0 . 2))) (vlax-safearray-fill a '(1 2 3)) (vlax-safearray-fill a '(-66)) (vlax-safearray->list a))",
     "(-66.0 2.0 3.0)"},
    {"FillTooMany", "(vlax-safearray-fill (vlax-make-safearray vlax-vbDouble '(0 . 2)) '(1 2 3 4))",
     "; error: Assertion failed: safearray-fill failed. Too many elements."},
    {"TwoDimensions",
     R"((progn (setq m (vlax-make-safearray vlax-vbString '(0 . 1) '(1 . 3))) (vlax-safearray-fill m '(("a" "b" "c") ("d" "e" "f"))) (list (vlax-safearray->list m) (vlax-safearray-get-element m 1 2) (vlax-safearray-get-dim m) (vlax-safearray-get-l-bound m 2) (vlax-safearray-get-u-bound m 2))))",
     R"(((("a" "b" "c") ("d" "e" "f")) "e" 2 1 3))"},
    {"PutElement",
     "(progn (setq a (vlax-make-safearray vlax-vbLong '(1 . 2))) (vlax-safearray-put-element a 2 7) (list (vlax-safearray->list a) (vlax-safearray-type a)))",
     "((0 7) 3)"},
    {"IndexOutOfBounds", "(vlax-safearray-get-element (vlax-make-safearray vlax-vbLong '(1 . 2)) 0)",
     "; error: bad argument value: 0"},
    {"TooManyElements", "(vlax-make-safearray vlax-vbLong '(-2147483648 . 2147483647))",
     "; error: insufficient memory"},
    {"NotAVariant", "(vlax-variant-value 5)", "; error: bad argument type: variantp 5"},
    {"TypesOfTheirOwn",
     "(list (type (vlax-make-variant)) (type (vlax-make-safearray vlax-vbLong '(0 . 1))) vlax-vbDouble :vlax-true)",
     "(VARIANT SAFEARRAY 5 :VLAX-TRUE)"},
};
OBJECT_TABLE(Variants, kVariants);

const ObjectCase kBoundingBox[] = {
    {"LineCornersAsVariants",
     "(progn (vla-getboundingbox (vla-addline ms (vlax-3d-point 4 1 2) (pt 1 5)) 'lo 'hi) (list lo (vlax-variant-type hi) (vlax-safearray->list lo) (vlax-safearray->list hi)))",
     "(#<variant 8197 ...> 8197 (1.0 1.0 0.0) (4.0 5.0 2.0))"},
    {"CircleAndPoint", "(list (box (circle)) (box (vla-addpoint ms (vlax-3d-point 2 3 4))))",
     "(((-1.0 -1.0 0.0) (3.0 3.0 0.0)) ((2.0 3.0 4.0) (2.0 3.0 4.0)))"},
    {"ArcByTheAxesItPasses", "(box (vla-addarc ms (pt 0 0) 2.0 (/ pi 4) pi))",
     "((-2.0 0.0 0.0) (1.41421 2.0 0.0))"},
    {"ArcOverTheZeroAngle", "(box (vla-addarc ms (pt 0 0) 1.0 (* 1.75 pi) (/ pi 4)))",
     "((0.707107 -0.707107 0.0) (1.0 0.707107 0.0))"},
    {"PolylineBulgesCounted",
     "(progn (entmake '((0 . \"LWPOLYLINE\") (100 . \"AcDbEntity\") (100 . \"AcDbPolyline\") (90 . 3) (70 . 0) (38 . 1.0) (10 0.0 0.0) (42 . 1.0) (10 4.0 0.0) (10 4.0 3.0))) (box (vlax-ename->vla-object (entlast))))",
     "((0.0 -2.0 1.0) (4.0 3.0 1.0))"},
    {"TextAsItsEstimatedBox", "(box (vla-addtext ms \"HELLO\" (vlax-3d-point 1 1 5) 2.0))",
     "((1.0 1.0 5.0) (10.0 3.0 5.0))"},
    {"MTextHangsFromItsPoint", "(box (vla-addmtext ms (pt 0 10) 20.0 \"AB\\\\PCDEF\"))",
     "((0.0 3.33333 0.0) (9.0 10.0 0.0))"},
    {"BlockReferenceTurnedAndScaled",
     "(progn (door) (box (vla-insertblock ms (pt 10 10) \"DOOR\" 1.0 3.0 1.0 (/ pi 2))))",
     "((4.0 10.0 0.0) (10.0 10.0 0.0))"},
    {"ThroughInvokeMethod",
     "(progn (vlax-invoke-method (line) 'GetBoundingBox 'lo 'hi) (list (vlax-variant-type lo) (vlax-safearray->list hi)))",
     "(8197 (3.0 4.0 0.0))"},
    {"ThroughInvokeAsLists", "(list (vlax-invoke (line) 'GetBoundingBox 'lo 'hi) lo hi)",
     "(nil (0.0 0.0 0.0) (3.0 4.0 0.0))"},
    {"AnEntityItCannotBound",
     "(progn (entmake '((0 . \"ELLIPSE\") (100 . \"AcDbEntity\") (100 . \"AcDbEllipse\") (10 0.0 0.0 0.0) (11 2.0 0.0 0.0) (40 . 0.5) (41 . 0.0) (42 . 6.28319))) (err 'vla-getboundingbox (list (vlax-ename->vla-object (entlast)) 'lo 'hi)))",
     R"("Automation Error. Null extents")"},
    {"OutputsMustBeSymbols", "(list (err 'vla-getboundingbox (list (line) \"lo\" 'hi)) (err 'vla-getboundingbox (list (line) 'lo)))",
     R"(("bad argument type: symbolp \"lo\"" "too few arguments"))"},
    {"ErasedEntity", "(progn (setq o (line)) (vla-delete o) (err 'vla-getboundingbox (list o 'lo 'hi)))",
     R"("Automation Error. Object was erased")"},
};
OBJECT_TABLE(BoundingBox, kBoundingBox);

const ObjectCase kDumpObject[] = {
    {"AnswersT", "(list (vlax-dump-object (line)) (vlax-dump-object doc T))", "(T T)"},
    {"ErasedObject", "(progn (setq o (line)) (vla-delete o) (err 'vlax-dump-object (list o)))",
     R"("Automation Error. Object was erased")"},
    {"NotAnObject", "(vlax-dump-object 5)", "; error: bad argument type: VLA-OBJECT 5"},
};
OBJECT_TABLE(DumpObject, kDumpObject);

// What the dump prints, as the object model's tables give it: properties
// in the order of their names, each class's with its bases', "(RO)" on
// the read-only ones, values in the LISP form; methods with how many
// arguments each takes.
TEST_F(ObjectModel, DumpPrintsPropertiesThenMethods) {
  std::FILE* file = std::tmpfile();
  lisp::out().sendTo(file);
  lisp::evalText("(setq o (vla-addpoint ms (vlax-3d-point 1 2 3))) (vlax-dump-object o T)");
  lisp::out().flush();
  lisp::out().sendTo(stdout);
  std::rewind(file);
  std::string printed;
  for (int c; (c = std::fgetc(file)) != EOF;) printed += static_cast<char>(c);
  std::fclose(file);
  // Objects print numbered in the order first printed, which other tests share.
  std::string application = printedOrError("(vlax-get-acad-object)"), document = printedOrError("doc");
  EXPECT_EQ(printed,
            "; IAcadPoint: AutoCAD Point Interface\n"
            "; Property values:\n"
            ";   Application (RO) = " + application + "\n"
            ";   Color = 256\n"
            ";   Coordinates = (1.0 2.0 3.0)\n"
            ";   Document (RO) = " + document + "\n"
            ";   Handle (RO) = \"21\"\n"
            ";   Layer = \"0\"\n"
            ";   Linetype = \"ByLayer\"\n"
            ";   LinetypeScale = 1.0\n"
            ";   Lineweight = -1\n"
            ";   ObjectID (RO) = 33\n"
            ";   ObjectName (RO) = \"AcDbPoint\"\n"
            ";   Thickness = 0.0\n"
            ";   Visible = -1\n"
            "; Methods supported:\n"
            ";   Copy ()\n"
            ";   Delete ()\n"
            ";   GetBoundingBox (2)\n"
            ";   Highlight (1)\n"
            ";   Move (2)\n"
            ";   Update ()\n");
}

}  // namespace
