;; Puts the walls the user picks into a new group of their own: a filter
;; keeps only the lines on layer WALLS, whatever else is picked.
(defun c:groupwalls (/ walls group i)
  (setq walls (zq_pssgetf "\nSelect the walls: " '((0 . "LINE") (8 . "WALLS"))))
  (cond
    ((null walls) (princ "\nNo walls picked."))
    (T
     (setq group (zq_makeunnamedgrp) i 0)
     (repeat (sslength walls)
       (zq_regentitytogrp (ssname walls i) group)
       (setq i (1+ i)))
     (princ (strcat "\n" (itoa (sslength walls)) " walls in the new group " group "."))
     (zq_ssfree walls)))
  (princ))

(c:groupwalls)
