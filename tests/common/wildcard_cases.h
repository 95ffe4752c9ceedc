// Wild-card cases shared by every test of pattern matching: the matcher
// itself, wcmatch in the console, and string values in selection filters.
#pragma once

#include <ostream>
#include <string>

#include "tests/common/case_names.h"

struct WildcardCase {
  const char* text;
  const char* pattern;
  bool matches;  // case-sensitive, as wcmatch compares
};

inline std::ostream& operator<<(std::ostream& out, const WildcardCase& c) {
  return out << '"' << c.text << "\" ~ \"" << c.pattern << "\" " << (c.matches ? "matches" : "does not match");
}

// "7_test9_matches_test_of_4_to_69": the row's number, then its text and
// its pattern with each wild-card character spelled out.
struct WildcardCaseName {
  std::string operator()(const ::testing::TestParamInfo<WildcardCase>& info) const {
    std::string pattern;
    for (const char* c = info.param.pattern; *c != 0; ++c) {
      switch (*c) {
        case '*': pattern += " star "; break;
        case '?': pattern += " any "; break;
        case '#': pattern += " digit "; break;
        case '@': pattern += " letter "; break;
        case '.': pattern += " other "; break;
        case '~': pattern += " not "; break;
        case '[': pattern += " of "; break;
        case '-': pattern += " to "; break;
        case ',': pattern += " or "; break;
        case '`': pattern += " escaped "; break;
        default: pattern += *c;
      }
    }
    const char* verb = info.param.matches ? " matches " : " misses ";
    return testNameOf(std::to_string(info.index) + " " + info.param.text + verb + pattern, info.index);
  }
};

inline const WildcardCase kWildcardCases[] = {
    {"LINE", "LINE", true},
    {"LINE", "line", false},
    {"LINE", "L*", true},
    {"LINE", "*E", true},
    {"LINE", "*", true},
    {"", "*", true},
    {"", "", true},
    {"A", "", false},
    {"LINE", "L?NE", true},
    {"LINE", "L??NE", false},
    {"A1", "@#", true},
    {"AB", "@#", false},
    {"A-", "@.", true},
    {"A_", "@.", true},
    {"AB", "@.", false},
    {"CIRCLE", "~CIRCLE", false},
    {"LINE", "~CIRCLE", true},
    {"LINE", "~*AB*", true},
    {"XABY", "~*AB*", false},
    {"B", "[AB]", true},
    {"C", "[AB]", false},
    {"C", "[~AB]", true},
    {"A", "[~AB]", false},
    {"test5", "test[4-69]", true},
    {"test9", "test[4-69]", true},
    {"test7", "test[4-69]", false},
    {"-", "[-AB]", true},
    {"-", "[AB-]", true},
    {"]", "[]AB]", true},
    {"~", "[A~B]", true},
    {"LINE", "CIRCLE,LINE", true},
    {"ARC", "CIRCLE,LINE", false},
    {"a,b", "*`,*", true},
    {"ab", "*`,*", false},
    {"*U2", "`*U2", true},
    {"XU2", "`*U2", false},
    {"#", "`#", true},
    {"1", "`#", false},
    {"[A", "[A", true},
    {"ABC", "ABC,XYZ*,*end", true},
    {"XYZ1", "ABC,XYZ*,*end", true},
    {"the end", "ABC,XYZ*,*end", true},
    {"other", "ABC,XYZ*,*end", false},
    {"é", "@", true},
    {"図", "@", true},
    {"図形", "図*", true},
};
