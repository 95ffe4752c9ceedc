;; The edit commands on what a drawing file brings: a hatch, a dimension,
;; a heavy polyline, a spline, a leader, solids and faces are moved,
;; turned, scaled, mirrored and copied with the rest; a copy of the
;; polyline has vertices of its own; a reference to a block of the file
;; explodes into copies of its entities. The drawing is saved and opened
;; again (commands_edit_types_saved.lsp).
(defun of (type) (ssname (ssget "X" (list (cons 0 type))) 0))
(defun codes (c e) (mapcar 'cdr (vl-remove-if-not '(lambda (g) (= (car g) c)) (entget e))))
(defun show (label value) (princ (strcat "\n" label ": " (vl-prin1-to-string value))))
(command "_.MOVE" (ssget "X") "" "0,0" "10,0")
(command "_.ROTATE" (ssget "X") "" "10,0" 90)
(setvar "CMDECHO" 0)
(command "_.SCALE" (ssget "X") "" "10,0" 2)
(command "_.MIRROR" (ssget "X") "" "10,0" "10,1" "_Y")
(show "hatch boundary" (codes 10 (of "HATCH")))
(show "hatch arc edge" (list (codes 50 (of "HATCH")) (codes 51 (of "HATCH")) (codes 73 (of "HATCH"))))
(show "dimension" (mapcar '(lambda (c) (cdr (assoc c (entget (of "DIMENSION"))))) '(10 13 14 50)))
(show "polyline vertex" (cdr (assoc 10 (entget (entnext (of "POLYLINE"))))))
(show "spline" (codes 10 (of "SPLINE")))
(command "_.COPY" (of "POLYLINE") "" "0,0" "0,-20" "")
(show "copy's vertex" (cdr (assoc 10 (entget (entnext (entlast))))))
(command "_.EXPLODE" (ssget "X" '((2 . "MARK"))))
(show "exploded" (cdr (assoc 0 (entget (entlast)))))
(setvar "CMDECHO" 1)
(command "_.EXPLODE" (ssget "X" '((2 . "FILLED"))))
(princ)
