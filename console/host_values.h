// LISP values as the simulated host passes them, and back, and the
// drawing's entities as the console looks them up.
#pragma once

#include <string>
#include <vector>

#include "../sim/sim.h"
#include "value.h"

namespace lisp {

// Throws "bad argument type" for what the host cannot carry (a symbol, a
// function, a list with a dotted end longer than a pair).
zqsim::Value toHostValue(const Value& value);
Value fromHostValue(const zqsim::Value& value);
// A result chain read straight into LISP values, as the host reads it.
Value fromHostChain(const resbuf* chain);

// A list of two or three numbers as a point (a 2-D one at Z 0); false
// for any other value. listItems's error for a dotted list.
bool pointOf(const Value& value, double point[3]);
// An entity's name as LISP holds it.
Value enameOf(AcDbObjectId id);
// (code . value)
Value pair(int code, Value value);
// Entity data as the host takes it: each group a pair with an integer
// code, or "bad DXF group"; false when a value is of no kind a group
// holds (a symbol, nil, a list that is not of numbers).
bool toHostData(const Value& list, std::vector<zqsim::DataGroup>& data);
// An object's data as entget answers it: its name first (-1), what it
// points to as entity names, extended data left out, a SEQEND's -2 (the
// entity it ends) last; nil for no object.
Value dataList(AcDbObjectId id);

// entmake's entity: the data made as the host makes it, on the current
// layer (CLAYER) when it names none; null when the host refuses it.
AcDbObjectId makeEntityOnLayer(std::vector<zqsim::DataGroup> data, std::wstring* endedBlock = nullptr);

// A drawing built by scripts has no named object dictionary of its own;
// its name carries the drawing's tag with an id no object has, and entget
// answers it as a dictionary that holds ACAD_GROUP.
void namedObjectsName(ads_name name);
bool isNamedObjects(const HostName& name);
Value namedObjectsList();
// Every entity not erased, in drawing order.
std::vector<AcDbObjectId> liveEntityIds();
// The entity not erased that has the handle (in any case); null if none.
AcDbObjectId liveEntityByHandle(const std::string& handle);

}  // namespace lisp
