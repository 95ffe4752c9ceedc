// How a handler ends without a value of its own. Every path says which of
// the two it means: nil set as the result, or no result set at all.
#pragma once

#include "ads.h"

// Sets nil as the LISP result.
inline int answerNil() {
  acedRetNil();
  return RSRSLT;
}

// Ends the call with no result set: LISP receives nil all the same, but
// the host sees that nothing was set. Only the paths that callers have
// always seen answer so take it.
inline int answerNoResult() { return RSRSLT; }
