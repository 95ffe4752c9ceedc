;; zq_explodegroupall: the selected entities leave every group; groups left
;; empty, and those empty before, are erased. The entities stay.
(load "common.lsp")
(setq a (make-entity "LINE" "0")
      b (make-entity "LINE" "0")
      c (make-entity "CIRCLE" "0"))
(setq both (make-group (list a b))
      only-a (make-group (list a))
      only-c (make-group (list c))
      empty (zq_makeunnamedgrp))
(show "keys" (list both only-a only-c empty))

(setq set (ssadd a))
(show "explode" (zq_explodegroupall set))
;; a left both of its groups: one keeps b, the other was left empty and is gone, as is the empty one.
(show "keeps the rest" (equal (group-members both) (list b)))
(show "emptied group erased" (dictsearch (group-dictionary) only-a))
(show "empty group erased" (dictsearch (group-dictionary) empty))
(show "other group untouched" (equal (group-members only-c) (list c)))
(show "entity stays" (equal (entget a) (entget (handent (handle-of a)))))
(show "set stays" (list (sslength set) (equal (ssname set 0) a)))

;; An entity in no group changes nothing; an empty set changes nothing either.
(show "in no group" (zq_explodegroupall set))
(show "empty set" (zq_explodegroupall (ssadd)))
(show "groups left" (list (equal (group-members both) (list b)) (equal (group-members only-c) (list c))))

;; Anything but a selection set: nil.
(show "not a set" (list (zq_explodegroupall a) (zq_explodegroupall)))
