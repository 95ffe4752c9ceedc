;; zq_makeunnamedgrp, zq_regentitytogrp and zq_UnRegEntityFromGrp: making
;; anonymous groups and moving single entities in and out of them.
(load "common.lsp")
(setq a (make-entity "LINE" "0")
      b (make-entity "CIRCLE" "0"))

;; Each call makes a new group under a new key; arguments are ignored.
(setq g1 (zq_makeunnamedgrp)
      g2 (zq_makeunnamedgrp 1 "x"))
(show "two keys" (list g1 g2 (/= g1 g2)))

;; Adding answers no value (nil to the caller); the entity is in the group afterwards.
(show "add" (zq_regentitytogrp a g1))
(zq_regentitytogrp b g1)
(show "members" (equal (zq_getGroupEnts g1) (list a b)))
(show "add twice" (zq_regentitytogrp a g1))
(show "extra arguments" (zq_regentitytogrp a g2 "ignored"))
(show "in both groups" (equal (zq_getGroupEnts g2) (list a)))

;; Wrong or missing arguments, and an absent group: nil, nothing changed.
(show "name first" (zq_regentitytogrp g1 a))
(show "only the entity" (zq_regentitytogrp a))
(show "absent group" (zq_regentitytogrp a "NO-SUCH-GROUP"))
(show "no arguments" (zq_UnRegEntityFromGrp))

;; Removing: the entity leaves; a group left empty stays in the dictionary.
(show "remove" (zq_UnRegEntityFromGrp a g1))
(show "left" (equal (zq_getGroupEnts g1) (list b)))
(show "remove again" (zq_UnRegEntityFromGrp a g1))
(zq_UnRegEntityFromGrp b g1)
(show "empty group stays" (list (zq_getGroupEnts g1) (not (null (dictsearch (group-dictionary) g1)))))
(show "absent group" (zq_UnRegEntityFromGrp b "NO-SUCH-GROUP"))
(show "name first" (zq_UnRegEntityFromGrp g2 a))
