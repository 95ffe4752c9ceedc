// The LISP function table: one row per function, its position the function
// code under which the host defines and invokes it.
#pragma once

#include <vector>

#include "../host/ads.h"

struct LispFunctionEntry {
  int (*handler)();
  const ACHAR* name;      // null: read nameStringId from the string table
  ACHAR nameBuffer[133];  // where a name from the string table is kept
  bool registerFunction;  // also register the handler with acedRegFunc
  unsigned int nameStringId;
};

typedef std::vector<LispFunctionEntry*> LispFunctionTable;

LispFunctionTable& lispFunctionTable();
// Appends a pointer to each of the module's rows, in code order; runs once,
// at library start-up.
void fillLispFunctionTable();
