// An object's properties as its DXF data holds them: the few calls into
// the drawing that the model makes, all through the ones entget, entmod
// and entmake use.
#pragma once

#include <string>
#include <vector>

#include "automation.h"
#include "sim/sim.h"

namespace lisp::objects {

// The object's data, as entget has it; "Object was erased" when it has none.
std::vector<zqsim::DataGroup> liveData(const VlaObject& object);
// The first group of the code as a LISP value, or `fallback` when it has none.
Value field(const VlaObject& object, int code, Value fallback = nullptr);
// The groups changed as entmod changes them; "The parameter is incorrect"
// when the drawing refuses them.
void setFields(const VlaObject& object, const std::vector<zqsim::DataGroup>& groups);
void setField(const VlaObject& object, int code, const Value& value);
// A new entity of the data, as entmake makes it (on the current layer
// when the data names none), as its object.
Value makeEntityObject(std::vector<zqsim::DataGroup> data);
// A record of a symbol table by name, or "Key not found".
AcDbObjectId recordNamed(const wchar_t* table, const std::string& name);

// Properties bound to one group code, for the class tables.
template <int Code>
Value fieldOf(const VlaObject& object) {
  return field(object, Code);
}
template <int Code>
void putField(const VlaObject& object, const Value& value) {
  setField(object, Code, value);
}

}  // namespace lisp::objects
