; zq_getGroupEnts of each group of the drawing bench/peers/groups.py makes, five times over.
(repeat 5
  (setq i 0)
  (while (< i 20000)
    (zq_getGroupEnts (strcat "G" (itoa i)))
    (setq i (1+ i))))
