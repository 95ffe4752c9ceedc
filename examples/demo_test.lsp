;; Tests of what demo.lsp shows, as a script author writes them for CI:
;;   build/bin/zqhost --open examples/groups.dxf --answers examples/demo_test.answers \
;;     test examples/demo_test.lsp --report junit:build/demo_test.xml
;; Each deftest runs after the file is loaded, in order, on the one
;; drawing: later tests see what earlier ones changed. The selection
;; prompts are answered from demo_test.answers, one answer a line.

(defun handle (e) (cdr (assoc 5 (entget e))))
(defun handles (names) (mapcar 'handle names))
(defun group-handles (name) (handles (zq_getGroupEnts name)))

(test-suite "reading groups")

(deftest groups-of-the-drawing
  (assert-equal '("*A1" "STRUCTURE" "WALLS") (mapcar 'car (zq_grpenamlistfrom (ssget "X")))))

(deftest a-group-in-its-order
  (assert-equal '("32" "33" "34" "35") (group-handles "WALLS")))

(deftest an-absent-group-is-nil
  (assert-nil (zq_getGroupEnts "NO-SUCH-GROUP")))

(test-suite "changing groups")

(deftest a-prompted-selection-makes-a-group
  (setq picked (zq_pssget))                ; answered "36 37"
  (assert-equal '("36" "37") (handles (list (ssname picked 0) (ssname picked 1))))
  (setq columns (zq_makeunnamedgrp))
  (assert-equal "*A2" columns)
  (zq_regentitytogrp (ssname picked 0) columns)
  (zq_regentitytogrp (ssname picked 1) columns)
  (assert-equal '("36" "37") (group-handles columns)))

(deftest a-filtered-selection-takes-the-note-out
  (setq notes (zq_pssgetf "\nSelect notes: " '((0 . "TEXT"))))  ; answered "ALL"
  (assert-equal 1 (sslength notes))
  (zq_UnRegEntityFromGrp (ssname notes 0) "*A1")
  (assert-equal '("36") (group-handles "*A1")))

(deftest exploding-the-walls-removes-their-group
  (assert-true (zq_explodegroupall (ssget "X" '((8 . "WALLS")))))
  (assert-nil (zq_getGroupEnts "WALLS"))
  (assert-equal '("36" "37") (group-handles "STRUCTURE")))

(deftest a-set-is-freed-once
  (assert-true (zq_ssfree picked))
  (assert-nil (zq_ssfree picked))
  (assert-nil (sslength picked)))

(deftest the-handle-of-nothing-is-an-error
  (assert-error '(lambda () (handle nil)) "bad argument type: lentityp nil"))
