#include "function_table.h"

#include "../groups/explode_group.h"
#include "../groups/group_contents.h"
#include "../groups/group_edits.h"
#include "../groups/membership_report.h"
#include "../selection/selection.h"
#include "function_codes.h"

namespace {

const unsigned int kNoStringId = 0xFFFFFFFFu;

// The module's LISP functions, one row each, in code order: a row's
// position is the code the host defines and invokes it under. Every name
// is text, so the string table is never read.
LispFunctionEntry rows[] = {
    {zq_pssget, L"zq_pssget", {}, false, kNoStringId},
    {zq_ssfree, L"zq_ssfree", {}, false, kNoStringId},
    {zq_grpenamlistfrom, L"zq_grpenamlistfrom", {}, false, kNoStringId},
    {zq_makeunnamedgrp, L"zq_makeunnamedgrp", {}, false, kNoStringId},
    {zq_regentitytogrp, L"zq_regentitytogrp", {}, false, kNoStringId},
    {zq_explodegroupall, L"zq_explodegroupall", {}, false, kNoStringId},
    {zq_pssgetf, L"zq_pssgetf", {}, false, kNoStringId},
    {zq_getGroupEnts, L"zq_getGroupEnts", {}, false, kNoStringId},
    {zq_UnRegEntityFromGrp, L"zq_UnRegEntityFromGrp", {}, false, kNoStringId},
};
static_assert(sizeof rows / sizeof *rows == kFunctionCount, "a row for every code");

}  // namespace

LispFunctionTable& lispFunctionTable() {
  static LispFunctionTable table;
  return table;
}

void fillLispFunctionTable() {
  for (LispFunctionEntry& row : rows) lispFunctionTable().push_back(&row);
}
