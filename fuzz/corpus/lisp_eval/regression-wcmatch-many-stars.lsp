(setq s "a") (repeat 14 (setq s (strcat s s))) (wcmatch s "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b")
