// AutoLISP's printed forms: prin1 quotes strings, princ does not.
#pragma once

#include <string>

#include "value.h"

namespace lisp {

std::string printed(const Value& value);   // as prin1 writes it
std::string displayed(const Value& value); // as princ writes it

}  // namespace lisp
