(setq l nil i 0)
(while (< i 100000) (setq l (cons i l) i (1+ i)))
(setq r (reverse l))
