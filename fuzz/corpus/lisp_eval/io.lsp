(princ "text") (prin1 "q\"") (print 'sym) (terpri) (prompt "\nprompt") (alert "box")
(write-line "line") (initget 1 "Yes No") (getstring "name?") (open "x.txt" "w") (load "nothing")
(command "_line") (vl-cmdf "_circle") (getvar "CLAYER")
