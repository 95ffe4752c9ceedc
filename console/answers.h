// The user's typed answers as the host reads them, for the prompts of
// the get functions and of commands alike.
#pragma once

#include <string>

#include "value.h"

namespace lisp {

// A keyword is answered by its whole name or by its capital letters, in
// any case.
bool matchesKeyword(const std::string& answer, const std::string& keyword);
// Without leading and trailing blanks.
std::string trimmed(const std::string& text);
// "x,y" or "x,y,z" as a point of three reals (a 2D point lies at the
// current elevation); nil when the text is no point.
Value parsePoint(const std::string& answer);

}  // namespace lisp
