; ssget "X" selects the whole drawing: model space and every layout, the
; entities of layouts other than the active one included (a drawing file
; keeps those in their layout's block, tools/make_layouts.py).
(defun types (ss / i r)
  (setq i 0)
  (repeat (sslength ss)
    (setq r (cons (cdr (assoc 0 (entget (ssname ss i)))) r) i (1+ i)))
  (reverse r))
(princ "\nall: ") (princ (types (ssget "X")))
(princ "\npaper space: ") (princ (types (ssget "X" '((67 . 1)))))
; A point of the second layout, grouped and erased like any other entity.
(setq pt (ssname (ssget "X" '((0 . "POINT"))) 0))
(setq g (zq_makeunnamedgrp))
(zq_regentitytogrp pt g)
(princ "\ngroup: ") (princ (equal (zq_getGroupEnts g) (list pt)))
(princ "\nerased: ") (princ (equal (entdel pt) pt))
(princ "\nleft: ") (princ (types (ssget "X")))
; The system variables the drawing opened gives: its name and folder, and
; its header's extents, limits and date of making.
(princ "\nfile: ") (prin1 (list (getvar "DWGNAME") (wcmatch (getvar "DWGPREFIX") "*lisp[/\\]")))
(princ "\nextents: ") (prin1 (mapcar 'getvar '("EXTMIN" "EXTMAX" "LIMMIN" "LIMMAX")))
(princ "\nmade: ") (prin1 (rtos (getvar "TDCREATE") 2 4))
(princ)
