// The text an object made since the drawing was read keeps of its own: one
// heap block of its length and bytes, known by a pointer. A std::string
// is four words in every object, and a made object's tags are always
// longer than the string's own buffer, which would sit empty.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace drawing {

class OwnText {
 public:
  OwnText() = default;
  OwnText(std::string_view text) { *this = text; }  // NOLINT: as a std::string takes its text
  OwnText(const OwnText& other) : OwnText(other.view()) {}
  OwnText(OwnText&&) noexcept = default;
  OwnText& operator=(const OwnText& other) { return *this = other.view(); }
  OwnText& operator=(OwnText&&) noexcept = default;
  OwnText& operator=(std::string_view text) {
    std::unique_ptr<char[]> block;
    if (!text.empty()) {
      block.reset(new char[sizeof(std::size_t) + text.size()]);
      std::size_t size = text.size();
      std::memcpy(block.get(), &size, sizeof size);
      std::memcpy(block.get() + sizeof size, text.data(), size);
    }
    m_block = std::move(block);
    return *this;
  }

  std::string_view view() const {
    if (!m_block) return {};
    std::size_t size;
    std::memcpy(&size, m_block.get(), sizeof size);
    return std::string_view(m_block.get() + sizeof size, size);
  }
  operator std::string_view() const { return view(); }  // NOLINT: read where a string_view is asked for
  bool empty() const { return !m_block; }
  bool operator==(const OwnText& other) const { return view() == other.view(); }
  bool operator!=(const OwnText& other) const { return view() != other.view(); }

 private:
  std::unique_ptr<char[]> m_block;  // null for no text; else its size (a std::size_t), then its bytes
};

}  // namespace drawing
