// The module's messages, from its own headers, as the command line shows
// them.
#pragma once

#include <string>

#include "groups/group_contents_messages.h"
#include "groups/walk_messages.h"

// A zq_getGroupEnts message as printed: the format with its tag and then
// the group's name in place of its %s.
inline std::wstring groupEntsMessage(const ACHAR* format, const std::wstring& name = L"") {
  std::wstring text = format;
  std::size_t at = 0;
  for (const std::wstring& value : {std::wstring(kGroupEntsTag), name}) {
    at = text.find(L"%s", at);
    if (at == std::wstring::npos) break;
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}
