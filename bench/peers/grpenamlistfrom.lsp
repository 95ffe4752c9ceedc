; The groups of every entity of the drawing bench/peers/groups.py makes, five times over.
(repeat 5 (zq_grpenamlistfrom (ssget "X")))
