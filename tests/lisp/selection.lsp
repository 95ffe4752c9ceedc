;; zq_pssget, zq_pssgetf and zq_ssfree: prompted selection with the script's
;; prompt and filter, answered from selection.in, and release of the sets.
(load "common.lsp")
(setq line1 (make-entity "LINE" "0")
      line2 (make-entity "LINE" "0")
      circle (make-entity "CIRCLE" "0"))
(show "handles" (mapcar 'handle-of (list line1 line2 circle)))

;; zq_pssget: the default prompt; the answer names two entities.
(setq set (zq_pssget))
(show "default prompt" (list (sslength set) (equal (ssname set 0) line1) (equal (ssname set 1) circle)))

;; The script's prompt is shown as it is, with no line feed put before it.
(setq set2 (zq_pssget "Pick: "))
(show "own prompt" (sslength set2))

;; A filter list alone keeps the default prompt; "*" offers every entity, the filter keeps circles.
(show "filter" (sslength (zq_pssget '((0 . "CIRCLE")))))

;; Arguments after the filter list take no part.
(show "extra arguments" (sslength (zq_pssget "\nLines: " '((0 . "LINE")) "ignored")))

;; An unknown handle is reported and skipped; an answer that picks nothing,
;; empty or naming no entity, ends the selection without a set.
(show "unknown handle" (sslength (zq_pssget)))
(show "empty answer" (zq_pssget))
(show "only unknown handles" (zq_pssget))

;; zq_pssgetf: prompt and filter list are both required, else nil without a prompt.
(show "no filter" (zq_pssgetf "\nPick: "))
(show "string for filter" (zq_pssgetf "\nPick: " "LINE"))
(show "no arguments" (zq_pssgetf))
(show "lines" (sslength (zq_pssgetf "\nLines: " '((0 . "LINE")))))
;; A selection that the filter leaves empty answers nil.
(show "filtered to nothing" (zq_pssgetf "\nLines: " '((0 . "LINE"))))

;; zq_ssfree: T for a live set, nil once it is gone or for anything else.
(show "free" (zq_ssfree set))
(show "free again" (zq_ssfree set))
(show "free nothing" (list (zq_ssfree) (zq_ssfree "set")))
(show "free the other" (zq_ssfree set2))

;; The end of input cancels the selection.
(show "end of input" (zq_pssget))
