#include "function_table.h"

#include "../groups/group_contents.h"
#include "../groups/group_edits.h"
#include "../groups/explode_group.h"
#include "../groups/membership_report.h"
#include "../selection/selection.h"

namespace {

const unsigned int kNoStringId = 0xFFFFFFFFu;

// Every LISP function of the module; a row's position is its function code.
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

}  // namespace

LispFunctionTable& lispFunctionTable() {
  static LispFunctionTable table;
  return table;
}

void fillLispFunctionTable() {
  for (LispFunctionEntry& row : rows) lispFunctionTable().push_back(&row);
}
