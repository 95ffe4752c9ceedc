// UTF-8 is the interpreter's own text form; the host speaks wchar_t.
#pragma once

#include <string>

#include "../common/utf8.h"

namespace lisp {

inline std::string toUtf8(const std::wstring& wide) { return utf8::fromWide(wide); }
inline std::wstring toWide(const std::string& text) { return utf8::toWide(text); }
// Code points, as strlen and substr count them.
inline std::u32string toCodePoints(const std::string& text) { return utf8::decode(text); }
inline std::string fromCodePoints(const std::u32string& points) { return utf8::encode(points); }
std::string upperAscii(std::string text);
std::string lowerAscii(std::string text);

}  // namespace lisp
