// The module's messages as the command line shows them, written out here
// and never taken from the module's headers: a test that compared what the
// module prints with the module's own text could not fail.
#pragma once

#include <string>

namespace printed {

// The group-dictionary walk's four.
inline constexpr wchar_t kNoDictionary[] = L"\nCannot get group dictionary.";
inline constexpr wchar_t kNoIterator[] = L"\nCannot get group dictionary iterator.";
inline constexpr wchar_t kUnreadableEntry[] = L"\nCannot get group from group dictionary.";
inline constexpr wchar_t kNotAGroup[] = L"\nA none AcDbGroup object found in the group dictionary.";

// zq_getGroupEnts's three, with the group's name where it goes.
inline std::wstring groupEntsArgument() { return L"\n(zq_getGroupEnts):  引き数が間違っています."; }
inline std::wstring groupEntsNotFound(const std::wstring& name) {
  return L"\n(zq_getGroupEnts):  指定されたグループ名[" + name + L"]は、存在していません.";
}
inline std::wstring groupEntsNoInformation(const std::wstring& name) {
  return L"\n(zq_getGroupEnts):  指定されたグループ名[" + name + L"]の情報を、取得できません.";
}

}  // namespace printed
