// DIESEL, the host's string expression language of menus and the status
// line, as menucmd's "M=" evaluates it: text with $(function,arg,...)
// calls in it, nested, each answering text. Errors show in the text as
// the host shows them: "$?" for a call not closed, "$(name)??" for an
// unknown function, "$(name,??)" for arguments it cannot take.
#pragma once

#include <string>

namespace lisp {

std::string evaluateDiesel(const std::string& text);

}  // namespace lisp
