// The strings family. Strings are the script's bytes: characters of valid
// UTF-8 count one each, other bytes (a Windows code page) pass unchanged
// and count one each.
#include "lisp_cases.h"

#include "printer.h"
#include "tests/common/wildcard_cases.h"
#include "value.h"

namespace {

const LispCase kStrings[] = {
    {"(list (strcat \"ab\" \"cd\") (strcat) (strlen \"abc\" \"de\") (strlen) (strlen \"日本語\"))",
     "(\"abcd\" \"\" 5 0 3)"},
    {"(list (substr \"日本語abc\" 2 3) (substr \"abc\" 2) (substr \"abc\" 5) (substr \"abc\" 1 0) (substr \"abc\" 2 99))",
     "(\"本語a\" \"bc\" \"\" \"\" \"bc\")"},
    {"(substr \"abc\" 0)", "; error: bad argument value: positive 0"},
    {"(strcat \"a\" 1)", "; error: bad argument type: stringp 1"},
    // Bytes that are not UTF-8 are characters of their own and come back as they were.
    {"(setq s \"caf\\351 \\223\\372\") (list (strlen s) (= (substr s 1 4) \"caf\\351\") (strcase s) (vl-string->list (substr s 4 1)))",
     "(7 T \"CAF\351 \223\372\" (56553))"},
    {"(list (strlen \"\\303\\251\\303\") (vl-list->string (vl-string->list \"a\\351b\")) (chr 56553))",
     "(2 \"a\351b\" \"\351\")"},
    {"(list (strcase \"éàü straße ñ\") (strcase \"ÉÀÜ ДОМ ΣΑΣ Ǆ\" t) (strcase \"ąčęłž ÿ\") (strcase \"ＡＢ\" t))",
     "(\"ÉÀÜ STRAßE Ñ\" \"éàü дом σασ Ǆ\" \"ĄČĘŁŽ Ÿ\" \"ａｂ\")"},
    {"(list (ascii \"A\") (ascii \"\") (ascii \"日\") (chr 65) (chr 26085) (chr 0))", "(65 0 26085 \"A\" \"日\" \"\")"},
    {"(list (read \"hello there\") (read \"(a b . c)\") (read \"\\\"s\\\"\") (read \"\") (read \"1.5\"))",
     "(HELLO (A B . C) \"s\" nil 1.5)"},
    {"(read \"(a\")", "; error: malformed list on input"},
    {"(list (vl-prin1-to-string \"a\\\"b\") (vl-princ-to-string \"a\\\"b\") (vl-princ-to-string '(1 \"x\")))",
     "(\"\\\"a\\\\\\\"b\\\"\" \"a\\\"b\" \"(1 x)\")"},
    {"(list (vl-string->list \"ab\") (vl-list->string '(72 105)) (vl-list->string nil) (vl-string-elt \"May the Force\" 8))",
     "((97 98) \"Hi\" \"\" 70)"},
    {"(vl-string-elt \"abc\" 3)", "; error: bad argument value: string position out of range 3"},
    {"(list (vl-string-search \"foo\" \"pfooyey on you\") (vl-string-search \"who\" \"pfooyey\") (vl-string-search \"foo\" \"fooey-more-fooey\" 1) (vl-string-search \"€\" \"€abc中€\" 1))",
     "(1 nil 11 5)"},
    {"(list (vl-string-subst \"Obi-wan\" \"Ben\" \"Ben Kenobi Ben\") (vl-string-subst \"Obi-wan\" \"Ben\" \"ben Kenobi\") (vl-string-subst \"X\" \"Ben\" \"Ben \\\"Ben\\\"\" 3))",
     "(\"Obi-wan Kenobi Ben\" \"ben Kenobi\" \"Ben \\\"X\\\"\")"},
    {"(list (vl-string-position (ascii \"z\") \"azbzlmnqc\") (vl-string-position 122 \"azbzlmnqc\" nil t) (vl-string-position 120 \"azbzc\") (vl-string-position (ascii \"€\") \"中€\" 0))",
     "(1 3 nil 1)"},
    {"(list (vl-string-translate \"abcABC\" \"123123\" \"A is for Apple\") (vl-string-translate \"abc\" \"x\" \"cab\"))",
     "(\"1 is for 1pple\" \"cxb\")"},
    {"(list (vl-string-trim \" \\t\\n\" \" \\t\\n why \\t\\n\") (vl-string-left-trim \" \" \"  x \") (vl-string-right-trim \" \" \"  x \") (vl-string-trim \"ab\" \"abab\"))",
     "(\"why\" \"x \" \"  x\" \"\")"},
    {"(list (acad_strlsort '(\"b\" \"d\" \"a\" \"B\")) (acad_strlsort '(\"う\" \"あ\")) (acad_strlsort '(\"a\" 1)) (acad_strlsort nil))",
     "((\"B\" \"a\" \"b\" \"d\") (\"あ\" \"う\") nil nil)"},
    {"(wcmatch \"a\" 1)", "; error: bad argument type: stringp 1"},
    {"(list (strcase \"abc\") (strcase \"ABC\" t) (strcase \"MiXeD\" nil))", "(\"ABC\" \"abc\" \"MIXED\")"},
};

class Strings : public LispTable {};
TEST_P(Strings, AnswersAsTheReferenceSays) { check(); }
INSTANTIATE_TEST_SUITE_P(Cases, Strings, ::testing::ValuesIn(kStrings), lispCaseName);

// wcmatch answers every shared wild-card row as the matcher itself does.
class Wcmatch : public ::testing::TestWithParam<WildcardCase> {
 protected:
  static void SetUpTestSuite() { lisp::registerCoreBuiltins(); }
};

TEST_P(Wcmatch, MatchesAsTheHostMatches) {
  const WildcardCase& c = GetParam();
  std::string call =
      "(wcmatch " + lisp::printed(lisp::makeString(c.text)) + " " + lisp::printed(lisp::makeString(c.pattern)) + ")";
  EXPECT_EQ(evaluate(call), c.matches ? "T" : "nil") << call;
}

INSTANTIATE_TEST_SUITE_P(Shared, Wcmatch, ::testing::ValuesIn(kWildcardCases), WildcardCaseName());

}  // namespace
