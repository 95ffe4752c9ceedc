;; ssget as scripts use it: the filter language, the modes, and a report
;; that walks each set with ssname. The picks answer from ssget.in.
(load "common.lsp")
(entmake '((0 . "LINE") (8 . "WALLS") (62 . 1) (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))
(entmake '((0 . "LINE") (8 . "DOORS") (10 5.0 5.0 0.0) (11 5.0 15.0 0.0)))
(entmake '((0 . "CIRCLE") (8 . "COLUMNS") (10 20.0 0.0 0.0) (40 . 1.0)))
(entmake '((0 . "TEXT") (8 . "NOTES") (1 . "Door 12") (10 2.0 3.0 0.0) (40 . 2.5)))

;; The layers of a set's entities, in the set's order; nil for no set.
(defun layers-of (ss / i result)
  (setq i 0)
  (if ss
    (while (< i (sslength ss))
      (setq result (cons (cdr (assoc 8 (entget (ssname ss i)))) result)
            i (1+ i))))
  (reverse result))

;; The filter language: every group code, relations, groupings, wild cards.
(show "lines" (layers-of (ssget "X" '((0 . "LINE")))))
(show "not a circle" (layers-of (ssget "X" '((-4 . "<NOT") (0 . "CIRCLE") (-4 . "NOT>")))))
(show "lines or text" (layers-of (ssget "X" '((-4 . "<OR") (0 . "LINE") (0 . "TEXT") (-4 . "OR>")))))
(show "radius 7" (ssget "X" '((40 . 7.0))))
(show "colour 1" (layers-of (ssget "X" '((62 . 1)))))
(show "colour by layer" (layers-of (ssget "X" '((62 . 256)))))
(show "wild cards" (list (layers-of (ssget "X" '((0 . "~CIRCLE"))))
                         (layers-of (ssget "X" '((8 . "[CD]*"))))
                         (layers-of (ssget "X" '((0 . "l*"))))))
(show "big text" (layers-of (ssget "X" '((0 . "TEXT") (-4 . ">=") (40 . 2.0)))))
(show "right of x 1" (layers-of (ssget "X" '((-4 . ">,*,*") (10 1.0 0.0 0.0)))))
(show "unbalanced" (ssget "X" '((-4 . "<AND"))))
(show "wrong type" (ssget "X" '((40 . "big"))))

;; The modes, on the entities' points.
(show "last" (layers-of (ssget "L")))
(show "window" (layers-of (ssget "W" '(-1 -1) '(11 5))))
(show "crossing" (layers-of (ssget "_C" '(4 4) '(6 6))))
(show "window polygon" (layers-of (ssget "WP" '((-1 -1) (25 -1) (25 4) (-1 4)))))
(show "fence" (layers-of (ssget "F" '((19 -5) (19 5)))))
(show "previous" (layers-of (ssget "P")))
(show "implied" (ssget "I"))

;; The user's picks: the next input line (handles, or points).
(show "picked" (layers-of (ssget)))
(show "one pick of circles" (layers-of (ssget "_:S" '((0 . "CIRCLE")))))
(show "nothing picked" (ssget "_:E"))
;; A point typed picks the entity there; one on nothing is reported.
(show "picked at points" (layers-of (ssget)))
