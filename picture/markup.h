// Text put into an SVG or JSON document: always valid UTF-8 (a byte of a
// code page's text that is not shows as U+FFFD), with what each language
// reserves escaped.
#pragma once

#include <string>

namespace picture {

std::string xmlText(const std::string& text);   // & < > " escaped; control characters dropped
std::string jsonText(const std::string& text);  // quoted, with \" \\ and \uXXXX
// A number in the shortest form that keeps `decimals` places.
std::string decimalText(double value, int decimals);

}  // namespace picture
