#include "group_keys.h"

namespace drawing {

void EntryKeys::keep(GroupKeys::node_type&& node) {
  auto found = m_keys.find(node.mapped());
  if (found != m_keys.end() && found->second.text == &node.key()) found->second.kept = std::move(node);
}

EntryKeys::Copy EntryKeys::copy() const {
  Copy all;
  for (const auto& [entry, key] : m_keys) all.emplace(entry, *key.text);
  return all;
}

bool EntryKeys::operator==(const Copy& copy) const {
  if (copy.size() != m_keys.size()) return false;
  for (const auto& [entry, key] : copy) {
    const std::wstring* mine = find(entry);
    if (mine == nullptr || *mine != key) return false;
  }
  return true;
}

void EntryKeys::restore(const Copy& copy, const GroupKeys& keys) {
  m_keys.clear();
  for (const auto& [entry, key] : copy) {
    auto held = keys.find(key);
    if (held != keys.end() && held->second == entry && held->first == key) {
      m_keys.emplace(entry, Key{&held->first, {}});
    } else {
      GroupKeys own;
      GroupKeys::node_type kept = own.extract(own.emplace(key, entry).first);
      const std::wstring* text = &kept.key();
      m_keys.emplace(entry, Key{text, std::move(kept)});
    }
  }
}

}  // namespace drawing
