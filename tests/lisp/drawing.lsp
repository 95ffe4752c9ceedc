;; The drawing and selection sets as a script sees them without the module.
(load "common.lsp")

;; entmake answers its list (or nil for data it refuses); entget shows the data as the host completed it.
(show "entmake line" (entmake '((0 . "LINE") (8 . "WALLS") (10 0.0 0.0 0.0) (11 5.0 0.0 0.0))))
(setq line (entlast))
(show "entget line" (entget line))
(show "entmake circle" (entmake '((0 . "CIRCLE") (10 1.0 1.0 0.0) (40 . 2.5))))
(setq circle (entlast))
(show "default layer" (cdr (assoc 8 (entget circle))))
(setq text (make-entity "TEXT" "NOTES"))
(setq point (make-entity "POINT" "0"))
(show "entmake arc" (entmake '((0 . "ARC") (8 . "0"))))
(show "entmake without type" (entmake '((8 . "0"))))
(show "entlast unchanged" (equal (entlast) point))

;; Walking the drawing, and handles.
(show "entnext" (list (equal (entnext) line) (equal (entnext line) circle) (entnext point)))
(show "handent" (equal (handent (handle-of text)) text))
(show "handent lower case" (equal (handent (strcase (handle-of text) t)) text))
(show "handent unknown" (handent "FFFF"))
(show "types in order" (mapcar '(lambda (e) (cdr (assoc 0 (entget e)))) (list line circle text point)))

;; ssget "X" with the host's filter.
(setq all (ssget "X"))
(show "ssget X" (sslength all))
(show "filter by type" (sslength (ssget "X" '((0 . "CIRCLE")))))
(show "filter by layer" (equal (ssname (ssget "X" '((8 . "NOTES"))) 0) text))
(show "filter nothing" (ssget "X" '((0 . "HATCH"))))

;; Building sets by hand.
(setq set (ssadd))
(show "ssadd empty" (sslength set))
(show "ssadd entity" (sslength (ssadd line set)))
(ssadd circle set)
(show "ssmemb" (list (equal (ssmemb circle set) circle) (ssmemb text set)))
(show "ssname" (list (equal (ssname set 0) line) (equal (ssname set 1) circle) (ssname set 2) (ssname set -1)))
(show "ssdel" (list (equal (ssdel line set) set) (ssdel line set) (sslength set)))
(show "ssadd one" (sslength (ssadd text)))

;; entdel: the entity leaves the drawing and every view of it; a second
;; entdel of it in the same session brings it back.
(show "entdel" (equal (entdel point) point))
(show "entget erased" (entget point))
(show "after entdel" (list (equal (entlast) text) (sslength (ssget "X"))))
(show "entdel again" (equal (entdel point) point))
(show "entget restored" (cdr (assoc 0 (entget point))))
(show "after restore" (list (equal (entlast) point) (sslength (ssget "X"))))
