// The group dictionary's keys: the entries by key, in the dictionary's
// order, and each entry's key by its handle, kept while the entry is out of
// the dictionary too (an erased group), so that it comes back under the
// same key. A key is held once: while the dictionary holds the entry under
// it, the entry points to the dictionary's own string, and an entry keeps
// a copy only once it is out.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tags.h"

namespace drawing {

// Dictionary keys compare as drawing dictionaries compare them: ignoring
// case, otherwise by code unit, so "*A..." keys come first.
struct KeyLess {
  using is_transparent = void;  // a key is looked up as it comes, never copied for that
  static wchar_t fold(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }
  bool operator()(std::wstring_view a, std::wstring_view b) const {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      wchar_t x = fold(a[i]), y = fold(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

using GroupKeys = std::map<std::wstring, Handle, KeyLess>;

class EntryKeys {
 public:
  // Each entry's key, as UNDO's image of it keeps them.
  using Copy = std::unordered_map<Handle, std::wstring>;

  // The entry's key; null when it has none.
  const std::wstring* find(Handle entry) const {
    if (auto in = m_inDictionary.find(entry); in != m_inDictionary.end()) return in->second;
    auto kept = m_kept.find(entry);
    return kept == m_kept.end() ? nullptr : &kept->second;
  }
  // The dictionary holds the entry under this key, its own string.
  void inDictionary(Handle entry, const std::wstring& key) {
    m_kept.erase(entry);
    m_inDictionary[entry] = &key;
  }
  // The dictionary's string of the entry's key goes: the entry keeps a copy.
  void keepCopy(Handle entry, const std::wstring& key);
  void erase(Handle entry) {
    m_inDictionary.erase(entry);
    m_kept.erase(entry);
  }
  Copy copy() const;
  bool operator==(const Copy& copy) const;
  bool operator!=(const Copy& copy) const { return !(*this == copy); }
  // The keys as the copy has them, pointing to the dictionary's strings
  // where it holds the entry under its key.
  void restore(const Copy& copy, const GroupKeys& keys);

 private:
  std::unordered_map<Handle, const std::wstring*> m_inDictionary;
  std::unordered_map<Handle, std::wstring> m_kept;
};

}  // namespace drawing
