// The text a TEXT or MTEXT entity shows, without its formatting codes.
#pragma once

#include <string>
#include <vector>

namespace picture {

// TEXT's %%d, %%p, %%c as their characters, %%u and %%o (underline,
// overline) dropped.
std::string singleLineText(const std::string& text);
// MTEXT's lines: \P breaks a line; font, height, colour and other codes
// and the braces that scope them are dropped; a stack \Sa^b; shows a/b.
std::vector<std::string> paragraphText(const std::string& text);

}  // namespace picture
