// The lists family: building, taking apart, searching, and applying a
// function over lists.
#include "lisp_cases.h"

namespace {

const LispCase kLists[] = {
    {"(setq l '(a b c)) (list (car l) (cdr l) (cadr l) (caddr l) (nth 1 l) (nth 9 l) (nth -1 l) (last l) (car nil))",
     "(A (B C) B C B nil nil C nil)"},
    {"(setq l '((1 2) (3 4) (5 6) (7 8))) (list (caar l) (cdar l) (cadar l) (caadr l) (cdddr l) (cadddr l) (caaddr l))",
     "(1 (2) 2 3 ((7 8)) (7 8) 5)"},
    {"(setq d '(((1 . 2)))) (list (caaar d) (cdaar d) (cddddr '(1 2 3 4 5)) (cadddr '(1 2 3)))", "(1 2 (5) nil)"},
    {"(car 1)", "; error: bad argument type: consp 1"},
    {"(list (cons 1 '(2)) (cons 1 2) (append '(1) nil '(2 3)) (append) (reverse '(1 2 3)) (length '(1 2)) (list))",
     "((1 2) (1 . 2) (1 2 3) nil (3 2 1) 2 nil)"},
    {"(length '(1 . 2))", "; error: bad argument type: listp (1 . 2)"},
    {"(list (member 'b '(a b c)) (member 'z '(a b c)) (member '(1) '(0 (1) 2)))", "((B C) nil ((1) 2))"},
    {"(list (assoc 8 '((0 . \"LINE\") (8 . \"0\"))) (assoc \"b\" '((\"a\" 1) (\"b\" 2))) (assoc 9 '((0 . \"x\"))))",
     "((8 . \"0\") (\"b\" 2) nil)"},
    // An integer key finds a real key of its value and the other way round;
    // elements that are not lists are passed over.
    {"(list (assoc 1 '((1.0 . a) (1 . b))) (assoc 2.0 '(x (2 . c))) (assoc nil '((nil . d))) (assoc 3 '(3 (4))))",
     "((1.0 . A) (2 . C) (nil . D) nil)"},
    {"(list (assoc 1 '((1 . a) . 2)) (last '(1 2 3)) (last nil) (reverse nil))", "((1 . A) 3 nil nil)"},
    {"(assoc 5 '((1 . a) . 2))", "; error: bad argument type: listp ((1 . A) . 2)"},
    {"(reverse '(1 2 . 3))", "; error: bad argument type: listp (1 2 . 3)"},
    {"(last '(1 . 2))", "; error: bad argument type: listp (1 . 2)"},
    {"(mapcar '1+ '(1 . 2))", "; error: bad argument type: listp (1 . 2)"},
    // subst replaces the elements of the list, not what lies deeper.
    {"(list (subst 'qq 'b '(a b (b) c b)) (subst '(8 . \"NEW\") '(8 . \"0\") '((0 . \"LINE\") (8 . \"0\"))))",
     "((A QQ (B) C QQ) ((0 . \"LINE\") (8 . \"NEW\")))"},
    {"(list (mapcar '+ '(1 2 3) '(10 20)) (mapcar '(lambda (x) (* x x)) '(1 2 3)) (mapcar (function 1+) '(1 2)))",
     "((11 22) (1 4 9) (2 3))"},
    {"(list (apply '+ '(1 2 3)) (apply 'strcat '(\"a\" \"b\")) (apply (lambda (a b) (- a b)) '(10 3)))",
     "(6 \"ab\" 7)"},
    {"(mapcar 'nosuch '(1))", "; error: no function definition: NOSUCH"},
    // and and or are special forms, yet apply and mapcar call them.
    {"(list (apply 'and '(1 2 T)) (apply 'and '(1 nil)) (apply 'and nil) (apply 'or '(nil T)) (apply 'or nil) (mapcar 'or '(nil 1) '(nil nil)))",
     "(T nil T T nil (nil T))"},
    {"(apply 'if '(T 1))", "; error: bad function: #<SUBR @IF>"},
    // A list is called as a function: a quoted lambda, held by a variable or
    // a parameter, and defun-q's (args body...), which stays a list.
    {"(setq f '(lambda (x) (* 2 x))) (defun twice (g x) (g (g x))) (list (f 3) (twice f 1) (twice '(lambda (y) (+ y 1)) 4) (apply f '(5)))",
     "(6 4 6 10)"},
    {"(defun-q dq (a / b) (setq b (* a a)) b) (list dq (dq 5) (eq (defun-q-list-ref 'dq) dq) (mapcar 'dq '(1 2)))",
     "(((A / B) (SETQ B (* A A)) B) 25 T (1 4))"},
    {"(defun-q dq (a) a) (list (defun-q-list-set 'dq '((x) (list x x))) (dq 7) (defun-q-list-ref 'dq) (defun-q-list-ref 'car))",
     "(DQ (7 7) ((X) (LIST X X)) nil)"},
    {"(defun-q-list-set 'dq '(1 2))", "; error: bad function: (1 2)"},
    {"(setq notfn '(1 2)) (notfn 1)", "; error: no function definition: NOTFN"},
    {"((list 'lambda '(x) '(+ x 1)) 1)", "2"},
    {"(list (listp nil) (listp 1) (atom 'a) (atom '(1)) (vl-consp nil) (vl-consp '(1)) (vl-consp 1))",
     "(T nil T nil nil T nil)"},
    {"(list (vl-list-length '(1 2 3)) (vl-list-length '(1 . 2)) (vl-list-length nil))", "(3 nil 0)"},
    {"(list (vl-list* 1) (vl-list* 1 2) (vl-list* 1 2 '(3 4)) (vl-list* '(0) nil))", "(1 (1 . 2) (1 2 3 4) ((0)))"},
    {"(list (vl-position 'c '(a b c)) (vl-position '(1) '(0 (1))) (vl-position 'z '(a)))", "(2 1 nil)"},
    {"(list (vl-remove 'b '(a b c b)) (vl-remove PI (list PI t 0 \"abc\")) (vl-remove 1 nil))",
     "((A C) (T 0 \"abc\") nil)"},
    {"(list (vl-remove-if 'minusp '(1 -2 3 -4)) (vl-remove-if-not 'minusp '(1 -2 3 -4)) (vl-remove-if 'numberp '(a 1)))",
     "((1 3) (-2 -4) (A))"},
    {"(list (vl-member-if 'minusp '(1 -2 3)) (vl-member-if-not 'numberp '(1 a 2)) (vl-member-if 'minusp '(1 2)))",
     "((-2 3) (A 2) nil)"},
    {"(list (vl-some '= '(1 2 3) '(3 2 1)) (vl-some 'minusp '(1 2)) (vl-every '< '(1 2) '(2 3 0)) (vl-every 'numberp '(1 a)))",
     "(T nil T nil)"},
    {"(list (vl-some '(lambda (x) (if (> x 1) (* x 10))) '(1 2 3)) (vl-every 'numberp nil))", "(20 T)"},
    // vl-sort keeps one of equal integers and symbols; vl-sort-i keeps all.
    {"(list (vl-sort '(3 2 1 3) '<) (vl-sort '(a d c b a) '(lambda (s1 s2) (< (vl-symbol-name s1) (vl-symbol-name s2)))))",
     "((1 2 3) (A B C D))"},
    {"(vl-sort '((1 3) (2 2) (3 1)) (function (lambda (e1 e2) (< (cadr e1) (cadr e2)))))", "((3 1) (2 2) (1 3))"},
    {"(list (vl-sort '(2.0 1.0 2.0) '<) (vl-sort '(\"b\" \"a\" \"b\") '<) (vl-sort nil '<))",
     "((1.0 2.0 2.0) (\"a\" \"b\" \"b\") nil)"},
    {"(list (vl-sort-i '(\"a\" \"d\" \"f\" \"c\") '>) (vl-sort-i '(3 2 1 3) '<) (vl-sort-i '(a d c b a) '(lambda (s1 s2) (< (vl-symbol-name s1) (vl-symbol-name s2)))))",
     "((2 1 3 0) (2 1 3 0) (4 0 3 2 1))"},
    // A predicate that does not order, or fails, does no harm.
    {"(length (vl-sort '(5 3 8 1 9 2 7) '(lambda (a b) t)))", "7"},
    {"(vl-sort '(2 1) '(lambda (a b) (car a)))", "; error: bad argument type: consp 2"},
};

class Lists : public LispTable {};
TEST_P(Lists, AnswersAsTheReferenceSays) { check(); }
INSTANTIATE_TEST_SUITE_P(Cases, Lists, ::testing::ValuesIn(kLists), lispCaseName);

}  // namespace
