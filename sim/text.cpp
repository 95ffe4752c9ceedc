// Text conversions of the host: wide strings whatever wchar_t's width.
#include "../common/utf8.h"
#include "state.h"

namespace zqsim {

std::string toUtf8(const std::wstring& text) { return utf8::fromWide(text); }

std::wstring fromUtf8(const std::string& text) { return utf8::toWide(text); }

std::wstring hexText(unsigned long long value, bool upper) {
  const wchar_t* digits = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
  wchar_t buffer[16];
  wchar_t* first = buffer + 16;
  do {
    *--first = digits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  return std::wstring(first, buffer + 16);
}

std::wstring idText(AcDbObjectId id) { return hexText(static_cast<unsigned long long>(id.asOldId())); }

// A null name is recorded, not followed: the call it came with is refused.
std::wstring nameText(const Adesk::Int64 name[2]) {
  if (name == nullptr) return L"(null)";
  return hexText(static_cast<unsigned long long>(name[0])) + L"," + hexText(static_cast<unsigned long long>(name[1]));
}

std::wstring decimal(long long value) { return fromUtf8(std::to_string(value)); }

bool sameTextIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  return true;
}

ZQ_HOST_API std::wstring pointerText(const void* pointer) {
  return L"0x" + hexText(reinterpret_cast<std::uintptr_t>(pointer), false);
}

}  // namespace zqsim
