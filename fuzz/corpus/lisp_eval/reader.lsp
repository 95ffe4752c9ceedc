;| a block
comment |; ; a line comment
'(1 . 2) '(a b . c) '(1. .5 -.5 +3 1e3 1e-7 3000000000) "esc \\ \" \101 \e \r"
'((nested (deeper (deepest))) . tail) '(quote x) ''''x '#+ '|bar| 'a.b 'nil 'T
(setq l '((1 . "a") (2 . "b"))) (cdr (assoc 2 l))
