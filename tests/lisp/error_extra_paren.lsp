;; A right parenthesis with no list to close.
(princ "before"))
(princ "not reached")
