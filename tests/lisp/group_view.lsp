;; The module's group changes, checked through the drawing's own view of its
;; groups: namedobjdict, dictsearch, dictnext and entget, not the module.
(load "common.lsp")
(setq a (make-entity "LINE" "0")
      b (make-entity "CIRCLE" "0"))

(setq groups (dictsearch (namedobjdict) "ACAD_GROUP"))
(show "group dictionary" groups)

;; A new group: an entry of the dictionary, anonymous (70 . 1), no members yet.
(setq key (zq_makeunnamedgrp))
(setq entry (dictsearch (group-dictionary) key))
(show "new group" entry)
(show "listed" (equal (cdr (assoc 350 (entget (group-dictionary)))) (cdr (assoc -1 entry))))

;; Members appear as 340 groups, in the order they were added.
(zq_regentitytogrp b key)
(zq_regentitytogrp a key)
(setq group (cdr (assoc -1 entry)))
(show "members" (equal (group-members key) (list b a)))
(show "entget of the group" (entget group))

;; dictnext walks the entries in key order.
(setq second (zq_makeunnamedgrp))
(zq_regentitytogrp a second)
(show "dictnext" (list (equal (dictnext (group-dictionary) t) (dictsearch (group-dictionary) key))
                      (equal (cdr (assoc -1 (dictnext (group-dictionary)))) (cdr (assoc -1 (dictsearch (group-dictionary) second))))
                      (dictnext (group-dictionary))))

;; Taking a out of every group: the second group is left empty and erased.
(zq_explodegroupall (ssadd a))
(show "after explode" (list (equal (group-members key) (list b)) (dictsearch (group-dictionary) second)))
(show "dictionary" (entget (group-dictionary)))
