// The command line: acutPrintf with the host's convention, where %s takes a
// wide string. The module's format never reaches the C library: each
// conversion is done here, numbers through a spec built for that one value.
#include <cstdio>
#include <cwchar>

#include "state.h"

namespace zqsim {

namespace {

struct Spec {
  std::string flags;
  int width = -1;
  int precision = -1;
  std::string length;  // "", "h", "hh", "l", "ll", "z", "j", "t", "L", "I64"
};

std::wstring padded(std::wstring text, const Spec& spec) {
  if (spec.width < 0 || static_cast<int>(text.size()) >= spec.width) return text;
  std::wstring fill(static_cast<std::size_t>(spec.width) - text.size(), L' ');
  return spec.flags.find('-') != std::string::npos ? text + fill : fill + text;
}

std::wstring viaC(const Spec& spec, const char* conversion, ...) {
  std::string format = "%" + spec.flags;
  if (spec.width >= 0) format += std::to_string(spec.width);
  if (spec.precision >= 0) format += "." + std::to_string(spec.precision);
  format += conversion;
  char buffer[512];
  va_list values;
  va_start(values, conversion);
  std::vsnprintf(buffer, sizeof buffer, format.c_str(), values);
  va_end(values);
  return fromUtf8(buffer);
}

std::wstring integer(const Spec& spec, ACHAR conversion, va_list* values) {
  bool isSigned = conversion == L'd' || conversion == L'i';
  char tail[3] = {'l', 'l', static_cast<char>(conversion)};
  if (isSigned) {
    long long value;
    if (spec.length == "ll" || spec.length == "I64" || spec.length == "j") value = va_arg(*values, long long);
    else if (spec.length == "l") value = va_arg(*values, long);
    else if (spec.length == "z" || spec.length == "t") value = va_arg(*values, std::ptrdiff_t);
    else value = va_arg(*values, int);
    if (spec.length == "h") value = static_cast<short>(value);
    if (spec.length == "hh") value = static_cast<signed char>(value);
    tail[2] = 'd';
    return viaC(spec, std::string(tail, 3).c_str(), value);
  }
  unsigned long long value;
  if (spec.length == "ll" || spec.length == "I64" || spec.length == "j") value = va_arg(*values, unsigned long long);
  else if (spec.length == "l") value = va_arg(*values, unsigned long);
  else if (spec.length == "z" || spec.length == "t") value = va_arg(*values, std::size_t);
  else value = va_arg(*values, unsigned int);
  if (spec.length == "h") value = static_cast<unsigned short>(value);
  if (spec.length == "hh") value = static_cast<unsigned char>(value);
  return viaC(spec, std::string(tail, 3).c_str(), value);
}

std::wstring text(const Spec& spec, bool narrow, va_list* values) {
  std::wstring value;
  if (narrow) {
    const char* s = va_arg(*values, const char*);
    value = s ? fromUtf8(s) : L"(null)";
  } else {
    const ACHAR* s = va_arg(*values, const ACHAR*);
    value = s ? s : L"(null)";
  }
  if (spec.precision >= 0 && static_cast<int>(value.size()) > spec.precision) value.resize(spec.precision);
  return padded(value, spec);
}

std::wstring formatHostText(const ACHAR* format, va_list* values) {
  std::wstring out;
  if (format == nullptr) return out;
  for (const ACHAR* p = format; *p != 0; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    ++p;
    if (*p == L'%') {
      out += L'%';
      continue;
    }
    Spec spec;
    for (; *p != 0 && std::wcschr(L"-+ #0", *p) != nullptr; ++p) spec.flags += static_cast<char>(*p);
    if (*p == L'*') {
      spec.width = va_arg(*values, int);
      if (spec.width < 0) spec.flags += '-', spec.width = -spec.width;
      ++p;
    } else {
      for (; *p >= L'0' && *p <= L'9'; ++p) spec.width = (spec.width < 0 ? 0 : spec.width * 10) + (*p - L'0');
    }
    if (*p == L'.') {
      ++p;
      spec.precision = 0;
      if (*p == L'*') {
        spec.precision = va_arg(*values, int);
        ++p;
      } else {
        for (; *p >= L'0' && *p <= L'9'; ++p) spec.precision = spec.precision * 10 + (*p - L'0');
      }
    }
    if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') spec.length = "I64", p += 3;
    else if (p[0] == L'h' && p[1] == L'h') spec.length = "hh", p += 2;
    else if (p[0] == L'l' && p[1] == L'l') spec.length = "ll", p += 2;
    else if (*p != 0 && std::wcschr(L"hlzjtL", *p) != nullptr) spec.length = static_cast<char>(*p++);
    switch (*p) {
      case L'd':
      case L'i':
      case L'u':
      case L'x':
      case L'X':
      case L'o': out += integer(spec, *p, values); break;
      case L's': out += text(spec, spec.length == "h", values); break;
      case L'S':  // the other width, as the host's wide printf reads it
        out += text(spec, spec.length != "l", values);
        break;
      case L'c': {
        wchar_t c = static_cast<wchar_t>(va_arg(*values, int));
        Spec plain = spec;
        plain.precision = -1;
        out += padded(std::wstring(1, c), plain);
        break;
      }
      case L'f':
      case L'F':
      case L'e':
      case L'E':
      case L'g':
      case L'G': {
        char conversion[2] = {static_cast<char>(*p), 0};
        double value = spec.length == "L" ? static_cast<double>(va_arg(*values, long double)) : va_arg(*values, double);
        out += viaC(spec, conversion, value);
        break;
      }
      case L'p': out += padded(pointerText(va_arg(*values, void*)), spec); break;
      case 0: return out;
      default:  // not a conversion: shown as written
        out += L'%';
        out += *p;
        break;
    }
  }
  return out;
}

void writeCommandLine(const std::wstring& text) {
  Records& records = hostRecords();
  CommandLine& line = commandLine();
  if (records.recording) line.transcript += text;
  if (line.sink) line.sink(text);
}

}  // namespace

extern "C" ZQ_HOST_API int acutPrintf(const ACHAR* format, ...) {
  va_list values;
  va_start(values, format);
  std::wstring text = formatHostText(format, &values);
  va_end(values);
  record("acutPrintf", [&] { return CallText{format ? format : L"", text}; });
  writeCommandLine(text);
  return static_cast<int>(text.size());
}

ZQ_HOST_API std::wstring transcript() { return commandLine().transcript; }
ZQ_HOST_API void clearTranscript() { commandLine().transcript.clear(); }
ZQ_HOST_API void setCommandLineSink(std::function<void(const std::wstring&)> sink) {
  commandLine().sink = std::move(sink);
}

}  // namespace zqsim
