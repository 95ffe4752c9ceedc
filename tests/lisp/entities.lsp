;; A drawing script as users write them: a layer, entities of each kind, a
;; block and its insert, changes with entmod, and a report that walks the
;; tables.
(load "common.lsp")

(defun make-layer (name colour)
  (entmake (list '(0 . "LAYER") '(100 . "AcDbSymbolTableRecord") '(100 . "AcDbLayerTableRecord")
                 (cons 2 name) '(70 . 0) (cons 62 colour) '(6 . "Continuous"))))

(defun rectangle (x y w h / )
  (entmakex (list '(0 . "LWPOLYLINE") '(100 . "AcDbEntity") '(8 . "WALLS") '(100 . "AcDbPolyline")
                  '(90 . 4) '(70 . 1) (list 10 x y) (list 10 (+ x w) y) (list 10 (+ x w) (+ y h)) (list 10 x (+ y h)))))

(show "layer" (make-layer "WALLS" 1))
(show "layer again" (make-layer "walls" 2))
(setq room (rectangle 0 0 10 8))
(show "room" (cdr (assoc 90 (entget room))))
(show "door block" (progn (entmake '((0 . "BLOCK") (2 . "DOOR") (70 . 0) (10 0.0 0.0 0.0)))
                          (entmake '((0 . "LINE") (10 0 0) (11 0 0.9)))
                          (entmake '((0 . "ARC") (10 0 0) (40 . 0.9) (50 . 0) (51 . 1.5708)))
                          (entmake '((0 . "ENDBLK")))))
(show "door" (entmake '((0 . "INSERT") (2 . "DOOR") (8 . "DOORS") (10 4.0 0.0 0.0))))
(show "label" (entmake '((0 . "TEXT") (8 . "NOTES") (10 1.0 1.0) (40 . 0.5) (1 . "Kitchen"))))
(show "no such block" (entmake '((0 . "INSERT") (2 . "WINDOW") (10 0 0 0))))

;; entmod as scripts use it: entget, change a group, give the list back.
(setq data (entget room))
(show "widened" (progn (entmod (append data '((43 . 0.25)))) (cdr (assoc 43 (entget room)))))
(setq label (entlast))
(show "relabelled" (progn (entmod (list (cons -1 label) '(1 . "Dining") '(62 . 5))) (cdr (assoc 1 (entget label)))))
(show "entupd" (equal (entupd label) label))
(show "bad height" (entmod (list (cons -1 label) '(40 . "tall"))))

;; The report: every layer with its colour, then the blocks.
(defun report (table / entry result)
  (setq entry (tblnext table T))
  (while entry
    (setq result (cons (list (cdr (assoc 2 entry)) (cdr (assoc 62 entry))) result)
          entry (tblnext table)))
  (reverse result))
(show "layers" (report "LAYER"))
(show "blocks" (mapcar 'car (report "BLOCK")))
(show "door's first entity" (cdr (assoc 0 (entget (cdr (assoc -2 (tblsearch "BLOCK" "door")))))))
