// The numbers family: arithmetic, comparison, the math library, bits,
// points, and numbers as text under the system variables that shape it.
#include "lisp_cases.h"

namespace {

const LispCase kMath[] = {
    // Integers stay integers (32 bits, wrapping) until a real joins.
    {"(list (+) (+ 1 2 3) (- 10 4 3) (- 5) (* 2 3) (/ 7 2) (/ 7 2.0) (1+ 5) (1- 5.0))", "(0 6 3 -5 6 3 3.5 6 4.0)"},
    {"(+ 2147483647 1)", "-2147483648"},
    // Two integers, the common case, wrap alike; the smallest and largest
    // integers are held whole.
    {"(list (- -2147483648 1) (* 65536 65536) (* -3 7) (- 2 -2147483647) (+ 1 2.5) (- 2147483647) -2147483648)",
     "(2147483647 0 -21 -2147483647 3.5 -2147483647 -2147483648)"},
    {"(list (eq 7 7) (eq 7 7.0) (equal 7 7.0) (eq -2147483648 (+ 2147483647 1)) (type 1))", "(T nil T T INT)"},
    {"(- 1 \"2\")", "; error: bad argument type: numberp: \"2\""},
    {"(list (< 2 1) (> 1 2) (>= 2 2) (< 1 2.5) (> \"b\" \"a\"))", "(nil nil T T T)"},
    {"(list (rem 7 3) (rem 7.5 2) (abs -4) (min 3 1 2) (max 3 1 2.0))", "(1 1.5 4 1 3.0)"},
    {"(/ 1 0)", "; error: divide by zero"},
    {"(+ 1 \"2\")", "; error: bad argument type: numberp: \"2\""},
    // = and /= compare numbers by value, strings by content, the rest by identity.
    {"(list (= 4 4.0) (= 499 499 500) (= \"me\" \"me\") (= \"me\" \"you\") (= 2.4 2.4 2.4) (= 5))",
     "(T nil T nil T T)"},
    {"(list (= (type \"aaa\") 'STR) (= 'a 'a) (= 'a 'b) (= nil nil) (= 1 \"1\") (= '(1) '(1)))", "(T T nil T nil nil)"},
    {"(setq l '(1)) (list (= l l) (/= l l))", "(T nil)"},
    {"(list (/= 10 20) (/= \"you\" \"you\") (/= 10 20 10 20 20) (/= 10 20 10 20) (/= 'a nil))", "(T nil nil T T)"},
    {"(list (< 1 2 3) (< 1 3 2) (> 3 2) (<= 2 2) (>= 1 2) (< \"a\" \"b\"))", "(T nil T T nil T)"},
    {"(< 1 \"a\")", "; error: bad argument type: stringp 1"},
    {"(list (zerop 0.0) (minusp -1) (numberp 1.5) (numberp \"1\"))", "(T T T nil)"},
    // The math library.
    {"(list (sqrt 16) (expt 2 10) (expt 2 -1) (expt 2.0 0.5) (exp 1) (log (exp 2)))",
     "(4.0 1024 0 1.41421 2.71828 2.0)"},
    {"(list (expt 1 2000000000) (expt -1 2000000001) (expt 3 40) (fix (- (expt 10.0 400) (expt 10.0 400))) (rtos (expt 10.0 400)))",
     "(1 -1 689956897 1.#QNAN \"1.#INF\")"},
    {"(sqrt -1)", "; error: function undefined for argument: -1"},
    {"(log 0)", "; error: function undefined for argument: 0"},
    {"(list (sin 0) (cos 0) (atan 1) (atan 1 0) (atan -1 -1) PI)", "(0.0 1.0 0.785398 1.5708 -2.35619 3.14159)"},
    {"(list (fix 3.7) (fix -3.7) (fix 5) (fix 1e20) (float 2))", "(3 -3 5 1.0e+20 2.0)"},
    {"(list (gcd 12 18) (logand 7 12 6) (logand) (logior 1 2 8) (lsh 1 4) (lsh 16 -2) (lsh -1 -28) (~ 5))",
     "(6 4 0 11 16 4 15 -6)"},
    {"(list (boole 1 12 5) (boole 6 6 5) (boole 7 6 5) (boole 8 6 5))", "(4 3 7 -8)"},
    {"(gcd 0 5)", "; error: bad argument value: positive 0"},
    // Points: a 2D point makes the measure 2D.
    {"(list (distance '(0 0) '(3 4)) (distance '(0 0 0) '(1 2 2)) (distance '(0 0) '(3 4 12)))", "(5.0 3.0 5.0)"},
    {"(list (angle '(0 0) '(1 1)) (angle '(0 0) '(0 -1)) (polar '(1 1 0) 0 5) (polar '(0 0) PI 1))",
     "(0.785398 4.71239 (6.0 1.0 0.0) (-1.0 1.22465e-16))"},
    {"(list (inters '(0 0) '(2 2) '(0 2) '(2 0)) (inters '(0 0) '(1 1) '(0 4) '(4 0)) (inters '(0 0) '(1 1) '(0 4) '(4 0) nil))",
     "((1.0 1.0) nil (2.0 2.0))"},
    {"(list (inters '(0 0) '(1 0) '(0 1) '(1 1) nil) (inters '(0 0 0) '(2 2 2) '(0 2 1) '(2 0 1)))",
     "(nil (1.0 1.0 1.0))"},
    {"(distance '(1) '(2 3))", "; error: bad argument type: 2D/3D point: (1)"},
    // Numbers as text: a metric drawing suppresses trailing zeros (DIMZIN 8).
    {"(list (rtos 17.5) (rtos 17.5 2 2) (rtos 17.5 1 4) (rtos 17.5 3 2) (rtos 17.5 4 2) (rtos 17.5 5 2) (rtos 3 2 2))",
     "(\"17.5\" \"17.5\" \"1.75E+01\" \"1'-5.5\\\"\" \"1'-5 1/2\\\"\" \"17 1/2\" \"3\")"},
    {"(setvar \"DIMZIN\" 0) (list (rtos 17.5) (rtos 17.5 2 2) (rtos 17.5 1 4) (rtos 17.5 3 2) (rtos 0.5 5 3) (rtos -0.0001 2 2))",
     "(\"17.5000\" \"17.50\" \"1.7500E+01\" \"1'-5.50\\\"\" \"1/2\" \"0.00\")"},
    {"(setvar \"DIMZIN\" 12) (list (rtos 0.5 2 4) (rtos 12.0 2 4) (rtos 0.0 2 2))", "(\".5\" \"12\" \"0\")"},
    {"(setvar \"DIMZIN\" 1) (list (rtos 5.5 3 1) (rtos 24 3 1) (rtos 24 4 0))",
     "(\"0'-5.5\\\"\" \"2'-0.0\\\"\" \"2'-0\\\"\")"},
    {"(setvar \"UNITMODE\" 1) (list (rtos 17.5 3 2) (rtos 17.5 4 2) (rtos 17.5 5 2))",
     "(\"1'5.5\\\"\" \"1'5-1/2\\\"\" \"17-1/2\")"},
    {"(setvar \"LUNITS\" 5) (setvar \"LUPREC\" 3) (rtos 2.375)", "\"2 3/8\""},
    {"(list (angtos 0.785398 0 4) (angtos PI 1 4) (angtos 1.0 3 4) (angtos 0.785398 2 4) (angtos (* PI 2.5) 0 0))",
     "(\"45\" \"180d0'0\\\"\" \"1r\" \"50g\" \"90\")"},
    {"(list (angtos 0.785398 4 4) (angtos (/ PI 2) 4) (angtos 2.0 1 2) (angtos 2.0 1 6) (angtos -0.5 0 2))",
     "(\"N 45d0'0\\\" E\" \"N\" \"114d35'\" \"114d35'29.61\\\"\" \"331.35\")"},
    {"(list (distof \"17.5\") (distof \"1.75E+01\" 1) (distof \"1'-5.5\\\"\" 3) (distof \"1'5 1/2\\\"\" 4) (distof \"17 1/2\" 5) (distof \"x\"))",
     "(17.5 17.5 17.5 17.5 17.5 nil)"},
    {"(list (atof \"2.5x\") (atof \"x\") (atoi \"42x\") (atoi \"99999999999\") (itoa -12))",
     "(2.5 0.0 42 2147483647 \"-12\")"},
    {"(rtos 1 9)", "; error: bad argument value: 9"},
    // cvunit: the host's units by name, any case and spacing; kinds do not mix.
    {"(list (cvunit 1 \"inch\" \"millimeters\") (cvunit 180 \"degree\" \"RADIAN\") (cvunit 1 \"sq  foot\" \"sq inches\") (cvunit '(1 2.5) \"meter\" \"cm\"))",
     "(25.4 3.14159 144.0 (100.0 250.0))"},
    {"(list (cvunit 1 \"inch\" \"degree\") (cvunit 1 \"furlong\" \"m\") (cvunit '(1 2) \"inch\" \"hour\"))",
     "(nil nil nil)"},
    {"(cvunit \"1\" \"inch\" \"mm\")", "; error: bad argument type: numberp: \"1\""},
};

class Math : public LispTable {};
TEST_P(Math, AnswersAsTheReferenceSays) { check(); }
INSTANTIATE_TEST_SUITE_P(Cases, Math, ::testing::ValuesIn(kMath), lispCaseName);

}  // namespace
