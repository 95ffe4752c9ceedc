#include "codec.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../common/utf8.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace drawing {

namespace {

// Text that reads as its bytes: no escape, caret or byte beyond ASCII.
bool plainAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\\' || c == '^') return false;
  return true;
}

int hexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

// \U+XXXX, four hexadecimal digits, is one character.
std::wstring unescape(const std::wstring& text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 7 <= text.size() && text.compare(i + 1, 2, L"U+") == 0) {
      int value = 0;
      bool ok = true;
      for (std::size_t k = i + 3; k < i + 7; ++k) {
        int digit = hexDigit(text[k]);
        ok = ok && digit >= 0;
        value = value * 16 + digit;
      }
      if (ok) {
        out += static_cast<wchar_t>(value);
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string escape(wchar_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// A line end as a caret and a letter (^J, ^M) and a caret as "^ ", as DXF
// writes them, so that a value stays one line; read back, a caret and a
// letter from @ to _ is the control character, and the text is what was
// written.
// `lead` tells a byte that begins a double-byte character, whose second
// byte is never read as a caret.
template <typename Char, typename Lead>
std::basic_string<Char> withCarets(std::basic_string_view<Char> text, Lead lead) {
  std::basic_string<Char> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Char c = text[i];
    if (lead(c) && i + 1 < text.size() && text[i + 1] != '\n' && text[i + 1] != '\r') (out += c) += text[++i];
    else if (c == '^') (out += '^') += ' ';
    else if (c == '\n' || c == '\r') (out += '^') += static_cast<Char>(c + 64);
    else out += c;
  }
  return out;
}

template <typename Char, typename Lead>
std::basic_string<Char> withoutCarets(std::basic_string_view<Char> text, Lead lead) {
  std::basic_string<Char> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Char next = i + 1 < text.size() ? text[i + 1] : 0;
    if (lead(text[i]) && i + 1 < text.size()) {
      (out += text[i]) += next;
      ++i;
    } else if (text[i] == '^' && (next == ' ' || (next >= '@' && next <= '_'))) {
      out += next == ' ' ? '^' : static_cast<Char>(next - 64);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Wide text is characters: no byte leads another.
bool noLead(wchar_t) { return false; }
std::wstring withCarets(std::wstring_view text) { return withCarets(text, noLead); }
std::wstring withoutCarets(std::wstring_view text) { return withoutCarets(text, noLead); }

bool holdsCarets(std::wstring_view text) { return text.find_first_of(L"^\r\n") != std::wstring_view::npos; }

std::wstring ownDecode(std::string_view bytes) {
  if (plainAscii(bytes)) return std::wstring(bytes.begin(), bytes.end());
  return withoutCarets(std::wstring_view(utf8::toWide(std::string(bytes))));
}

std::string ownEncode(const std::wstring& text) {
  return holdsCarets(text) ? utf8::fromWide(withCarets(std::wstring_view(text))) : utf8::fromWide(text);
}

// "ANSI_1252" -> 1252, "DOS850" -> 850; 0 when it names no number.
unsigned codePageNumber(const std::string& name) {
  std::size_t i = 0;
  while (i < name.size() && !(name[i] >= '0' && name[i] <= '9')) ++i;
  if (i == name.size()) return 0;
  return static_cast<unsigned>(std::strtoul(name.c_str() + i, nullptr, 10));
}

constexpr char kPrintableAscii[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

}  // namespace

bool TextCodec::leadByte(unsigned char c) const {
  switch (m_codePage) {
    case 932: return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 949:
    case 950: return c >= 0x81 && c <= 0xFE;
    case 1361: return (c >= 0x84 && c <= 0xD3) || (c >= 0xD8 && c <= 0xDE) || (c >= 0xE0 && c <= 0xF9);
    default: return false;
  }
}

std::string TextCodec::withCaretBytes(std::string_view raw) const {
  return withCarets(raw, [this](char c) { return leadByte(static_cast<unsigned char>(c)); });
}

std::string TextCodec::withoutCaretBytes(std::string_view text) const {
  return withoutCarets(text, [this](char c) { return leadByte(static_cast<unsigned char>(c)); });
}

bool TextCodec::knows(const std::string& codePage) {
  TextCodec codec;
  codec.choose("", codePage);
  return codePageNumber(codePage) != 0 && codec.m_codePage == codePageNumber(codePage);
}

TextCodec::TextCodec() = default;
TextCodec::~TextCodec() { close(); }

const TextCodec& TextCodec::own() {
  static TextCodec* codec = [] {
    auto* made = new TextCodec;
    made->m_own = true;
    return made;
  }();
  return *codec;
}

#if defined(_WIN32)

// Every code page of a drawing holds ASCII as ASCII; one that does not
// (EBCDIC, say) is a name the file got wrong, and reading its text through
// it would not give back the bytes it came from.
namespace {

bool keepsAscii(unsigned codePage) {
  std::string_view ascii = kPrintableAscii;
  wchar_t wide[sizeof kPrintableAscii];
  int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, ascii.data(), static_cast<int>(ascii.size()), wide,
                                 static_cast<int>(sizeof kPrintableAscii));
  return size == static_cast<int>(ascii.size()) &&
         std::wstring(wide, ascii.size()) == std::wstring(ascii.begin(), ascii.end());
}

}  // namespace

void TextCodec::close() {}

void TextCodec::choose(const std::string& version, const std::string& codePage) {
  m_codePage = 0;
  if (version >= "AC1021") return;
  unsigned number = codePageNumber(codePage);
  CPINFO info;
  m_codePage = number != 0 && GetCPInfo(number, &info) && keepsAscii(number) ? number : 1252;
}

std::wstring TextCodec::decode(std::string_view bytes) const {
  if (m_own) return ownDecode(bytes);
  if (plainAscii(bytes)) return std::wstring(bytes.begin(), bytes.end());
  if (m_codePage == 0) return withoutCarets(std::wstring_view(utf8::toWide(std::string(bytes))));
  int size = MultiByteToWideChar(m_codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(m_codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &wide[0], size);
  return withoutCarets(std::wstring_view(unescape(wide)));
}

std::string TextCodec::encode(const std::wstring& given) const {
  if (m_own) return ownEncode(given);
  std::wstring escaped;
  const std::wstring& text = holdsCarets(given) ? (escaped = withCarets(std::wstring_view(given))) : given;
  if (m_codePage == 0) return utf8::fromWide(text);
  std::string out;
  for (wchar_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    char buffer[8];
    BOOL lossy = FALSE;
    int size = WideCharToMultiByte(m_codePage, WC_NO_BEST_FIT_CHARS, &c, 1, buffer, sizeof buffer, nullptr, &lossy);
    if (size <= 0 || lossy) out += escape(c);
    else out.append(buffer, static_cast<std::size_t>(size));
  }
  return out;
}

#else

// Every code page of a drawing holds ASCII as ASCII; one that does not
// (EBCDIC, say) is a name the file got wrong, and reading its text through
// it would not give back the bytes it came from.
namespace {

bool keepsAscii(iconv_t toWide) {
  std::string ascii = kPrintableAscii;
  char* in = &ascii[0];
  std::size_t inLeft = ascii.size();
  wchar_t wide[sizeof kPrintableAscii];
  char* out = reinterpret_cast<char*>(wide);
  std::size_t outLeft = sizeof wide;
  bool converted = iconv(toWide, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
  iconv(toWide, nullptr, nullptr, nullptr, nullptr);
  std::size_t count = static_cast<std::size_t>(reinterpret_cast<wchar_t*>(out) - wide);
  return converted && std::wstring(wide, count) == std::wstring(ascii.begin(), ascii.end());
}

}  // namespace

void TextCodec::close() {
  if (m_toWide != nullptr) iconv_close(static_cast<iconv_t>(m_toWide));
  if (m_fromWide != nullptr) iconv_close(static_cast<iconv_t>(m_fromWide));
  m_toWide = m_fromWide = nullptr;
}

void TextCodec::choose(const std::string& version, const std::string& codePage) {
  close();
  m_codePage = 0;
  if (version >= "AC1021") return;
  unsigned number = codePageNumber(codePage);
  for (unsigned candidate : {number, 1252u}) {
    if (candidate == 0) continue;
    std::string name = "CP" + std::to_string(candidate);
    iconv_t toWide = iconv_open("WCHAR_T", name.c_str());
    iconv_t fromWide = iconv_open(name.c_str(), "WCHAR_T");
    if (toWide != reinterpret_cast<iconv_t>(-1) && fromWide != reinterpret_cast<iconv_t>(-1) && keepsAscii(toWide)) {
      m_codePage = candidate;
      m_toWide = toWide;
      m_fromWide = fromWide;
      return;
    }
    if (toWide != reinterpret_cast<iconv_t>(-1)) iconv_close(toWide);
    if (fromWide != reinterpret_cast<iconv_t>(-1)) iconv_close(fromWide);
  }
}

std::wstring TextCodec::decode(std::string_view bytes) const {
  if (m_own) return ownDecode(bytes);
  if (plainAscii(bytes)) return std::wstring(bytes.begin(), bytes.end());
  if (m_codePage == 0) return withoutCarets(std::wstring_view(utf8::toWide(std::string(bytes))));
  iconv_t cd = static_cast<iconv_t>(m_toWide);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::wstring out;
  std::string input(bytes);
  char* in = &input[0];
  std::size_t inLeft = input.size();
  wchar_t buffer[256];
  while (inLeft > 0) {
    char* outPtr = reinterpret_cast<char*>(buffer);
    std::size_t outLeft = sizeof buffer;
    std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(reinterpret_cast<wchar_t*>(outPtr) - buffer));
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += L'\xFFFD';  // a byte the code page does not know
      ++in;
      --inLeft;
    }
  }
  return withoutCarets(std::wstring_view(unescape(out)));
}

std::string TextCodec::encode(const std::wstring& given) const {
  if (m_own) return ownEncode(given);
  std::wstring escaped;
  const std::wstring& text = holdsCarets(given) ? (escaped = withCarets(std::wstring_view(given))) : given;
  if (m_codePage == 0) return utf8::fromWide(text);
  iconv_t cd = static_cast<iconv_t>(m_fromWide);
  std::string out;
  for (wchar_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    wchar_t one = c;
    char* in = reinterpret_cast<char*>(&one);
    std::size_t inLeft = sizeof one;
    char buffer[16];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) out += escape(c);
    else out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
  }
  return out;
}

#endif

}  // namespace drawing
