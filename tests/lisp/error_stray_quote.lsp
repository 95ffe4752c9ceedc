;; A string whose closing quote is missing runs to the end of the file.
(princ "before")
(princ "unclosed)
(princ "not reached")
