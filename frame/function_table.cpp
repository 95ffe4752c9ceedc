#include "function_table.h"

#include "../groups/explode_group.h"
#include "../groups/group_contents.h"
#include "../groups/group_edits.h"
#include "../groups/membership_report.h"
#include "../selection/selection.h"
#include "function_codes.h"

namespace {

const unsigned int kNoStringId = 0xFFFFFFFFu;

// Every LISP function of the module with its code; its name is the one
// its code has.
const struct {
  FunctionCode code;
  int (*handler)();
} bindings[] = {
    {kPssget, zq_pssget},
    {kSsfree, zq_ssfree},
    {kGrpenamlistfrom, zq_grpenamlistfrom},
    {kMakeunnamedgrp, zq_makeunnamedgrp},
    {kRegentitytogrp, zq_regentitytogrp},
    {kExplodegroupall, zq_explodegroupall},
    {kPssgetf, zq_pssgetf},
    {kGetGroupEnts, zq_getGroupEnts},
    {kUnRegEntityFromGrp, zq_UnRegEntityFromGrp},
};
static_assert(sizeof bindings / sizeof *bindings == kFunctionCount, "a binding for every code");

// The table's rows, by code.
LispFunctionEntry rows[kFunctionCount];

}  // namespace

LispFunctionTable& lispFunctionTable() {
  static LispFunctionTable table;
  return table;
}

void fillLispFunctionTable() {
  for (const auto& binding : bindings)
    rows[binding.code] = {binding.handler, kFunctionNames[binding.code], {}, false, kNoStringId};
  for (LispFunctionEntry& row : rows) lispFunctionTable().push_back(&row);
}
