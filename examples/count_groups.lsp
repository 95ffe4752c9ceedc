;; The groups of a drawing, with the module: one line each, its name and
;; how many entities it holds. Used by examples/many_drawings.sh.
(foreach record (zq_grpenamlistfrom (ssget "X"))
  (princ (strcat (car record) " " (itoa (length (cadr record))) "\n")))
(princ)
