// Text an object keeps of its own: one heap block of its length and its
// characters, known by a pointer. A std::string is four words in every
// object; a made object's tags are always longer than the string's own
// buffer, which would sit empty, and most groups have no description.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace drawing {

template <typename Char>
class BasicOwnText {
 public:
  using View = std::basic_string_view<Char>;

  BasicOwnText() = default;
  BasicOwnText(View text) { *this = text; }  // NOLINT: as a string takes its text
  BasicOwnText(const BasicOwnText& other) : BasicOwnText(other.view()) {}
  BasicOwnText(BasicOwnText&&) noexcept = default;
  BasicOwnText& operator=(const BasicOwnText& other) { return *this = other.view(); }
  BasicOwnText& operator=(BasicOwnText&&) noexcept = default;
  BasicOwnText& operator=(View text) {
    std::unique_ptr<char[]> block;
    if (!text.empty()) {
      std::size_t size = text.size();
      block.reset(new char[sizeof size + size * sizeof(Char)]);
      std::memcpy(block.get(), &size, sizeof size);
      std::memcpy(block.get() + sizeof size, text.data(), size * sizeof(Char));
    }
    m_block = std::move(block);
    return *this;
  }

  View view() const {
    if (!m_block) return {};
    std::size_t size;
    std::memcpy(&size, m_block.get(), sizeof size);
    return View(reinterpret_cast<const Char*>(m_block.get() + sizeof size), size);
  }
  operator View() const { return view(); }  // NOLINT: read where a view is asked for
  std::basic_string<Char> str() const { return std::basic_string<Char>(view()); }
  bool empty() const { return !m_block; }
  bool operator==(View other) const { return view() == other; }
  bool operator!=(View other) const { return view() != other; }

 private:
  // Null for no text; else its length (a std::size_t), then its characters,
  // aligned as new[] aligns a block.
  std::unique_ptr<char[]> m_block;
};

using OwnText = BasicOwnText<char>;
using OwnWideText = BasicOwnText<wchar_t>;

}  // namespace drawing
