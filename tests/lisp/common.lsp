;; Helpers of the script tests: one line per result, and a few entities.
(defun show (label value)
  (princ "\n") (princ label) (princ " => ") (prin1 value) (princ))

;; Enough data for any of LINE, CIRCLE, TEXT and POINT: each type takes
;; the fields it has.
(defun make-entity (type layer)
  (entmake (list (cons 0 type) (cons 8 layer) '(10 0.0 0.0 0.0) '(11 1.0 0.0 0.0) '(40 . 1.0) '(1 . "text")))
  (entlast))

(defun handle-of (e) (cdr (assoc 5 (entget e))))

;; A new anonymous group holding the given entities, by its key.
(defun make-group (members / key)
  (setq key (zq_makeunnamedgrp))
  (foreach e members (zq_regentitytogrp e key))
  key)

;; The drawing's own record of groups, without asking the module.
(defun group-dictionary ()
  (cdr (assoc -1 (dictsearch (namedobjdict) "ACAD_GROUP"))))

(defun group-members (key / result)
  (foreach pair (dictsearch (group-dictionary) key)
    (if (= (car pair) 340) (setq result (cons (cdr pair) result))))
  (reverse result))
