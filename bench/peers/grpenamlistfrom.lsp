; The groups of every entity of the drawing bench/peers/groups.py makes.
(zq_grpenamlistfrom (ssget "X"))
