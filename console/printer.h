// AutoLISP's printed forms: prin1 quotes strings, princ does not.
#pragma once

#include <string>

#include "value.h"

namespace lisp {

std::string printed(const Value& value);    // as prin1 writes it
std::string displayed(const Value& value);  // as princ writes it

// Tells the printer which selection sets still live, so that the numbers
// of the others need not be kept; without it every number is kept.
void setSelectionSetLiveness(bool (*isLive)(const std::int64_t words[2]));

}  // namespace lisp
