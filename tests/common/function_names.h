// The module's LISP names by function code, as the tests and benchmarks
// expect the host to see them defined.
#pragma once

#include "frame/function_codes.h"

constexpr const wchar_t* kFunctionNames[kFunctionCount] = {
    L"zq_pssget",          L"zq_ssfree",  L"zq_grpenamlistfrom", L"zq_makeunnamedgrp",    L"zq_regentitytogrp",
    L"zq_explodegroupall", L"zq_pssgetf", L"zq_getGroupEnts",    L"zq_UnRegEntityFromGrp"};
