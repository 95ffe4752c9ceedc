// The module's LISP functions by code: a function's code is its row in the
// function table, and the host defines and invokes it under that code.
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
