// The module's LISP functions by code: a function's code is its position in
// the function table, and the host defines and invokes it under that code.
#pragma once

enum FunctionCode {
  kPssget = 0,
  kSsfree = 1,
  kGrpenamlistfrom = 2,
  kMakeunnamedgrp = 3,
  kRegentitytogrp = 4,
  kExplodegroupall = 5,
  kPssgetf = 6,
  kGetGroupEnts = 7,
  kUnRegEntityFromGrp = 8,
};
constexpr int kFunctionCount = 9;

// Each function's LISP name, by code.
constexpr const wchar_t* kFunctionNames[kFunctionCount] = {
    L"zq_pssget",          L"zq_ssfree",  L"zq_grpenamlistfrom", L"zq_makeunnamedgrp",    L"zq_regentitytogrp",
    L"zq_explodegroupall", L"zq_pssgetf", L"zq_getGroupEnts",    L"zq_UnRegEntityFromGrp"};
