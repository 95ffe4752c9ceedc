// True colors as the color prompts of LAYER, CHPROP and CHANGE take them
// (Truecolor: R,G,B). The drawing keeps one in group 420, packed as
// 0x00RRGGBB, beside the nearest color index in 62 for readers that know
// only indexes.
#pragma once

#include <string>

namespace lisp::commands {

// "R,G,B", each a whole number 0-255, packed; -1 when it is not one.
long long trueColorOf(const std::string& typed);
// The index (1-255) whose color in the host's palette lies nearest.
int nearestColorIndex(long long rgb);
// As the prompts show it: R,G,B.
std::string trueColorText(long long rgb);
// The console reads no color books: what COlorbook answers for any name.
std::string colorBookRefusal(const std::string& book);

}  // namespace lisp::commands
