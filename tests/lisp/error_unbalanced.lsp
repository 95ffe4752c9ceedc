;; A list left open at the end of the file: the complete forms before it run.
(princ "before")
(defun broken (x)
  (princ x)
