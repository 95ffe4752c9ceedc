(setq s "ab" l '(1))
(repeat 30 (setq s (strcat s s) l (append l l)))
(strlen s)
