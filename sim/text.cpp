// Text conversions of the host: wide strings whatever wchar_t's width.
#include "state.h"

namespace zqsim {

namespace {

void appendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void appendWide(std::wstring& out, unsigned long code) {
  if (sizeof(wchar_t) == 2 && code >= 0x10000) {
    code -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (code >> 10));
    out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
  } else {
    out += static_cast<wchar_t>(code);
  }
}

}  // namespace

std::string toUtf8(const std::wstring& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned long code = static_cast<unsigned long>(text[i]) & (sizeof(wchar_t) == 2 ? 0xFFFF : 0x1FFFFF);
    bool highSurrogate = code >= 0xD800 && code < 0xDC00;
    if (sizeof(wchar_t) == 2 && highSurrogate && i + 1 < text.size()) {
      unsigned long low = static_cast<unsigned long>(text[i + 1]) & 0xFFFF;
      if (low >= 0xDC00 && low < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    appendUtf8(out, code);
  }
  return out;
}

std::wstring fromUtf8(const std::string& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    unsigned long code = extra == 0 ? lead : lead & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i)
      code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    appendWide(out, code);
  }
  return out;
}

std::wstring hexText(unsigned long long value, bool upper) {
  const wchar_t* digits = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
  std::wstring out;
  do {
    out.insert(out.begin(), digits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return out;
}

std::wstring idText(AcDbObjectId id) { return hexText(static_cast<unsigned long long>(id.asOldId())); }

std::wstring nameText(const Adesk::Int64 name[2]) {
  return hexText(static_cast<unsigned long long>(name[0])) + L"," +
         hexText(static_cast<unsigned long long>(name[1]));
}

std::wstring decimal(long long value) { return fromUtf8(std::to_string(value)); }

ACHAR foldCase(ACHAR c) { return c >= L'a' && c <= L'z' ? static_cast<ACHAR>(c - L'a' + L'A') : c; }

bool sameTextIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  return true;
}

ZQ_HOST_API std::wstring pointerText(const void* pointer) {
  return L"0x" + hexText(reinterpret_cast<std::uintptr_t>(pointer), false);
}

}  // namespace zqsim
