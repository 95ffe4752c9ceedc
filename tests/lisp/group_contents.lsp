;; zq_getGroupEnts as a script sees it: the key of a group the script made,
;; and the messages in its transcript. The cases themselves, every argument
;; and every message, are the table of tests/module/group_contents_test.cpp.
(load "common.lsp")
(setq a (make-entity "LINE" "0")
      b (make-entity "CIRCLE" "0")
      c (make-entity "TEXT" "0"))
(setq key (make-group (list c a b)))
(show "key" key)
(show "group's order" (equal (zq_getGroupEnts key) (list c a b)))

;; The messages on the command line, the name printed as passed (never as a format).
(show "absent" (zq_getGroupEnts "100%s%d"))
(show "no argument" (zq_getGroupEnts))
