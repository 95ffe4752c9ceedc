#include "group_keys.h"

namespace drawing {

void EntryKeys::keep(Handle entry, std::wstring&& key) {
  auto found = m_keys.find(entry);
  if (found == m_keys.end() || found->second.kept) return;
  found->second.kept = std::make_unique<std::wstring>(std::move(key));
  found->second.text = found->second.kept.get();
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
      m_keys.emplace(entry, Key{&held->first, nullptr});
    } else {
      auto kept = std::make_unique<std::wstring>(key);
      const std::wstring* text = kept.get();
      m_keys.emplace(entry, Key{text, std::move(kept)});
    }
  }
}

}  // namespace drawing
