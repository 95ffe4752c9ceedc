// The input/output family on its own: text files written and read back,
// printing into them, and the handle's life. (Prompts answered from
// standard input are script tests: tests/lisp/prompts.lsp.)
#include "lisp_cases.h"

namespace {

const LispCase kInputOutput[] = {
    {"(setq f (open \"io_lines.txt\" \"w\")) (write-line \"first\" f) (write-line \"日本\\351\" f) (close f)"
     "(setq f (open \"io_lines.txt\" \"r\")) (setq lines (list (read-line f) (read-line f) (read-line f))) (close f) lines",
     "(\"first\" \"日本\351\" nil)"},
    {"(setq f (open \"io_append.txt\" \"w\")) (princ \"a\" f) (close f) (setq f (open \"io_append.txt\" \"a\"))"
     "(prin1 \"b\" f) (print 'c f) (close f) (setq f (open \"io_append.txt\" \"r\")) (list (read-line f) (read-line f) (read-line f))",
     "(\"a\\\"b\\\"\" \"C \" nil)"},
    {"(list (open \"no/such/folder/file.txt\" \"r\") (open \"no_such_file.txt\" \"r\"))", "(nil nil)"},
    // Files print as #<FILE @n>, numbered in order of opening.
    {"(setq f (open \"io_type.txt\" \"w\")) (list (type f) (wcmatch (vl-prin1-to-string f) \"`#<FILE `@#*>\"))",
     "(FILE T)"},
    {"(open \"io_mode.txt\" \"x\")", "; error: bad argument value: \"x\""},
    // A closed handle, or one opened for the other direction, is refused.
    {"(setq f (open \"io_twice.txt\" \"w\")) (close f) (wcmatch (vl-catch-all-error-message (vl-catch-all-apply 'close (list f))) \"bad argument type: streamp `#<FILE `@#*>\")",
     "T"},
    {"(setq f (open \"io_closed.txt\" \"w\")) (close f) (wcmatch (vl-catch-all-error-message (vl-catch-all-apply 'write-line (list \"x\" f))) \"bad argument type: filep `#<FILE `@#*>\")",
     "T"},
    {"(setq f (open \"io_readonly.txt\" \"w\")) (close f) (setq f (open \"io_readonly.txt\" \"r\")) (wcmatch (vl-catch-all-error-message (vl-catch-all-apply 'princ (list \"x\" f))) \"bad argument type: filep*\")",
     "T"},
    {"(setq f (open \"io_crlf.txt\" \"w\")) (princ \"one\\r\\ntwo\" f) (close f) (setq f (open \"io_crlf.txt\" \"r\")) (list (read-line f) (read-line f))",
     "(\"one\" \"two\")"},
    {"(list (prompt \"\") (terpri) (alert \"\") (princ) (write-line \"\"))", "(nil nil nil  \"\")"},
    // What could not be written is an error when the file is closed.
    {"(setq f (open \"/dev/full\" \"w\")) (write-line \"lost\" f) (close f)",
     "; error: file cannot be written: /dev/full: No space left on device"},
    {"(load \"no such file\")", "; error: LOAD failed: \"no such file\""},
    {"(load \"no such file\" 'missing)", "MISSING"},
    // findfile and load look in the current folder (then the support path).
    {"(setq f (open \"io_find.lsp\" \"w\")) (princ \"(setq found 42)\" f) (close f)"
     "(list (findfile \"io_find.lsp\") (load \"io_find\") found (findfile \"io_no_such.lsp\") (findfile \"no/io_find.lsp\"))",
     "(\"io_find.lsp\" 42 42 nil nil)"},
    // menucmd: DIESEL after "M=", nested calls evaluated first; other menu calls nil.
    {"(list (menucmd \"M=$(+, $(getvar, thickness), 10)\") (menucmd \"M=$(/,1,4) $(*,2,2.5)\") (menucmd \"M=$(if,$(=,$(getvar,cmdecho),1),on,off)\") (menucmd \"P1=*\"))",
     "(\"10\" \"0.25 5\" \"on\" nil)"},
    {"(menucmd \"M=$(substr,ABCDEF,2,3) $(strlen,hello) $(upper,abc) $(eq,a,a) $(nth,1,x,y,z) $(index,2,\\\"a,b,c\\\") $(and,6,3) $(fix,2.7)\")",
     "\"BCD 5 ABC 1 y c 2 2\""},
    {"(menucmd \"M=$(edtime,2460000.5,YYYY-MO-DD HH:MM:SS.MSEC Ddd MONTH D/M/YY)\")",
     "\"2023-02-25 00:00:00.000 Sat FEBRUARY 25/2/23\""},
    {"(list (menucmd \"M=$(nosuch,1)\") (menucmd \"M=$(+,a)\") (menucmd \"M=$(/,1,0)\") (menucmd \"M=$(+,1\") (menucmd \"M=plain\"))",
     "(\"$(nosuch)?\?\" \"$(+,?\?)\" \"$(/,?\?)\" \"$?\" \"plain\")"},
};

class InputOutput : public LispTable {};
TEST_P(InputOutput, AnswersAsTheReferenceSays) { check(); }
INSTANTIATE_TEST_SUITE_P(Cases, InputOutput, ::testing::ValuesIn(kInputOutput), lispCaseName);

}  // namespace
