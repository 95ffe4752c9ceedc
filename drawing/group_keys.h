// The group dictionary's keys: the entries by key, in the dictionary's
// order, and each entry's key by its handle, kept while the entry is out of
// the dictionary too (an erased group), so that it comes back under the
// same key. A key is held once: while the dictionary holds the entry under
// it, the entry points to the dictionary's own string, and once it is out
// the entry keeps the dictionary's node of it.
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
    auto found = m_keys.find(entry);
    return found == m_keys.end() ? nullptr : found->second.text;
  }
  // The dictionary holds the entry under this key, its own string.
  void inDictionary(Handle entry, const std::wstring& key) { m_keys[entry] = Key{&key, {}}; }
  // The dictionary's node of the entry's key, taken out of it: the entry
  // keeps the node, and its key where it was, when the node names it.
  void keep(GroupKeys::node_type&& node);
  void erase(Handle entry) { m_keys.erase(entry); }
  Copy copy() const;
  bool operator==(const Copy& copy) const;
  bool operator!=(const Copy& copy) const { return !(*this == copy); }
  // The keys as the copy has them, pointing to the dictionary's strings
  // where it holds the entry under its key.
  void restore(const Copy& copy, const GroupKeys& keys);

 private:
  struct Key {
    const std::wstring* text;  // in the dictionary's node, or in `kept`
    GroupKeys::node_type kept;  // empty while the dictionary holds the node
  };
  std::unordered_map<Handle, Key> m_keys;
};

}  // namespace drawing
