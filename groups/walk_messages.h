// What the group-dictionary walk prints, each message its whole format.
#pragma once

#include "../host/hostapi.h"

inline constexpr ACHAR kNoDictionaryMessage[] = L"\nCannot get group dictionary.";
inline constexpr ACHAR kNoIteratorMessage[] = L"\nCannot get group dictionary iterator.";
inline constexpr ACHAR kUnreadableEntryMessage[] = L"\nCannot get group from group dictionary.";
inline constexpr ACHAR kNotAGroupMessage[] = L"\nA none AcDbGroup object found in the group dictionary.";
