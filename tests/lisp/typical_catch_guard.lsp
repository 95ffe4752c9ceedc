;; A typical guard: each risky step runs under vl-catch-all-apply, and
;; the routine goes on with the next item when one fails.
(defun safe-divide (a b / result)
  (setq result (vl-catch-all-apply '/ (list a b)))
  (if (vl-catch-all-error-p result)
    (progn (princ (strcat "\n  skipped " (vl-princ-to-string (list a b)) ": " (vl-catch-all-error-message result))) nil)
    result))

(defun ratios (pairs / out r)
  (foreach p pairs
    (if (setq r (safe-divide (car p) (cadr p))) (setq out (cons r out))))
  (reverse out))

(princ "\nratios:")
(setq found (ratios '((10 2) (1 0) (7.0 2) ("x" 1) (9 3))))
(princ "\n  kept ") (prin1 found)

;; A guard around a call into the module: a wrong argument answers nil
;; with the module's own message, and the guard sees no error.
(setq key (vl-catch-all-apply 'zq_makeunnamedgrp nil))
(princ (strcat "\nnew group: " (vl-princ-to-string (not (vl-catch-all-error-p key)))))
(setq bad (vl-catch-all-apply 'zq_getGroupEnts '(42)))
(princ (strcat "\nwrong argument: " (vl-princ-to-string bad)))
(setq missing (vl-catch-all-apply 'no-such-function nil))
(princ (strcat "\nmissing function: " (vl-catch-all-error-message missing)))
(setvar "CMDECHO" 0)
(setq cmd (vl-catch-all-apply 'command '("_.LINE" "0,0" "1,1" "")))
(princ (strcat "\ncommand: " (vl-princ-to-string (list cmd (cdr (assoc 0 (entget (entlast))))))))
(princ)
