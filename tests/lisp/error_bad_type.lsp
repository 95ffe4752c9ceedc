;; A wrong argument type ends the script: nothing after the error runs.
(princ "before")
(setq n (+ 1 "2"))
(princ "not reached")
