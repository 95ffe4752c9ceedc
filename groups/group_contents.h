// (zq_getGroupEnts name) -> (ename ...) or nil
//
// The entities of the group under `name`, in the group's order. Only reads.
#pragma once

int zq_getGroupEnts();
