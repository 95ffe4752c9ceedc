#include "binary.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "../common/utf8.h"
#include "../drawing/output.h"
#include "../drawing/tags.h"

namespace dxf {
namespace {

using drawing::TextCodec;
using drawing::trimmed;

const std::string_view kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);

// How a value is held after its group code, by the code's range.
enum class Form { Text, Real, Int8, Int16, Int32, Int64, Chunk };

Form formOf(int code) {
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return Form::Real;
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070))
    return Form::Int16;
  if (code >= 290 && code <= 299) return Form::Int8;
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || code == 1071)
    return Form::Int32;
  if (code >= 160 && code <= 169) return Form::Int64;
  if ((code >= 310 && code <= 319) || code == 1004) return Form::Chunk;
  return Form::Text;
}

std::size_t sizeOf(Form form) {
  switch (form) {
    case Form::Real:
    case Form::Int64: return 8;
    case Form::Int32: return 4;
    case Form::Int16: return 2;
    default: return 1;
  }
}

// A little-endian integer of `size` bytes, sign-extended.
long long littleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint64_t value = 0;
  for (std::size_t i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  if (size < 8 && (value >> (8 * size - 1)) != 0) value |= ~std::uint64_t(0) << (8 * size);
  return static_cast<long long>(value);
}

void putLittleEndian(std::string& out, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i, value >>= 8) out += static_cast<char>(value & 0xFF);
}

std::string byteText(std::size_t at) { return "byte " + std::to_string(at); }

class Reader {
 public:
  Reader(std::string_view bytes, const std::string& codePage, std::string& text, BinaryForm& form)
      : m_bytes(bytes), m_out(text, "\r\n"), m_form(form), m_assumed(codePage) {}
  bool read(std::string& error);
  const TextCodec& codec() const { return m_codec; }

 private:
  bool have(std::size_t count) const { return m_bytes.size() - m_at >= count; }
  bool code(int& code);
  bool value(int code, std::string& error);
  void noteHeader(int code, std::string_view text);

  std::string_view m_bytes;
  std::size_t m_at = kSentinel.size();
  drawing::Output m_out;
  BinaryForm& m_form;
  TextCodec m_codec;
  std::string m_assumed;
  std::string m_variable, m_version, m_codePage;
  bool m_ended = false;
};

bool Reader::code(int& code) {
  std::size_t size = m_form.byteCodes ? 1 : 2;
  if (!have(size)) return false;
  code = static_cast<int>(littleEndian(m_bytes, m_at, size));
  if (m_form.byteCodes) code &= 0xFF;
  m_at += size;
  if (!m_form.byteCodes || code != 255) return true;
  if (!have(2)) return false;
  code = static_cast<int>(littleEndian(m_bytes, m_at, 2));
  m_at += 2;
  return true;
}

// $ACADVER and $DWGCODEPAGE come first in the header: they say how the
// strings after them are written.
void Reader::noteHeader(int code, std::string_view text) {
  if (code == 0 || code == 9) m_variable = code == 9 ? std::string(trimmed(text)) : "";
  if ((m_variable == "$ACADVER" && code == 1) || (m_variable == "$DWGCODEPAGE" && code == 3)) {
    (code == 1 ? m_version : m_codePage) = std::string(trimmed(text));
    m_codec.choose(m_version, m_codePage.empty() ? m_assumed : m_codePage);
  }
}

bool Reader::value(int code, std::string& error) {
  const std::size_t start = m_at;
  Form form = formOf(code);
  auto truncated = [&] {
    error = byteText(start) + ": the file ends inside the value of group code " + std::to_string(code) +
            ": it is truncated";
    return false;
  };
  if (form == Form::Text) {
    std::size_t end = m_bytes.find('\0', m_at);
    if (end == std::string_view::npos) return truncated();
    std::string_view text = m_bytes.substr(m_at, end - m_at);
    m_at = end + 1;
    if (text.find_first_of("^\r\n") == std::string_view::npos) m_out.tag(code, text);
    else m_out.tag(code, m_codec.withCaretBytes(text));
    noteHeader(code, text);
    m_ended = code == 0 && text == "EOF";
    return true;
  }
  if (form == Form::Chunk) {
    if (!have(1)) return truncated();
    std::size_t size = static_cast<unsigned char>(m_bytes[m_at]);
    if (!have(1 + size)) return truncated();
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
      unsigned char byte = static_cast<unsigned char>(m_bytes[m_at + 1 + i]);
      (hex += kHex[byte >> 4]) += kHex[byte & 15];
    }
    m_at += 1 + size;
    m_out.tag(code, hex);
    return true;
  }
  std::size_t size = sizeOf(form);
  if (!have(size)) return truncated();
  long long raw = littleEndian(m_bytes, m_at, size);
  m_at += size;
  if (form != Form::Real) {
    m_out.integer(code, raw);
    return true;
  }
  double real;
  std::uint64_t bits = static_cast<std::uint64_t>(raw);
  std::memcpy(&real, &bits, sizeof real);
  m_out.real(code, real);
  return true;
}

