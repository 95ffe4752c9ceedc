;; zq_grpenamlistfrom: every group holding an entity of a selection set, with
;; its key and all its members, in the order of the group dictionary.
(load "common.lsp")
(setq a (make-entity "LINE" "0")
      b (make-entity "LINE" "0")
      c (make-entity "CIRCLE" "0")
      d (make-entity "TEXT" "0"))
(setq g1 (make-group (list a b))
      g2 (make-group (list c a)))

;; One qualifying group is still a list of one record; the record lists members not selected too.
(setq set (ssadd b))
(show "one group" (equal (zq_grpenamlistfrom set) (list (list g1 (list a b)))))
(show "shape" (zq_grpenamlistfrom set))

;; An entity in two groups yields two records; two selected members of one group yield one.
(setq set (ssadd a))
(ssadd b set)
(show "two groups" (equal (zq_grpenamlistfrom set) (list (list g1 (list a b)) (list g2 (list c a)))))

;; No group holds the entity, or the set is empty: nil.
(show "in no group" (zq_grpenamlistfrom (ssadd d)))
(show "empty set" (zq_grpenamlistfrom (ssadd)))

;; The set and the groups are left as they were.
(show "set unchanged" (sslength set))
(show "groups unchanged" (list (equal (zq_getGroupEnts g1) (list a b)) (equal (zq_getGroupEnts g2) (list c a))))

;; Anything but a selection set, or a set already freed: nil, nothing printed.
(show "not a set" (list (zq_grpenamlistfrom a) (zq_grpenamlistfrom "x") (zq_grpenamlistfrom)))
(setq gone (ssadd a))
(zq_ssfree gone)
(show "freed set" (zq_grpenamlistfrom gone))
