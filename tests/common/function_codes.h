// The module's LISP functions by code, as its function table numbers them.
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
const int kFunctionCount = 9;

inline const char* functionName(int code) {
  static const char* const names[kFunctionCount] = {
      "zq_pssget",          "zq_ssfree",  "zq_grpenamlistfrom", "zq_makeunnamedgrp", "zq_regentitytogrp",
      "zq_explodegroupall", "zq_pssgetf", "zq_getGroupEnts",    "zq_UnRegEntityFromGrp"};
  return code >= 0 && code < kFunctionCount ? names[code] : "(no function)";
}
