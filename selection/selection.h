// Prompted selection and release of selection sets.
//
// (zq_pssget [prompt] [filter-list])  -> selection set or nil
// (zq_pssgetf prompt filter-list)     -> selection set of at least one entity, or nil
// (zq_ssfree set)                     -> T or nil
#pragma once

int zq_pssget();
int zq_pssgetf();
int zq_ssfree();
