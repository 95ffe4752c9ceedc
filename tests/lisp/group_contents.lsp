;; zq_getGroupEnts: the entities of the group under a key, in the group's order.
(load "common.lsp")
(setq a (make-entity "LINE" "0")
      b (make-entity "CIRCLE" "0")
      c (make-entity "TEXT" "0"))
(setq key (make-group (list c a b)))
(show "key" key)
(show "group's order" (equal (zq_getGroupEnts key) (list c a b)))
(show "one member is still a list" (equal (zq_getGroupEnts (make-group (list b))) (list b)))
(show "extra arguments" (equal (zq_getGroupEnts key 1 "x") (list c a b)))
(show "empty group" (zq_getGroupEnts (zq_makeunnamedgrp)))

;; An absent key: the not-found message, the name printed as passed (never as a format).
(show "absent" (zq_getGroupEnts "NO-SUCH-GROUP"))
(show "percent" (zq_getGroupEnts "100%s%d"))
(show "empty name" (zq_getGroupEnts ""))

;; Anything but a string: the argument message.
(show "number" (zq_getGroupEnts 1))
(show "entity" (zq_getGroupEnts a))
(show "nil" (zq_getGroupEnts nil))
(show "no argument" (zq_getGroupEnts))
