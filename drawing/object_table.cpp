#include "object_table.h"

namespace drawing {

Object** ObjectTable::claim(Handle handle) {
  if ((m_count + 1) * 4 > m_slots.size() * 3) rebuild(m_slots.empty() ? kSmallest : m_slots.size() * 2);
  std::size_t i = home(handle);
  for (; m_slots[i].handle != 0; i = (i + 1) & m_mask)
    if (m_slots[i].handle == handle) return nullptr;
  m_slots[i].handle = handle;
  ++m_count;
  return &m_slots[i].object;
}

// The slots after the one emptied move back over it where their probe
// passed it, so that no search stops short of them: no tombstones.
Object* ObjectTable::erase(Handle handle) {
  if (m_count == 0 || handle == 0) return nullptr;
  std::size_t hole = home(handle);
  for (; m_slots[hole].handle != handle; hole = (hole + 1) & m_mask)
    if (m_slots[hole].handle == 0) return nullptr;
  Object* erased = m_slots[hole].object;
  for (std::size_t i = (hole + 1) & m_mask; m_slots[i].handle != 0; i = (i + 1) & m_mask) {
    std::size_t wanted = home(m_slots[i].handle);
    // Whether `wanted` lies cyclically in (hole, i]: then the slot stays.
    bool stays = hole < i ? hole < wanted && wanted <= i : hole < wanted || wanted <= i;
    if (stays) continue;
    m_slots[hole] = m_slots[i];
    hole = i;
  }
  m_slots[hole] = Slot();
  --m_count;
  return erased;
}

void ObjectTable::reserve(std::size_t count) {
  std::size_t capacity = kSmallest;
  while (count * 4 > capacity * 3) capacity *= 2;
  if (capacity > m_slots.size()) rebuild(capacity);
}

void ObjectTable::rebuild(std::size_t capacity) {
  std::vector<Slot> old(capacity);
  old.swap(m_slots);
  m_mask = capacity - 1;
  m_shift = 64;
  for (std::size_t runs = capacity / 16; runs > 1; runs /= 2) --m_shift;
  for (const Slot& slot : old) {
    if (slot.handle == 0) continue;
    std::size_t i = home(slot.handle);
    while (m_slots[i].handle != 0) i = (i + 1) & m_mask;
    m_slots[i] = slot;
  }
}

}  // namespace drawing
