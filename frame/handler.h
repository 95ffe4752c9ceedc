// What every LISP handler shares.
#pragma once

#include "../host/ads.h"

// Sets nil as the LISP result: the answer of every argument error.
inline int answerNil() {
  acedRetNil();
  return RSRSLT;
}
