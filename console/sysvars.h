// The host's system variables as getvar and setvar see them: a table of
// those scripts touch first, with the host's usual defaults (a metric
// drawing), typed as the host types them.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "value.h"

namespace lisp {

// The variable's value; nil for a name the table does not hold.
Value systemVariable(const std::string& name);
// Sets the variable; throws "AutoCAD variable setting rejected" for an
// unknown or read-only name, a value of the wrong type or out of range.
void setSystemVariable(const std::string& name, const Value& value);
// The host's own setting of a variable, read-only ones too (CMDACTIVE).
void setHostVariable(const std::string& name, const Value& value);
// An integer variable's value, for the functions that honour them.
int integerVariable(const char* name);
// The settings as they stand, and back (UNDO takes them back with the
// drawing); CMDACTIVE and UNDOCTL are the command line's own and stay.
using VariableSettings = std::map<std::string, Value>;
VariableSettings variableSettings();
void restoreVariableSettings(const VariableSettings& settings);
// Every variable back to its default (or to what the drawing holds).
void resetSystemVariables();
// A variable as the drawing opened holds it (DWGNAME, EXTMIN, ...), even
// one setvar may not change; false for a name or value the table refuses.
bool setDrawingVariable(const std::string& name, const Value& value);
// Forgets what the drawing opened before gave (a drawing opened next).
void clearDrawingVariables();
// What setvar asks of the drawing beyond a value's type (CLAYER: a layer
// the drawing has), given the variable's name in upper case.
void setValueCheck(bool (*check)(const std::string& name, const Value& value));
// Every variable of the table, in name order.
void forEachSystemVariable(const std::function<void(const char* name, bool readOnly)>& visit);

}  // namespace lisp
