// (zq_grpenamlistfrom set) -> ((name (ename ...)) ...) or nil
//
// Every group of the working drawing that holds an entity of the selection
// set, in the order of the group dictionary, each with its name and all of
// its entities in the group's order.
#pragma once

int zq_grpenamlistfrom();
