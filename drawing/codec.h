// Text of a drawing file: UTF-8 from release 2007 on, the code page that
// $DWGCODEPAGE names before it, with \U+XXXX escapes for what that code page
// cannot hold; a line end as ^J or ^M and a caret as "^ ", as DXF writes
// them, so that a value stays one line and reads back as it was written.
#pragma once

#include <string>
#include <string_view>

namespace drawing {

class TextCodec {
 public:
  TextCodec();
  ~TextCodec();
  TextCodec(const TextCodec&) = delete;
  TextCodec& operator=(const TextCodec&) = delete;

  // UTF-8 for release 2007 (AC1021) and later; otherwise the code page,
  // "ANSI_1252" when the name is unknown.
  void choose(const std::string& version, const std::string& codePage);
  // Whether `codePage` names a code page that choose takes as it is.
  static bool knows(const std::string& codePage);
  bool utf8() const { return m_codePage == 0; }
  // The text the host keeps for the objects it makes: UTF-8, which holds
  // every string a script gives, its carets as a file's.
  static const TextCodec& own();

  std::wstring decode(std::string_view bytes) const;
  std::string encode(const std::wstring& text) const;
  // The same carets on a value's bytes in this code page, for a file whose
  // values are not lines (binary DXF): the bytes as an ASCII file holds
  // them, and back.
  std::string withCaretBytes(std::string_view raw) const;
  std::string withoutCaretBytes(std::string_view text) const;

 private:
  void close();
  bool leadByte(unsigned char c) const;  // the first byte of a double-byte character

  unsigned m_codePage = 0;  // 0: UTF-8
  bool m_own = false;
  void* m_toWide = nullptr;  // iconv descriptors where iconv is the converter
  void* m_fromWide = nullptr;
};

}  // namespace drawing
