; Every entity out of every group, after a building script; the release
; times itself, since it is a small part of the run that builds the drawing.
(setq started (getvar "MILLISECS"))
(zq_explodegroupall (ssget "X"))
(princ (strcat "\ncpu " (rtos (/ (- (getvar "MILLISECS") started) 1000.0) 2 3) "\n"))
