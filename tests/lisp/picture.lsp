;; The drawing seen from a script (zqhost --open examples/groups.dxf, run in
;; the build's folder): zqhost-svg writes the picture, with a selection
;; highlighted, and zqhost-report the report; each answers T, nil when the
;; file cannot be written, and refuses arguments of the wrong kind.
(defun lines-of (file / f line lines)
  (setq f (open file "r"))
  (while (setq line (read-line f)) (setq lines (cons line lines)))
  (close f)
  (reverse lines))
(defun matching (file pattern / n)
  (setq n 0)
  (foreach line (lines-of file) (if (wcmatch line pattern) (setq n (1+ n))))
  n)
(defun refusal (f args) (vl-catch-all-error-message (vl-catch-all-apply f args)))

(print (zqhost-svg "picture.svg"))
(print (list "entities" (matching "picture.svg" "*data-handle=*") "groups" (matching "picture.svg" "*data-group=*")))
(print (zqhost-svg "highlighted.svg" (ssget "X" '((0 . "CIRCLE")))))
(print (list "highlighted" (matching "highlighted.svg" "*class=\"highlighted\"*")))
(print (zqhost-svg "nil-selection.svg" nil))
(print (zqhost-report "report.json"))
(print (nth 2 (lines-of "report.json")))
(print (zqhost-svg "no-such-folder/picture.svg"))
(print (zqhost-report "no-such-folder/report.json"))
(print (refusal 'zqhost-svg '(1)))
(print (refusal 'zqhost-svg '("picture.svg" 5)))
(print (refusal 'zqhost-svg '()))
(print (refusal 'zqhost-report '("a" "b")))
(princ)
