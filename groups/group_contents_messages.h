// What zq_getGroupEnts prints: formats whose first %s is the tag and whose
// second is the group's name. The name is always an argument, never part
// of the format: a group name may hold a percent sign.
#pragma once

#include "../host/hostapi.h"

inline constexpr ACHAR kGroupEntsTag[] = L"(zq_getGroupEnts)";
inline constexpr ACHAR kGroupEntsArgumentMessage[] = L"\n%s:  引き数が間違っています.";
inline constexpr ACHAR kGroupEntsNotFoundMessage[] = L"\n%s:  指定されたグループ名[%s]は、存在していません.";
inline constexpr ACHAR kGroupEntsNoInformationMessage[] = L"\n%s:  指定されたグループ名[%s]の情報を、取得できません.";
