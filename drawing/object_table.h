// The drawing's objects by handle: one array of (handle, object) slots,
// open addressing with linear probing. A drawing's handles are mostly
// consecutive, and the multiplicative hash spreads them over the array;
// a slot is 16 bytes and the array at most three quarters full, where a
// node-based map costs a node of 32 bytes and a bucket for each object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tags.h"

namespace drawing {

class Object;

class ObjectTable {
 public:
  struct Slot {
    Handle handle = 0;  // 0: empty (no object has handle 0)
    Object* object = nullptr;
  };

  // Walks the objects, in no particular order: `for (auto& [handle, object] : table)`.
  class Iterator {
   public:
    Iterator(const Slot* at, const Slot* end) : m_at(at), m_end(end) { skipEmpty(); }
    const Slot& operator*() const { return *m_at; }
    Iterator& operator++() {
      ++m_at;
      skipEmpty();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

   private:
    void skipEmpty() {
      while (m_at != m_end && m_at->handle == 0) ++m_at;
    }
    const Slot* m_at;
    const Slot* m_end;
  };

  Object* find(Handle handle) const {
    if (m_count == 0 || handle == 0) return nullptr;
    for (std::size_t i = home(handle);; i = (i + 1) & m_mask) {
      if (m_slots[i].handle == handle) return m_slots[i].object;
      if (m_slots[i].handle == 0) return nullptr;
    }
  }
  // False, and nothing changed, when an object has the handle already.
  bool insert(Handle handle, Object* object);
  // The object under the handle taken out of the table; null when there is none.
  Object* erase(Handle handle);
  // Room for `count` objects without growing.
  void reserve(std::size_t count);
  std::size_t size() const { return m_count; }

  Iterator begin() const { return Iterator(m_slots.data(), m_slots.data() + m_slots.size()); }
  Iterator end() const { return Iterator(m_slots.data() + m_slots.size(), m_slots.data() + m_slots.size()); }

 private:
  std::size_t home(Handle handle) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(handle) * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  void rebuild(std::size_t capacity);

  std::vector<Slot> m_slots;  // a power of two of them, or none
  std::size_t m_mask = 0;
  unsigned m_shift = 64;
  std::size_t m_count = 0;
};

}  // namespace drawing
