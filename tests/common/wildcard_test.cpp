// The wild-card matcher on its own, over the shared table of cases, on
// code points as the console hands them and on the host's wide strings.
#include <gtest/gtest.h>

#include "common/utf8.h"
#include "common/wildcard.h"
#include "wildcard_cases.h"

namespace {

class Wildcards : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcards, MatchAsTheHostMatches) {
  const WildcardCase& c = GetParam();
  EXPECT_EQ(wildcard::matches(utf8::decode(c.text), utf8::decode(c.pattern)), c.matches);
  EXPECT_EQ(wildcard::matches(utf8::toWide(c.text), utf8::toWide(c.pattern)), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Table, Wildcards, ::testing::ValuesIn(kWildcardCases), WildcardCaseName());

TEST(Wildcard, IgnoringCaseFoldsLetters) {
  EXPECT_TRUE(wildcard::matches(std::wstring(L"walls"), std::wstring(L"WALL?"), true));
  EXPECT_TRUE(wildcard::matches(std::wstring(L"walls"), std::wstring(L"[V-X]*"), true));
  EXPECT_FALSE(wildcard::matches(std::wstring(L"walls"), std::wstring(L"WALL?")));
}

// Stars are matched without backtracking into every earlier one: a pattern
// of many stars against a long text ends at once (it used to take time
// exponential in the stars, and a frame of stack for each).
TEST(Wildcard, ManyStarsOnALongTextEndAtOnce) {
  const std::wstring text(20000, L'a');
  std::wstring stars;
  for (int i = 0; i < 500; ++i) stars += L"*a";
  EXPECT_FALSE(wildcard::matches(text, stars + L"*b"));
  EXPECT_TRUE(wildcard::matches(text, stars + L"*"));
  EXPECT_TRUE(wildcard::matches(text + L"b", std::wstring(L"*a*a*a*a*a*a*a*a*a*a*a*a*b")));
}

// Brackets are closed once per pattern, not looked for at each '[' as the
// match goes: a long pattern full of them ends at once (it used to take
// time cubic in its length), an unclosed one matching '[' literally.
TEST(Wildcard, PatternsFullOfBracketsEndAtOnce) {
  const std::wstring opens(4000, L'[');
  EXPECT_TRUE(wildcard::matches(opens, opens));
  EXPECT_FALSE(wildcard::matches(opens + L"a", L"*" + opens + L"b"));
  std::wstring sets;
  for (int i = 0; i < 500; ++i) sets += L"*[[]";
  EXPECT_TRUE(wildcard::matches(std::wstring(500, L'['), sets));
  EXPECT_FALSE(wildcard::matches(std::wstring(499, L'['), sets));
}

}  // namespace
