// The colours of the drawing as the picture shows them, on white.
#pragma once

#include <string>

namespace picture {

// "#rrggbb" of a colour index, 1 to 255 (7, white on a dark screen, is
// black here); of an index out of range, black.
std::string indexColour(int index);
// "#rrggbb" of a true colour, 0xRRGGBB.
std::string trueColour(long rgb);

}  // namespace picture
