#include "node_store.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zqsim {

NodeStore::~NodeStore() {
  for (const auto& slab : m_slabs) std::free(slab.first);
}

resbuf* NodeStore::make() {
  if (m_free == nullptr) {
    // Each slab as big as all before it, so that there are few to search.
    const std::size_t count = std::max<std::size_t>(1024, m_cells);
    Cell* cells = static_cast<Cell*>(std::malloc(count * sizeof(Cell)));
    if (cells == nullptr) return nullptr;
    const auto place = std::lower_bound(m_slabs.begin(), m_slabs.end(), std::make_pair(cells, count));
    m_slabs.insert(place, std::make_pair(cells, count));
    m_cells += count;
    for (std::size_t i = count; i-- > 0;) {
      cells[i].entry = NodeEntry();
      cells[i].node.rbnext = m_free;
      m_free = &cells[i].node;
    }
  }
  resbuf* node = m_free;
  m_free = node->rbnext;
  std::memset(node, 0, sizeof *node);
  return node;
}

void NodeStore::unmake(resbuf* node) {
  entryOf(node) = NodeEntry();
  node->rbnext = m_free;
  m_free = node;
}

NodeEntry* NodeStore::find(const resbuf* node) const {
  Cell* cell = cellOf(node);
  return cell != nullptr && cell->entry.owner != NodeOwner::None ? &cell->entry : nullptr;
}

// Only addresses compared, nothing read, until the address is known to be
// a cell's.
NodeStore::Cell* NodeStore::cellOf(const resbuf* node) const {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(node);
  auto within = [address](const std::pair<Cell*, std::size_t>& slab) {
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(slab.first);
    return address >= first && address - first < slab.second * sizeof(Cell);
  };
  if (m_lastSlab >= m_slabs.size() || !within(m_slabs[m_lastSlab])) {
    auto after = std::upper_bound(m_slabs.begin(), m_slabs.end(), address,
                                  [](std::uintptr_t a, const std::pair<Cell*, std::size_t>& slab) {
                                    return a < reinterpret_cast<std::uintptr_t>(slab.first);
                                  });
    if (after == m_slabs.begin() || !within(*(after - 1))) return nullptr;
    m_lastSlab = static_cast<std::size_t>(after - m_slabs.begin()) - 1;
  }
  const auto& slab = m_slabs[m_lastSlab];
  const std::uintptr_t offset = address - reinterpret_cast<std::uintptr_t>(slab.first);
  return offset % sizeof(Cell) == 0 ? slab.first + offset / sizeof(Cell) : nullptr;
}

}  // namespace zqsim
