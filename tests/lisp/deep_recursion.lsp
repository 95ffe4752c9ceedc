; The console gives its interpreter a stack deep enough for tens of
; thousands of nested calls; past its limit a runaway recursion is an
; error that vl-catch-all-apply catches, and the session goes on.
(defun down (n) (setq deepest n) (down (1+ n)))
(setq caught (vl-catch-all-apply 'down '(0)))
(princ (vl-catch-all-error-message caught))
(princ "\nmore than 20000 levels: ")
(princ (> deepest 20000))
(defun count-down (n) (if (> n 0) (1+ (count-down (1- n))) 0))
(princ "\n10000 levels and back: ")
(princ (count-down 10000))
(princ)
