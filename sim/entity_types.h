// What the CAD host's entmake and entmod accept, type by type: the fields
// each entity type has, in the order entget shows them, each required,
// given a default, or kept only when given, and the checks on its value.
#pragma once

#include <string>
#include <vector>

#include "../drawing/codes.h"
#include "sim.h"

namespace zqsim {

// Whether entmake can make entities of the type ("LINE", ...), and
// whether the type is a symbol table's ("LAYER", ...), whose records it
// makes too.
bool isMadeType(const std::wstring& type);
bool isRecordType(const std::wstring& type);
// Groups the host keeps itself (an object's type, name, handle, owner,
// subclass markers and reactors), and the groups of AcDbEntity.
using drawing::isCommonEntityCode;
using drawing::isStructureCode;

// Entity data as entmake is given it, checked and completed as the CAD host
// does: the type first (or second, after the entity's name), every
// required field present and of its code's type, names that the drawing's
// tables hold (a new layer name excepted), numbers in their ranges; then
// written as entget shows it: the type, then each subclass marker and its
// fields in order, 2-D points given their Z, integers where reals belong
// made reals, names spelt as their records spell them, defaults for what
// was left out, and groups the type does not have left out. False, with
// `data` as it came, when the host refuses it.
bool completeEntityData(std::vector<DataGroup>& data);

// One group as entmod gives it, checked and made the kind its field holds
// as completeEntityData does: Field for a field of the type (or of
// AcDbEntity, whatever the type), Other for a group the type does not have
// whose value fits its code, Refused otherwise.
enum class GroupFit { Field, Other, Refused };
GroupFit completeGroup(const std::wstring& type, DataGroup& group);

// Where a field stands: the marker of its subclass and its rank among the
// type's fields in entget's order (-1 for a code the type does not have).
std::wstring fieldSubclass(const std::wstring& type, int code);
int fieldRank(const std::wstring& type, int code);
// Fields that come as a list (LWPOLYLINE's vertices, MTEXT's chunks of
// text), which entmod replaces as a whole; vertex fields are the fields of
// each vertex, which its 10 opens.
bool isListField(const std::wstring& type, int code);
bool isVertexCode(const std::wstring& type, int code);

// A group's value in a drawing file's units, and back in entget's.
Value toFileUnits(const std::wstring& type, int code, const Value& value);
Value fromFileUnits(const std::wstring& type, int code, const Value& value);
// Fields the host keeps itself once the entity is made (an insert's 66,
// "attributes follow"), which entmod leaves as they are.
bool isInternalField(const std::wstring& type, int code);
// The field that counts the vertices of a type that has them (90).
bool isVertexCount(const std::wstring& type, int code);

}  // namespace zqsim
