;; The drawing commands_edit_types.lsp saved, opened again.
(defun codes (c e) (mapcar 'cdr (vl-remove-if-not '(lambda (g) (= (car g) c)) (entget e))))
(princ (strcat "\nsaved hatch boundary: " (vl-prin1-to-string (codes 10 (ssname (ssget "X" '((0 . "HATCH"))) 0)))))
(princ (strcat "\nsaved polylines: " (itoa (sslength (ssget "X" '((0 . "POLYLINE")))))))
(princ (strcat "\nsaved copy's vertex: " (vl-prin1-to-string (cdr (assoc 10 (entget (entnext (ssname (ssget "X" '((0 . "POLYLINE"))) 1))))))))
(princ)
