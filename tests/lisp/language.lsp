;; The AutoLISP dialect of zqhost: values, printing, special forms and the
;; built-in functions, each line a result.
(load "common.lsp")

;; Printing: prin1 quotes strings, princ does not; print adds a line feed before and a blank after.
(show "printed forms" (list 1 -2 2.5 1.0 (/ 1.0 3) 1e10 "a\"b\\c" 'sym nil t '(1 . 2) '(a (b . c) "s")))
(princ "\nprinc: ") (princ "a\"b") (princ '("x" 1))
(print "print") (princ "|")
(show "functions" (list car (type car) (type show) (type if)))
(show "types" (mapcar 'type (list 1 1.5 "s" 'x '(1) nil)))

;; Numbers: integers stay integers; a real makes the result real.
(show "arithmetic" (list (+) (+ 1 2 3) (- 10 4 3) (- 5) (* 2 3) (/ 7 2) (/ 7 2.0) (+ 1 0.5) (1+ 5) (1- 5)))
(show "32-bit integers wrap" (+ 2147483647 1))
(show "comparison" (list (= 1 1.0) (/= 1 2) (< 1 2 3) (< 1 3 2) (> 3 2) (<= 2 2) (>= 1 2) (= "a" "a") (< "a" "b")))
(show "min max rem abs" (list (min 3 1 2) (max 3 1 2.0) (rem 7 3) (abs -4)))

;; Lists.
(setq l '(a b c))
(show "car cdr" (list (car l) (cdr l) (cadr l) (caddr l) (nth 1 l) (nth 9 l) (last l) (car nil)))
(show "building" (list (cons 1 l) (cons 1 2) (append '(1) nil '(2 3)) (reverse l) (length l) (list)))
(show "member assoc" (list (member 'b l) (member 'z l) (assoc 8 '((0 . "LINE") (8 . "0"))) (assoc 9 '((0 . "x")))))
(show "mapcar" (mapcar '+ '(1 2 3) '(10 20)))
(show "mapcar lambda" (mapcar '(lambda (x) (* x x)) '(1 2 3)))
(show "apply" (list (apply '+ '(1 2 3)) (apply 'strcat '("a" "b"))))

;; Predicates.
(show "predicates" (list (not nil) (null 1) (listp nil) (listp 1) (atom 'a) (atom '(1)) (numberp 1.5) (numberp "1")))
(show "eq equal" (list (eq 'a 'a) (eq '(1) '(1)) (equal '(1 "x" (2.0)) '(1 "x" (2.0))) (equal 1.0 1.05 0.1)))

;; Strings count characters, not bytes.
(show "strings" (list (strcat "ab" "cd") (strlen "日本語") (substr "日本語abc" 2 3) (substr "abc" 2) (itoa -12) (atoi "42x")))

;; Special forms and dynamic binding.
(setq x 1 y 2)
(show "setq" (setq a 1 b 2))
(show "if" (list (if t 'yes 'no) (if nil 'yes 'no) (if nil 'yes)))
(show "cond" (cond ((= x 2) 'two) ((= x 1) 'one) (t 'other)))
(show "and or" (list (and 1 2) (and 1 nil) (or nil 2) (or nil nil)))
(setq i 0 acc nil)
(show "while" (while (< i 3) (setq acc (cons i acc) i (1+ i))))
(show "while result" acc)
(show "repeat" (repeat 3 (setq i (* i 2))))
(show "foreach" (foreach v '(1 2 3) (setq acc (cons v acc))))
(show "progn" (progn 1 2 3))
(defun area (w h / result) (setq result (* w h)) result)
(setq result 'outside)
(show "defun" (list (area 3 4) result))
(defun fact (n) (if (< n 2) 1 (* n (fact (1- n)))))
(show "recursion" (fact 10))
(show "lambda" ((lambda (a b) (- a b)) 10 3))
(show "quote" (list 'a '(quote b) (quote (1 . 2))))
(princ)
