// The control family: equality and types, symbols, errors caught as
// objects and handed to *error*, leaving a program, system variables and
// the host's commands.
#include "lisp_cases.h"

namespace {

const LispCase kControl[] = {
    {"(list (not nil) (null 1) (eq 'a 'a) (eq '(1) '(1)) (equal '(1 \"x\" (2.0)) '(1 \"x\" (2.0))) (equal 1.0 1.05 0.1))",
     "(T nil T nil T T)"},
    // Strings are atoms: eq finds equal ones the same, as equal does.
    {"(list (eq \"TEXT\" \"TEXT\") (eq \"TEXT\" \"text\") (eq (strcat \"a\" \"b\") \"ab\") (eq \"1\" 1))",
     "(T nil T nil)"},
    {"(mapcar 'type (list 1 1.5 \"s\" 'x '(1) nil car (lambda () 1) (vl-catch-all-apply '/ '(1 0))))",
     "(INT REAL STR SYM LIST nil SUBR USUBR VL-CATCH-ALL-APPLY-ERROR)"},
    {"(setq x 1) (list (boundp 'x) (boundp 'never-set) (set 'y 5) y (eval '(+ 1 2)) (eval 'x))", "(T nil 5 5 3 1)"},
    {"(boundp 1)", "; error: bad argument type: symbolp 1"},
    {"(list (vl-symbol-name 'abc) (vl-symbol-value 'PI) (vl-symbolp 'a) (vl-symbolp \"a\") (vl-load-com))",
     "(\"ABC\" 3.14159 T nil nil)"},
    // vl-catch-all-apply: the result, or the error as an object.
    {"(setq catchit (vl-catch-all-apply '/ '(50 0))) (list catchit (vl-catch-all-error-p catchit) (vl-catch-all-error-message catchit))",
     "(#<%catch-all-apply-error%> T \"divide by zero\")"},
    {"(list (vl-catch-all-apply '/ '(50 5)) (vl-catch-all-error-p 10) (vl-catch-all-apply '(lambda () (exit)) nil))",
     "(10 nil #<%catch-all-apply-error%>)"},
    {"(vl-catch-all-error-message (vl-catch-all-apply 'car '(1)))", "\"bad argument type: consp 1\""},
    {"(vl-catch-all-error-message 1)", "; error: bad argument type: vl-catch-all-apply-error 1"},
    {"(exit)", "; error: quit / exit abort"},
    {"(quit)", "; error: quit / exit abort"},
    // *error* sees the erring function's locals; afterwards they are restored.
    {"(setq v 'global) (defun *error* (msg) (setq seen (list msg v)) (princ)) (defun f (/ v) (setq v 'local) (car 1)) (f)",
     "; handled: bad argument type: consp 1"},
    {"(setq v 'global) (defun *error* (msg) (setq seen (list msg v))) (defun f (/ v) (setq v 'local) (car 1)) (f) (list seen v)",
     "((\"bad argument type: consp 1\" LOCAL) GLOBAL)"},
    {"(defun g (/ *error*) (defun *error* (m) (setq seen m)) (/ 1 0)) (g) (list seen *error*)",
     "(\"divide by zero\" nil)"},
    // Inside vl-catch-all-apply the handler is not called.
    {"(defun *error* (m) (setq seen m)) (setq seen nil) (vl-catch-all-apply 'car '(1)) seen", "nil"},
    // An error in the handler is not handed to it again: its own message shows.
    {"(defun *error* (m) (car m)) (car 1)", "; error: bad argument type: consp \"bad argument type: consp 1\""},
    {"(setq *error* 'not-a-function) (car 1)", "; error: bad argument type: consp 1"},
    {"(defun *error* (m) (setq seen m)) (exit) seen", "\"quit / exit abort\""},
    {"(list (*push-error-using-stack*) (*pop-error-mode*))", "(T T)"},
    // System variables, with a metric drawing's defaults.
    {"(mapcar 'getvar '(\"CMDECHO\" \"osmode\" \"CLAYER\" \"EXPERT\" \"FILEDIA\" \"DIMZIN\" \"LUNITS\" \"LUPREC\" \"AUPREC\"))",
     "(1 4133 \"0\" 0 1 8 2 4 0)"},
    {"(list (getvar \"NOSUCHVAR\") (setvar \"CMDECHO\" 0) (getvar \"cmdecho\") (setvar \"LTSCALE\" 2) (getvar \"LTSCALE\"))",
     "(nil 0 0 2 2.0)"},
    {"(list (setvar \"INSBASE\" '(1 2)) (getvar \"INSBASE\") (setvar \"USERS1\" \"x\") (getvar \"users1\"))",
     "((1 2) (1.0 2.0 0.0) \"x\" \"x\")"},
    {"(setvar \"CMDECHO\" 5)", "; error: AutoCAD variable setting rejected: \"CMDECHO\" 5"},
    {"(setvar \"CMDECHO\" \"1\")", "; error: AutoCAD variable setting rejected: \"CMDECHO\" \"1\""},
    {"(setvar \"DWGNAME\" \"x.dwg\")", "; error: AutoCAD variable setting rejected: \"DWGNAME\" \"x.dwg\""},
    // Variables scripts set that the console keeps but does not act on.
    {"(list (setvar \"APERTURE\" 5) (setvar \"UCSICON\" 0) (setvar \"FONTALT\" \"txt.shx\") (getvar \"fontalt\") (getvar \"TILEMODE\"))",
     "(5 0 \"txt.shx\" \"txt.shx\" 1)"},
    {"(setvar \"APERTURE\" 0)", "; error: AutoCAD variable setting rejected: \"APERTURE\" 0"},
    {"(list (mapcar 'getvar '(ISOLINES 3DOSMODE CELTSCALE MSLTSCALE DWGTITLED)) (setvar \"isolines\" 20) (setvar \"3DOSMODE\" 0) (setvar \"CELTSCALE\" 0.05))",
     "((4 139 1.0 1 0) 20 0 0.05)"},
    {"(setvar \"ISOLINES\" 2048)", "; error: AutoCAD variable setting rejected: \"ISOLINES\" 2048"},
    {"(setvar \"DWGTITLED\" 1)", "; error: AutoCAD variable setting rejected: \"DWGTITLED\" 1"},
    // The session's own, read-only: the clock, the user, the program.
    {"(mapcar 'type (mapcar 'getvar '(DATE CDATE MILLISECS LOGINNAME TDCREATE TDUPDATE PLATFORM DWGPREFIX SAVENAME VIEWCTR)))",
     "(REAL REAL INT STR REAL REAL STR STR STR LIST)"},
    {"(list (> (getvar \"DATE\") 2460000.0) (> (getvar \"CDATE\") 20240101.0) (>= (getvar \"MILLISECS\") 0))",
     "(T T T)"},
    {"(mapcar 'getvar '(DWGNAME PRODUCT ACADVER AREA PERIMETER VIEWSIZE LIMMIN LIMMAX EXTMIN))",
     "(\"Drawing1.dwg\" \"AutoCAD\" \"25.0s (LMS Tech)\" 0.0 0.0 297.0 (0.0 0.0 0.0) (420.0 297.0 0.0) (1.0e+20 1.0e+20 1.0e+20))"},
    {"(setvar \"DATE\" 1.0)", "; error: AutoCAD variable setting rejected: \"DATE\" 1.0"},
    {"(setvar \"NOSUCHVAR\" 1)", "; error: AutoCAD variable setting rejected: \"NOSUCHVAR\" 1"},
    {"(getvar 1)", "; error: bad argument type: stringp 1"},
    // A variable may be named by a symbol.
    {"(list (getvar 'cmdecho) (setvar 'cmdecho 0) (getvar \"CMDECHO\") (getvar 'nosuchvar))", "(1 0 0 nil)"},
    // The host's settings first, then the process's environment.
    {"(list (setenv \"ZqTestSetting\" \"on\") (getenv \"ZQTESTSETTING\") (getenv \"ZQ_NO_SUCH_SETTING\") (= (type (getenv \"PATH\")) (quote STR)))",
     "(\"on\" \"on\" nil T)"},
    {"(setenv \"X\" 1)", "; error: bad argument type: stringp 1"},
    // atoms-family: bound symbols, as symbols or names.
    {"(setq bound-here 1) (list (atoms-family 1 '(\"CAR\" \"BOUND-HERE\" \"NEVER-BOUND\")) (atoms-family 0 '(\"car\"))"
     "(and (member 'BOUND-HERE (atoms-family 0)) (member \"SETQ\" (atoms-family 1)) T) (member 'NEVER-BOUND (atoms-family 0)))",
     "((\"CAR\" \"BOUND-HERE\" nil) (CAR) T nil)"},
    {"(atoms-family 2)", "; error: bad argument value: 2"},
    // The blackboard is apart from the document's symbols; one document.
    {"(setq shared 'doc) (list (vl-bb-set 'shared 'board) (vl-bb-ref 'shared) shared (vl-bb-ref 'never-set)"
     "(vl-doc-set 'docvar 5) docvar (vl-doc-ref 'shared) (vl-propagate 'shared))",
     "(BOARD BOARD DOC nil 5 5 DOC DOC)"},
    {"(vl-bb-ref \"x\")", "; error: bad argument type: symbolp \"x\""},
    // CMDACTIVE is the command line's: read-only to scripts.
    {"(list (getvar \"CMDACTIVE\") (vl-catch-all-error-p (vl-catch-all-apply 'setvar '(\"CMDACTIVE\" 1))))", "(0 T)"},
};

class Control : public LispTable {};
TEST_P(Control, AnswersAsTheReferenceSays) { check(); }
INSTANTIATE_TEST_SUITE_P(Cases, Control, ::testing::ValuesIn(kControl), lispCaseName);

}  // namespace
