// (zq_makeunnamedgrp)                    -> name of a new, empty, anonymous group, or nil
// (zq_regentitytogrp entity group-name)  -> no value on success, else nil
// (zq_UnRegEntityFromGrp entity group-name) -> no value on success, else nil
#pragma once

int zq_makeunnamedgrp();
int zq_regentitytogrp();
int zq_UnRegEntityFromGrp();
