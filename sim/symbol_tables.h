// The drawing's symbol tables as the host keeps them: the tables a new
// drawing has, records by name, and records that entmake adds.
#pragma once

#include <string>
#include <vector>

#include "../drawing/codes.h"
#include "database.h"

namespace zqsim {

using drawing::kTableNames;

// The tables of a new drawing, under the handles below the first one the
// drawing's own objects take: layer "0", the linetypes ByBlock, ByLayer
// and Continuous, the text and dimension styles "Standard", the application
// "ACAD", the viewport "*Active" and the blocks of model and paper space.
void addDefaultTables();

SymbolTable* findTable(const std::string& name);
AcDbImpObject* findRecord(const std::string& table, const std::wstring& name);
std::wstring recordName(const AcDbImpObject* record);
// The block record that owns the entities of model space (or paper space); 0 for none.
Adesk::IntDbId spaceRecord(bool paper);

// A record made from its data (its type first, then its subclass markers
// and fields, its name under 2); null when the drawing lacks the table or
// the table holds the name already.
AcDbImpObject* addRecord(const std::string& table, std::vector<DataGroup> data);
AcDbImpObject* addBlockRecord(const std::wstring& name);
// A new layer as the LAYER command makes one: white, Continuous, the
// default lineweight.
AcDbImpObject* addLayer(const std::wstring& name);
// Model and paper space's blocks (*Paper_Space0, ... too): layouts, which
// scripts neither list nor insert.
bool isLayoutBlock(const std::wstring& name);
// Whether a text may name a record: not empty, none of <>/\":;?*|,=`, and
// no longer than 255 characters.
bool isValidSymbolName(const std::wstring& name);

}  // namespace zqsim
