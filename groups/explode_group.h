// (zq_explodegroupall set) -> T, or nil
//
// Takes every entity of the set out of every group that holds it, then
// erases the groups left with no entities (and those empty before).
#pragma once

int zq_explodegroupall();
