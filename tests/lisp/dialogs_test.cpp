// The dialogs family without the user: a .dcl file written and read, its
// tiles set and read by the script, lists filled, and what a file or a
// call that is wrong answers. (start_dialog's part from the input is a
// script test: tests/lisp/dialog.lsp.)
#include "lisp_cases.h"

namespace {

// (dcl name text): the file written anew, then loaded; its id.
#define DCL "(defun dcl (name text / f) (setq f (open name \"w\")) (princ text f) (close f) (load_dialog name)) "

// (setq id ...): a form of an edit box, a toggle, a radio row and a list, with OK and Cancel, in a
// file of its row's own: the rows run at once in one folder.
#define FORM(file)                                                                                              \
  "(setq id (dcl \"" file "\" \"form : dialog { label = \\\"Form\\\"; : edit_box { key = \\\"name\\\"; " \
  "value = \\\"WALLS\\\"; edit_width = 12; } : toggle { key = \\\"on\\\"; } : radio_row { key = \\\"side\\\"; "  \
  ": radio_button { key = \\\"left\\\"; } : radio_button { key = \\\"right\\\"; value = \\\"1\\\"; } } "         \
  ": list_box { key = \\\"items\\\"; } ok_cancel; }\")) "

const LispCase kDialogs[] = {
    {DCL "(list (> (dcl \"dialogs_empty.dcl\" \"\") 0) (new_dialog \"none\" 1) (new_dialog \"none\" 999))",
     "(T nil nil)"},
    // Values as the file gives them; a radio cluster's value is its chosen button.
    {DCL FORM("dialogs_form1.dcl")
     "(new_dialog \"form\" id) (list (get_tile \"name\") (get_tile \"on\") (get_tile \"side\") (get_tile \"right\")"
     "(get_attr \"name\" \"edit_width\") (get_attr \"name\" \"nosuch\") (get_tile \"nosuch\") (get_tile \"accept\"))",
     "(\"WALLS\" \"0\" \"right\" \"1\" \"12\" nil nil \"\")"},
    {DCL FORM("dialogs_form2.dcl")
     "(new_dialog \"form\" id) (set_tile \"left\" \"1\") (setq after-left (list (get_tile \"side\") (get_tile \"right\")))"
     "(set_tile \"side\" \"right\") (list after-left (get_tile \"left\") (get_tile \"right\") (set_tile \"name\" \"DOORS\") (get_tile \"name\"))",
     "((\"left\" \"0\") \"0\" \"1\" \"DOORS\" \"DOORS\")"},
    // Lists: begun anew, appended to, an item changed.
    {DCL FORM("dialogs_form3.dcl")
     "(new_dialog \"form\" id) (list (start_list \"items\") (add_list \"a\") (add_list \"b\") (end_list)"
     "(start_list \"items\" 1 0) (add_list \"A\") (end_list) (start_list \"items\" 2) (add_list \"c\") (end_list)"
     "(mode_tile \"items\" 1) (action_tile \"items\" \"(princ)\") (done_dialog 3))",
     "(\"items\" \"a\" \"b\" nil \"items\" \"A\" nil \"items\" \"c\" nil nil T (100 100))"},
    {DCL "(dcl \"dialogs_bad.dcl\" \"d : dialog { : nosuchtile { } }\")", "-1"},
    {DCL "(dcl \"dialogs_open.dcl\" \"d : dialog { label = \\\"x\\\";\")", "-1"},
    {"(term_dialog) (get_tile \"x\")", "; error: no dialog box is open"},
    {"(load_dialog 1)", "; error: bad argument type: stringp 1"},
};

class Dialogs : public LispTable {};
TEST_P(Dialogs, AnswersAsTheReferenceSays) { check(); }
INSTANTIATE_TEST_SUITE_P(Cases, Dialogs, ::testing::ValuesIn(kDialogs), lispCaseName);

}  // namespace