bool Reader::read(std::string& error) {
  m_form.byteCodes = m_bytes.size() > kSentinel.size() + 1 && m_bytes[kSentinel.size() + 1] != '\0';
  m_codec.choose("", m_assumed);
  while (!m_ended && m_at < m_bytes.size()) {
    m_form.offsets.push_back(m_at);
    int group = 0;
    if (!code(group)) {
      error = byteText(m_form.offsets.back()) + ": the file ends inside a group code: it is truncated";
      return false;
    }
    if (!value(group, error)) return false;
  }
  m_form.tail = std::string(m_bytes.substr(m_at));
  return true;
}

// The first byte where two strings differ.
std::size_t firstDifference(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// The whole of a value's text, blanks around it aside, as a number.
template <typename Number>
bool parseNumber(std::string_view text, Number& value) {
  std::string_view digits = trimmed(text);
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);  // strtod's reading, which from_chars lacks
  const char* end = digits.data() + digits.size();
  auto parsed = std::from_chars(digits.data(), end, value);
  return !digits.empty() && parsed.ec == std::errc() && parsed.ptr == end;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// What a value's text is as binary under its code; false when it is not
// a value of the code's form, or too large for it.
bool binaryValue(int code, std::string_view text, const TextCodec& codec, std::string& out) {
  Form form = formOf(code);
  if (form == Form::Text) {
    if (text.find('^') == std::string_view::npos) {
      (out += text) += '\0';
      return text.find('\0') == std::string_view::npos;
    }
    std::string raw = codec.withoutCaretBytes(text);
    (out += raw) += '\0';
    return raw.find('\0') == std::string::npos;
  }
  if (form == Form::Chunk) {
    std::string_view hex = trimmed(text);
    if (hex.size() % 2 != 0 || hex.size() > 2 * 255) return false;
    out += static_cast<char>(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
      int high = hexValue(hex[i]), low = hexValue(hex[i + 1]);
      if (high < 0 || low < 0) return false;
      out += static_cast<char>(high << 4 | low);
    }
    return true;
  }
  if (form == Form::Real) {
    double real;
    if (!parseNumber(text, real)) return false;
    std::uint64_t bits;
    std::memcpy(&bits, &real, sizeof bits);
    putLittleEndian(out, bits, 8);
    return true;
  }
  long long value;
  std::size_t size = sizeOf(form);
  if (!parseNumber(text, value)) return false;
  // Either reading of the bytes, signed or not, is a value they hold.
  if (size < 8 && (value < -(1LL << (8 * size - 1)) || value >= (1LL << (8 * size)))) return false;
  putLittleEndian(out, static_cast<std::uint64_t>(value), size);
  return true;
}

}  // namespace

bool isBinaryDxf(std::string_view bytes) { return bytes.substr(0, kSentinel.size()) == kSentinel; }

bool readBinary(std::string_view bytes, const std::string& codePage, std::string& text, BinaryForm& form,
                std::string& error) {
  Reader reader(bytes, codePage, text, form);
  if (!reader.read(error)) return false;
  // The text is what every later save writes from: it must give the file
  // back byte for byte, or a drawing saved unchanged would not be the same.
  std::string again;
  std::string why;
  if (!writeBinary(text, form, reader.codec(), again, why) || again != bytes) {
    std::size_t at = firstDifference(again, bytes);
    std::size_t tag = 0;
    while (tag + 1 < form.offsets.size() && form.offsets[tag + 1] <= at) ++tag;
    error = byteText(form.offsets.empty() ? at : form.offsets[tag]) +
            ": a value that cannot be read as its group code's and written back as it is";
    return false;
  }
  return true;
}

bool writeBinary(std::string_view text, const BinaryForm& form, const TextCodec& codec, std::string& bytes,
                 std::string& error) {
  bytes.assign(kSentinel);
  std::size_t start = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  drawing::TagReader reader(text, start, text.size());
  drawing::Tag tag;
  while (reader.next(tag)) {
    if (tag.code < -32768 || tag.code > 32767) {
      error = "line " + std::to_string(tag.line) + ": group code " + std::to_string(tag.code) +
              " does not fit in binary DXF's two bytes";
      return false;
    }
    if (form.byteCodes && tag.code >= 0 && tag.code < 255) {
      bytes += static_cast<char>(tag.code);
    } else {
      if (form.byteCodes) bytes += '\xFF';
      putLittleEndian(bytes, static_cast<std::uint64_t>(tag.code), 2);
    }
    if (!binaryValue(tag.code, tag.value, codec, bytes)) {
      error = "line " + std::to_string(tag.line) + ": group code " + std::to_string(tag.code) + " holds \"" +
              utf8::shown(tag.value) + "\", which binary DXF cannot hold under that code";
      return false;
    }
  }
  if (!reader.error().empty()) {
    error = reader.error();
    return false;
  }
  bytes += form.tail;
  return true;
}

}  // namespace dxf
