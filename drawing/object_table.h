// The drawing's objects by handle: one array of (handle, object) slots,
// open addressing with linear probing. A slot is 16 bytes and the array
// at most three quarters full, where a node-based map costs a node of 32
// bytes and a bucket for each object.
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
  bool insert(Handle handle, Object* object) {
    Object** place = claim(handle);
    if (place != nullptr) *place = object;
    return place != nullptr;
  }
  // The place for the object of a handle no object has yet, to be filled
  // at once; null when an object has it: one probe for a check and an insert.
  Object** claim(Handle handle);
  // The object under the handle taken out of the table; null when there is none.
  Object* erase(Handle handle);
  // Room for `count` objects without growing.
  void reserve(std::size_t count);
  std::size_t size() const { return m_count; }

  Iterator begin() const { return Iterator(m_slots.data(), m_slots.data() + m_slots.size()); }
  Iterator end() const { return Iterator(m_slots.data() + m_slots.size(), m_slots.data() + m_slots.size()); }

 private:
  // Sixteen consecutive handles share sixteen neighbouring slots (four
  // cache lines), as consecutive handles are filled and read one after the
  // other, loading a file as saving it; each such run of them goes where
  // the multiplicative hash of the rest puts it.
  std::size_t home(Handle handle) const {
    std::uint64_t run = (static_cast<std::uint64_t>(handle) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>((run >> m_shift) << 4 | (static_cast<std::uint64_t>(handle) & 15));
  }
  void rebuild(std::size_t capacity);
  static const std::size_t kSmallest = 64;  // four runs of slots

  std::vector<Slot> m_slots;  // a power of two of them, or none
  std::size_t m_mask = 0;
  unsigned m_shift = 64;  // 64 less the bits of a run's number
  std::size_t m_count = 0;
};

}  // namespace drawing
