// The files family: files copied, renamed, deleted and measured, folders
// made and listed, and names taken apart, in the current folder. Each row
// clears what an earlier run of it left.
#include "lisp_cases.h"

namespace {

// (fresh name text): the file written anew with the text.
#define FRESH                                                                                               \
  "(defun fresh (name text / f) (vl-file-delete name) (setq f (open name \"w\")) (princ text f) (close f) " \
  "name) "

const LispCase kFiles[] = {
    {FRESH
     "(fresh \"files_a.txt\" \"hello\") (vl-file-delete \"files_b.txt\")"
     "(list (vl-file-copy \"files_a.txt\" \"files_b.txt\") (vl-file-copy \"files_a.txt\" \"files_b.txt\")"
     "(vl-file-copy \"files_a.txt\" \"files_b.txt\" T) (vl-file-size \"files_b.txt\") (vl-file-copy \"files_none.txt\" \"files_c.txt\"))",
     "(5 nil 10 10 nil)"},
    {FRESH
     "(fresh \"files_r.txt\" \"x\") (vl-file-delete \"files_s.txt\")"
     "(list (vl-file-rename \"files_r.txt\" \"files_s.txt\") (findfile \"files_r.txt\") (vl-file-rename \"files_none.txt\" \"files_t.txt\")"
     "(vl-file-delete \"files_s.txt\") (vl-file-delete \"files_s.txt\"))",
     "(T nil nil T nil)"},
    {FRESH
     "(fresh \"files_e.txt\" \"\") (list (vl-file-size \"files_e.txt\") (vl-file-size \"files_none.txt\") (vl-file-size \".\"))",
     "(0 nil 0)"},
    {FRESH
     "(setq when (vl-file-systime (fresh \"files_t.txt\" \"t\"))) (list (length when) (> (car when) 2000) (<= 1 (cadr when) 12) (vl-file-systime \"files_none.txt\"))",
     "(7 T T nil)"},
    // Folders: made once, listed by kind and pattern, in order of name.
    {FRESH
     "(vl-mkdir \"files_dir\") (fresh \"files_dir/b.lsp\" \"\") (fresh \"files_dir/a.lsp\" \"\") (fresh \"files_dir/c.txt\" \"\") (vl-mkdir \"files_dir/sub\")"
     "(list (vl-mkdir \"files_dir\") (vl-file-directory-p \"files_dir\") (vl-file-directory-p \"files_dir/a.lsp\")"
     "(vl-directory-files \"files_dir\" \"*.lsp\") (vl-directory-files \"files_dir\" nil 1) (vl-directory-files \"files_dir\" nil -1)"
     "(vl-directory-files \"files_none\"))",
     "(nil T nil (\"a.lsp\" \"b.lsp\") (\"a.lsp\" \"b.lsp\" \"c.txt\") (\".\" \"..\" \"sub\") nil)"},
    {"(list (vl-filename-base \"c:\\\\acadwin\\\\acad.exe\") (vl-filename-base \"/a/b.c/name\") (vl-filename-directory \"c:\\\\acadwin\\\\acad.exe\")"
     "(vl-filename-directory \"acad.exe\") (vl-filename-extension \"c:/acadwin/acad.exe\") (vl-filename-extension \"a.b/readme\"))",
     "(\"acad\" \"name\" \"c:\\\\acadwin\" \"\" \".exe\" nil)"},
    {"(vl-mkdir \"files_tmp\") (list (vl-filename-mktemp \"app.del\" \"files_tmp\") (vl-filename-mktemp nil \"files_tmp\" \".lsp\") (vl-filename-mktemp \"files_tmp/x\"))",
     "(\"files_tmp/app001.del\" \"files_tmp/$VL~~001.lsp\" \"files_tmp/x001\")"},
    {"(vl-file-size 1)", "; error: bad argument type: stringp 1"},
};

class Files : public LispTable {};
TEST_P(Files, AnswersAsTheReferenceSays) { check(); }
INSTANTIATE_TEST_SUITE_P(Cases, Files, ::testing::ValuesIn(kFiles), lispCaseName);

}  // namespace
