;; Calling a symbol that names no function ends the script.
(princ "before")
(no-such-function 1 2)
(princ "not reached")
