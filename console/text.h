// UTF-8 is the interpreter's own text form; the host speaks wchar_t, which is
// UTF-32 on Linux and UTF-16 on Windows. These conversions keep both alike.
#pragma once

#include <string>

namespace lisp {

std::string toUtf8(const std::wstring& wide);
std::wstring toWide(const std::string& utf8);
// Code points, as strlen and substr count them.
std::u32string toCodePoints(const std::string& utf8);
std::string fromCodePoints(const std::u32string& points);
std::string upperAscii(std::string text);

}  // namespace lisp
