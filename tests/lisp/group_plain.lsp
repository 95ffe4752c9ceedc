;; Groups in plain AutoLISP, as scripts written without the module make,
;; fill, read and erase them; then the module's functions on the same
;; drawing, each side seeing what the other did.
(load "common.lsp")
(setq a (make-entity "LINE" "0")
      b (make-entity "CIRCLE" "0")
      c (make-entity "POINT" "0"))

;; The groups an entity is in, by the reactors entget lists.
(defun groups-of (e / on result)
  (foreach pair (entget e)
    (cond ((equal pair '(102 . "{ACAD_REACTORS")) (setq on T))
          ((equal pair '(102 . "}")) (setq on nil))
          ((and on (= (car pair) 330) (= (cdr (assoc 0 (entget (cdr pair)))) "GROUP"))
           (setq result (cons (cdr pair) result)))))
  (reverse result))

;; A group's key, from the dictionary's own list of keys (3) and objects (350).
(defun group-key (g / key found)
  (foreach pair (entget (group-dictionary))
    (cond ((= (car pair) 3) (setq key (cdr pair)))
          ((and (= (car pair) 350) (equal (cdr pair) g)) (setq found key))))
  found)

;; Made: entmakex gives a group of no dictionary, dictadd names it.
(setq g (entmakex (list '(0 . "GROUP") '(100 . "AcDbGroup") '(300 . "made plainly") '(70 . 0) '(71 . 1)
                        (cons 340 a) (cons 340 b))))
(show "made" (= (type g) 'ENAME))
(show "in no dictionary yet" (dictsearch (group-dictionary) "PLAIN"))
(show "added" (equal (dictadd (group-dictionary) "PLAIN" g) g))
(show "found by key" (equal (cdr (assoc -1 (dictsearch (group-dictionary) "PLAIN"))) g))
(show "description" (cdr (assoc 300 (entget g))))
(show "members" (equal (group-members "PLAIN") (list a b)))
(show "a's groups" (equal (groups-of a) (list g)))
(show "the module sees them" (equal (zq_getGroupEnts "PLAIN") (list a b)))

;; Filled: entmod with one more 340, and without one.
(show "filled" (not (null (entmod (append (entget g) (list (cons 340 c)))))))
(show "module after fill" (equal (zq_getGroupEnts "PLAIN") (list a b c)))
(show "emptied of a" (not (null (entmod (vl-remove (cons 340 a) (entget g))))))
(show "a's groups now" (groups-of a))
(show "renamed" (dictrename (group-dictionary) "PLAIN" "KEPT"))
(show "module by the new name" (equal (zq_getGroupEnts "KEPT") (list b c)))
(show "module's report" (equal (zq_grpenamlistfrom (ssadd b)) (list (list "KEPT" (list b c)))))

;; The module's group, read and changed plainly.
(setq key (zq_makeunnamedgrp))
(zq_regentitytogrp a key)
(setq mg (cdr (assoc -1 (dictsearch (group-dictionary) key))))
(show "module's group by its reactor" (equal (groups-of a) (list mg)))
(show "its key" (equal (group-key mg) key))
(show "unnamed flag" (cdr (assoc 70 (entget mg))))
(entmod (append (entget mg) (list (cons 340 b))))
(show "module after a plain entmod" (equal (zq_getGroupEnts key) (list a b)))
(show "b's groups" (equal (groups-of b) (list g mg)))

;; Erased: entdel takes a group out of the dictionary, a second brings it back.
(show "erased" (equal (entdel g) g))
(show "gone from the dictionary" (dictsearch (group-dictionary) "KEPT"))
(show "gone for the module" (zq_getGroupEnts "KEPT"))
(show "b's groups without it" (equal (groups-of b) (list mg)))
(show "back" (equal (entdel g) g))
(show "module after the undo" (equal (zq_getGroupEnts "KEPT") (list b c)))
(show "removed" (equal (dictremove (group-dictionary) "KEPT") g))
(show "c's groups" (groups-of c))

;; The module's explode erases its emptied group; plain AutoLISP sees that.
(show "exploded" (zq_explodegroupall (ssget "X")))
(show "left" (list (dictsearch (group-dictionary) key) (groups-of a) (groups-of b)))

;; UNDO takes plain edits back as it takes the module's and the commands'.
(setq g2 (entmakex (list '(0 . "GROUP") '(100 . "AcDbGroup") '(300 . "") '(70 . 0) '(71 . 1) (cons 340 c))))
(command "_.UNDO" "_M")
(dictadd (group-dictionary) "LATER" g2)
(entmod (append (entget g2) (list (cons 340 a))))
(show "before the undo" (list (equal (zq_getGroupEnts "LATER") (list c a)) (equal (groups-of a) (list g2))))
(command "_.UNDO" "_B")
(show "after the undo" (list (dictsearch (group-dictionary) "LATER") (groups-of a) (groups-of c)))
(princ)
