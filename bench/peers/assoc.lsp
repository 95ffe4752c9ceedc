(setq table nil i 0)
(while (< i 1000) (setq table (cons (cons i i) table) i (1+ i)))
(setq i 0)
(while (< i 100000) (assoc (rem i 1000) table) (setq i (1+ i)))
