; Every entity out of every group, after a building script.
(zq_explodegroupall (ssget "X"))
