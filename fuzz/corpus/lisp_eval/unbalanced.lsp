(setq a (list 1 2 (list 3 . 4)) ))) ( . ) (1 . 2 3) "open
