#include "group_keys.h"

namespace drawing {

void EntryKeys::keepCopy(Handle entry, const std::wstring& key) {
  auto in = m_inDictionary.find(entry);
  if (in == m_inDictionary.end() || in->second != &key) return;
  m_kept[entry] = key;
  m_inDictionary.erase(in);
}

EntryKeys::Copy EntryKeys::copy() const {
  Copy all(m_kept);
  for (const auto& [entry, key] : m_inDictionary) all.emplace(entry, *key);
  return all;
}

bool EntryKeys::operator==(const Copy& copy) const {
  if (copy.size() != m_inDictionary.size() + m_kept.size()) return false;
  for (const auto& [entry, key] : copy) {
    const std::wstring* mine = find(entry);
    if (mine == nullptr || *mine != key) return false;
  }
  return true;
}

void EntryKeys::restore(const Copy& copy, const GroupKeys& keys) {
  m_inDictionary.clear();
  m_kept.clear();
  for (const auto& [entry, key] : copy) {
    auto held = keys.find(key);
    if (held != keys.end() && held->second == entry && held->first == key) m_inDictionary.emplace(entry, &held->first);
    else m_kept.emplace(entry, key);
  }
}

}  // namespace drawing
