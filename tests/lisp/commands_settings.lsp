;; The settings scripts change before they draw: layers, variables as
;; commands and through SETVAR, snaps, and the display commands, which
;; take their inputs and change nothing.
(command "_.-LAYER" "_N" "A-WALL,A-DOOR,E-LITE" "_C" "3" "A-*" "_LT" "Continuous" "E-*" "_OFF" "E-LITE" "_F" "A-DOOR" "_LO" "A-WALL" "")
;; A refused answer drops the rest of the call and LAYER waits: vl-cmdf
;; says so, and a script that checks cancels it.
(if (not (vl-cmdf "_.-LAYER" "_S" "MISSING" "_S" "A-WALL" "")) (command))
(command "_.-LAYER" "_S" "A-WALL" "")
(command "_.-LAYER" "_MAT" "" "A-*" "_PS")
(command)
(command "_.-LAYER" "?" "*" "")
(command "SETVAR" "TEXTSIZE" "3.5")
(command "OSMODE" 0)
(command "_.-OSNAP" "_END,_MID,_INT")
(command "_.ZOOM" "_W" "0,0" "100,100")
(command "_.ZOOM" "_E")
(command "'_.REDRAW")
(princ (strcat "\nCLAYER " (getvar "CLAYER") ", TEXTSIZE " (rtos (getvar "TEXTSIZE") 2 1) ", OSMODE " (itoa (getvar "OSMODE"))))
(princ)
