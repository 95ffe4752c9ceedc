// Scripts saved in a Windows code page (zqhost --script-codepage): their
// text, and that of the files they load and the answers given, is made
// UTF-8 as it is read, so that string functions count characters and
// names read from a drawing compare equal to the script's.
#pragma once

#include <string>

namespace lisp {

// "UTF-8" (the default: the text is taken as it is), a code page by its
// number (932, CP932, ANSI_932, DOS850) or by a name the system's
// converter knows (SHIFT_JIS, EUC-JP); false with the reason when it is
// none the system converts.
bool setScriptCodePage(const std::string& name, std::string& error);
// The text made UTF-8; false with the reason at the first byte that is
// no character of the code page.
bool scriptTextToUtf8(std::string& text, std::string& error);

}  // namespace lisp
