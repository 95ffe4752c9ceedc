;; A tour of ZQ_Group's nine LISP functions, run by `make demo`:
;;   build/bin/zqhost examples/demo.lsp < examples/demo.in
;; The selection prompts are answered from demo.in with entity handles.

(defun say (text) (princ "\n\n;; ") (princ text))
(defun show (label value) (princ "\n") (princ label) (princ " => ") (prin1 value) (princ))
(defun handle (e) (cdr (assoc 5 (entget e))))

(princ ";; A small drawing: two lines, a circle and a text.")
(entmake '((0 . "LINE") (8 . "WALLS") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))
(setq wall1 (entlast))
(entmake '((0 . "LINE") (8 . "WALLS") (10 10.0 0.0 0.0) (11 10.0 8.0 0.0)))
(setq wall2 (entlast))
(entmake '((0 . "CIRCLE") (8 . "COLUMNS") (10 5.0 4.0 0.0) (40 . 0.5)))
(setq column (entlast))
(entmake '((0 . "TEXT") (8 . "NOTES") (10 1.0 1.0 0.0) (1 . "Room 1")))
(setq note (entlast))
(foreach e (list wall1 wall2 column note)
  (show (cdr (assoc 0 (entget e))) (list 'handle (handle e) 'layer (cdr (assoc 8 (entget e))))))

(say "zq_makeunnamedgrp makes an anonymous group and answers its key.")
(setq walls (zq_makeunnamedgrp))
(setq room (zq_makeunnamedgrp))
(show "walls" walls)
(show "room" room)

(say "zq_regentitytogrp puts one entity into a group (no value: nil).")
(zq_regentitytogrp wall1 walls)
(zq_regentitytogrp wall2 walls)
(foreach e (list wall1 wall2 column note) (zq_regentitytogrp e room))
(show "in the room group" (length (zq_getGroupEnts room)))

(say "zq_getGroupEnts answers a group's entities in the group's order.")
(show "walls" (mapcar 'handle (zq_getGroupEnts walls)))
(show "room" (mapcar 'handle (zq_getGroupEnts room)))
(show "an absent group" (zq_getGroupEnts "NO-SUCH-GROUP"))

(say "zq_pssget prompts for a selection: the answer is a line of handles.")
(setq picked (zq_pssget))
(show "picked" (mapcar 'handle (list (ssname picked 0) (ssname picked 1))))

(say "zq_grpenamlistfrom: every group holding a selected entity, with all its members.")
(foreach record (zq_grpenamlistfrom picked)
  (show (car record) (mapcar 'handle (cadr record))))

(say "zq_pssgetf needs a prompt and a filter; it answers nil for an empty selection.")
(setq circles (zq_pssgetf "\nSelect columns: " '((0 . "CIRCLE"))))
(show "columns" (sslength circles))
(show "no lines among them" (zq_pssgetf "\nSelect walls: " '((0 . "LINE"))))

(say "zq_UnRegEntityFromGrp takes one entity out of a group.")
(zq_UnRegEntityFromGrp note room)
(show "room" (mapcar 'handle (zq_getGroupEnts room)))

(say "zq_explodegroupall takes the walls out of every group; the empty walls group goes.")
(show "explode" (zq_explodegroupall (ssget "X" '((0 . "LINE")))))
(show "walls" (zq_getGroupEnts walls))
(show "room" (mapcar 'handle (zq_getGroupEnts room)))

(say "zq_ssfree releases a selection set: T, then nil once it is gone.")
(show "free" (zq_ssfree picked))
(show "again" (zq_ssfree picked))
(zq_ssfree circles)
(princ "\n")
(princ)
