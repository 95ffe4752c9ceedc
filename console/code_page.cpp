#include "code_page.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "../common/utf8.h"
#include "text.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace lisp {
namespace {

std::string g_codePage;  // empty: UTF-8

// The number in "932", "CP932", "ANSI_932" and "DOS850"; 0 for a name.
unsigned codePageNumber(const std::string& name) {
  std::string upper = upperAscii(name);
  for (const char* prefix : {"ANSI_", "DOS", "CP", "WINDOWS-", ""}) {
    std::string p = prefix;
    if (upper.compare(0, p.size(), p) != 0 || upper.size() == p.size()) continue;
    std::string digits = upper.substr(p.size());
    if (digits.find_first_not_of("0123456789") == std::string::npos) return std::strtoul(digits.c_str(), nullptr, 10);
  }
  return 0;
}

bool isUtf8Name(const std::string& name) {
  std::string upper = upperAscii(name);
  return upper == "UTF-8" || upper == "UTF8" || codePageNumber(name) == 65001;
}

#if defined(_WIN32)
unsigned windowsCodePage(const std::string& name) {
  if (unsigned number = codePageNumber(name)) return number;
  std::string upper = upperAscii(name);
  if (upper == "SHIFT_JIS" || upper == "SJIS") return 932;
  if (upper == "EUC-JP") return 20932;
  if (upper == "GBK" || upper == "GB2312") return 936;
  if (upper == "BIG5") return 950;
  if (upper == "EUC-KR") return 949;
  if (upper == "ISO-8859-1" || upper == "LATIN1") return 28591;
  return 0;
}

bool convert(const std::string& name, std::string& text, std::size_t& badByte) {
  unsigned codePage = windowsCodePage(name);
  if (text.empty()) return true;
  int size =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (size == 0) {
    badByte = std::string::npos;  // Windows does not say where
    return false;
  }
  std::wstring wide(size, L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), &wide[0], size);
  text = utf8::fromWide(wide);
  return true;
}

bool known(const std::string& name) {
  CPINFO info;
  unsigned codePage = windowsCodePage(name);
  return codePage != 0 && GetCPInfo(codePage, &info);
}
#else
std::string iconvName(const std::string& name) {
  unsigned number = codePageNumber(name);
  return number != 0 ? "CP" + std::to_string(number) : name;
}

bool known(const std::string& name) {
  iconv_t converter = iconv_open("UTF-8", iconvName(name).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(converter);
  return true;
}

bool convert(const std::string& name, std::string& text, std::size_t& badByte) {
  iconv_t converter = iconv_open("UTF-8", iconvName(name).c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string converted(text.size() * 4 + 16, '\0');
  char* in = &text[0];
  std::size_t inLeft = text.size();
  char* out = &converted[0];
  std::size_t outLeft = converted.size();
  bool whole = iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
  iconv_close(converter);
  if (!whole) {
    badByte = text.size() - inLeft;
    return false;
  }
  converted.resize(converted.size() - outLeft);
  text = converted;
  return true;
}
#endif

}  // namespace

bool setScriptCodePage(const std::string& name, std::string& error) {
  if (isUtf8Name(name)) {
    g_codePage.clear();
    return true;
  }
  if (!known(name)) {
    error = "the code page " + utf8::shown(name) + " is none this system converts";
    return false;
  }
  g_codePage = name;
  return true;
}

bool scriptTextToUtf8(std::string& text, std::string& error) {
  if (g_codePage.empty()) return true;
  std::size_t badByte = 0;
  if (convert(g_codePage, text, badByte)) return true;
  error = "not " + g_codePage + " text";
  if (badByte != std::string::npos) error += " (at byte " + std::to_string(badByte + 1) + ")";
  return false;
}

}  // namespace lisp
