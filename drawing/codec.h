// Text of a drawing file: UTF-8 from release 2007 on, the code page that
// $DWGCODEPAGE names before it, with \U+XXXX escapes for what that code page
// cannot hold.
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
  bool utf8() const { return m_codePage == 0; }
  // The text the host keeps for the objects it makes: UTF-8, which holds
  // every string a script gives, with a line end or a caret written as DXF
  // writes control characters (^J, ^M, "^ "), so that a value stays one line.
  static const TextCodec& own();

  std::wstring decode(std::string_view bytes) const;
  std::string encode(const std::wstring& text) const;

 private:
  void close();

  unsigned m_codePage = 0;  // 0: UTF-8
  bool m_own = false;
  void* m_toWide = nullptr;  // iconv descriptors where iconv is the converter
  void* m_fromWide = nullptr;
};

}  // namespace drawing
