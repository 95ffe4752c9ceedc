// Selection sets and the host's selection: the scripted user, what the host
// records, the filter chain in both of its forms, the filter's wild-card
// rules, the empty selection, the previous selection and the set look-ups.
// The filter language itself and the modes are tabled with the console's
// ssget (tests/lisp) and the module's zq_pssgetf (tests/module).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/utf8.h"
#include "common/wildcard.h"
#include "sim/sim.h"
#include "tests/common/wildcard_cases.h"

using namespace zqsim;

namespace {

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    setRecording(true);
    line = addEntity(L"LINE", L"0");
    circle = addEntity({{0, Value::of(L"CIRCLE")}, {8, Value::of(L"Walls")}, {40, Value::ofReal(2.0)}});
    text = addEntity(L"TEXT", L"walls");
  }
  // What "X" selects through the filter chain, which it releases.
  std::vector<AcDbObjectId> selectAll(resbuf* filter, bool& failed) {
    ads_name set = {0, 0};
    failed = acedSSGet(L"X", nullptr, nullptr, filter, set) != RTNORM;
    releaseHostChain(filter);
    std::vector<AcDbObjectId> members;
    if (!failed) selectionMembers(set, members);
    return members;
  }
  AcDbObjectId line, circle, text;
};

TEST_F(Selection, FilterChainsInBothForms) {
  const double radius = 2.0;
  struct Case {
    const char* what;
    resbuf* filter;
    std::vector<AcDbObjectId> kept;  // empty: the selection fails
  } cases[] = {
      {"none", nullptr, {line, circle, text}},
      {"DXF type", hostChain(RTDXF0, L"line", 0), {line}},
      {"DXF layer", hostChain(8, L"WALLS", 0), {circle, text}},
      {"DXF both", hostChain(RTDXF0, L"TEXT", 8, L"walls", 0), {text}},
      {"DXF relation", hostChain(-4, L">=", 40, radius, 0), {circle}},
      {"DXF grouping", hostChain(-4, L"<NOT", RTDXF0, L"CIRCLE", -4, L"NOT>", 0), {line, text}},
      {"DXF handle, not tested", hostChain(RTDXF0, L"LINE", 5, L"7F", 0), {line}},
      {"LISP pair", hostChain(RTLB, RTSHORT, 0, RTDOTE, RTSTR, L"CIRCLE", RTLE, 0), {circle}},
      {"LISP pair cut before its RTLE", hostChain(RTLB, RTSHORT, 8, RTDOTE, RTSTR, L"0", 0), {line}},
      {"LISP point", hostChain(RTLB, RTSHORT, 40, RTREAL, 1.0, RTREAL, 2.0, RTLE, 0), {}},
      {"LISP pair after a DXF group", hostChain(8, L"walls", RTLB, RTLONG, 0, RTDOTE, RTSTR, L"TEXT", 0), {text}},
      {"a stray list end", hostChain(RTLE, RTLB, RTSHORT, 0, RTDOTE, RTSTR, L"LINE", RTLE, 0), {}},
      {"a bare value", hostChain(RTSHORT, 12, RTSTR, L"x", 0), {}},
      {"a pair without its value", hostChain(RTLB, RTSHORT, 8, RTDOTE, 0), {}},
      {"a pair with a list for a value", hostChain(RTLB, RTSHORT, 8, RTDOTE, RTLB, RTLE, RTLE, 0), {}},
  };
  for (Case& c : cases) {
    bool failed = false;
    EXPECT_EQ(selectAll(c.filter, failed), c.kept) << c.what;
    EXPECT_EQ(failed, c.kept.empty()) << c.what;
  }
}

// The filter's patterns follow wcmatch's table; only case is ignored.
class FilterPatterns : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(FilterPatterns, FollowWcmatchIgnoringCase) {
  const WildcardCase& c = GetParam();
  reset();
  addEntity({{0, Value::of(L"TEXT")}, {1, Value::of(utf8::toWide(c.text))}});
  ads_name set;
  resbuf* filter = hostChain(1, utf8::toWide(c.pattern).c_str(), 0);
  const bool selected = acedSSGet(L"X", nullptr, nullptr, filter, set) == RTNORM;
  releaseHostChain(filter);
  const bool caseDecides = wildcard::matches(utf8::toWide(c.text), utf8::toWide(c.pattern), true) != c.matches;
  EXPECT_EQ(selected, caseDecides ? !c.matches : c.matches);
}

INSTANTIATE_TEST_SUITE_P(Table, FilterPatterns, ::testing::ValuesIn(kWildcardCases), WildcardCaseName());

TEST_F(Selection, SSGetRecordsItsCallAndAnswersFromTheUser) {
  const ACHAR* prompts[2] = {L"\n図形を選択: ", L"\n除外する図形を選択: "};
  resbuf* filter = hostChain(RTLB, RTSHORT, 0, RTDOTE, RTSTR, L"LINE", RTLE, 0);
  queueUserAnswer(RTNORM, {line, circle});
  queueUserAnswer(RTNORM, {});
  ads_name set = {0, 0}, empty = {0, 0}, untouched = {0, 0};
  EXPECT_EQ(acedSSGet(L":$", prompts, nullptr, filter, set), RTNORM);
  EXPECT_EQ(acedSSGet(L":$", prompts, nullptr, nullptr, empty), RTNORM);
  EXPECT_EQ(acedSSGet(L":$", prompts, nullptr, nullptr, untouched), RTCAN) << "no answer left";
  EXPECT_TRUE(ads_name_nil(untouched));

  std::vector<SSGetCall> calls = ssgetCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].mode, L":$");
  EXPECT_TRUE(calls[0].hasPromptPair);
  EXPECT_EQ(calls[0].prompt, prompts[0]);
  EXPECT_EQ(calls[0].removalPrompt, prompts[1]);
  EXPECT_TRUE(calls[0].secondPointNull);
  EXPECT_EQ(calls[0].filter, "(RTLB)(RTSHORT 0)(RTDOTE)(RTSTR \"LINE\")(RTLE)");
  EXPECT_EQ(calls[1].filter, "none");

  Adesk::Int32 length = -1;
  EXPECT_EQ(acedSSLength(set, &length), RTNORM);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(acedSSLength(empty, &length), RTNORM) << "the user answered with nothing picked";
  EXPECT_EQ(length, 0);
  releaseHostChain(filter);
}

// A selection that keeps nothing fails; only a user who picks nothing gets
// an empty set, and only from acedSSGet: ssget never answers one.
TEST_F(Selection, NothingSelectedFailsButAnEmptyPickIsTheUsersWord) {
  resbuf* circles = hostChain(RTDXF0, L"CIRCLE", 0);
  ads_name set = {0, 0};
  queueUserAnswer(RTNORM, {line, text});
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, circles, set), RTERROR) << "the filter leaves nothing";
  queueUserAnswer(RTNORM, {});
  EXPECT_EQ(selectEntities(nullptr, nullptr, nullptr, nullptr, set), RTERROR);
  EXPECT_EQ(liveSelectionSets(), 0u);
  releaseHostChain(circles);
}

// An ill-formed filter is refused before anyone is asked: the answer waits
// for the next selection.
TEST_F(Selection, AnIllFormedFilterIsRefusedBeforeTheUserIsAsked) {
  resbuf* unbalanced = hostChain(-4, L"<AND", RTDXF0, L"LINE", 0);
  queueUserAnswer(RTNORM, {text});
  ads_name set;
  EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, unbalanced, set), RTERROR);
  EXPECT_EQ(acedSSGet(L"UNKNOWN", nullptr, nullptr, nullptr, set), RTERROR);
  ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, set), RTNORM);
  std::vector<AcDbObjectId> members;
  ASSERT_TRUE(selectionMembers(set, members));
  EXPECT_EQ(members, std::vector<AcDbObjectId>{text});
  releaseHostChain(unbalanced);
}

TEST_F(Selection, ThePrompterAnswersWhenTheQueueIsEmpty) {
  std::vector<std::wstring> asked;
  setUserPrompter([&](const std::wstring& prompt) {
    asked.push_back(prompt);
    return UserAnswer{RTNORM, {text}};
  });
  const ACHAR* prompts[2] = {L"pick: ", L"remove: "};
  ads_name set;
  ASSERT_EQ(acedSSGet(L":$", prompts, nullptr, nullptr, set), RTNORM);
  ASSERT_EQ(acedSSGet(L"_:S", nullptr, nullptr, nullptr, set), RTNORM);
  EXPECT_EQ(asked, (std::vector<std::wstring>{L"pick: ", L"\nSelect objects: "}));
  std::vector<AcDbObjectId> members;
  ASSERT_TRUE(selectionMembers(set, members));
  EXPECT_EQ(members, std::vector<AcDbObjectId>{text});
}

TEST_F(Selection, ModesThatNeedPointsFailWithoutThem) {
  ads_name set;
  const double corner[3] = {0, 0, 0};
  resbuf* two = hostChain(RT3DPOINT, corner, RT3DPOINT, corner, 0);
  resbuf* notPoints = hostChain(RTSTR, L"x", RTSTR, L"y", RTSTR, L"z", 0);
  EXPECT_EQ(acedSSGet(L"W", corner, nullptr, nullptr, set), RTERROR);
  EXPECT_EQ(acedSSGet(L"C", nullptr, corner, nullptr, set), RTERROR);
  EXPECT_EQ(acedSSGet(L"WP", two, nullptr, nullptr, set), RTERROR) << "a polygon takes three points";
  EXPECT_EQ(acedSSGet(L"CP", notPoints, nullptr, nullptr, set), RTERROR);
  EXPECT_EQ(acedSSGet(L"F", nullptr, nullptr, nullptr, set), RTERROR);
  EXPECT_EQ(liveSelectionSets(), 0u);
  releaseHostChain(two);
  releaseHostChain(notPoints);
}

// "P" remembers one selection, and only in the drawing it was made in.
TEST_F(Selection, ThePreviousSelectionBelongsToItsDrawing) {
  ads_name set;
  resbuf* circles = hostChain(RTDXF0, L"CIRCLE", 0);
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, circles, set), RTNORM);
  ASSERT_EQ(acedSSGet(L"_P", nullptr, nullptr, nullptr, set), RTNORM);
  std::vector<AcDbObjectId> members;
  ASSERT_TRUE(selectionMembers(set, members));
  EXPECT_EQ(members, std::vector<AcDbObjectId>{circle});
  releaseHostChain(circles);

  reset();
  addEntity(L"LINE");
  addEntity(L"CIRCLE");  // the same id as the old drawing's circle
  EXPECT_EQ(acedSSGet(L"P", nullptr, nullptr, nullptr, set), RTERROR);
}

TEST_F(Selection, SetLookUpsAndEdits) {
  ads_name set;
  newSelectionSet({line, circle}, set);
  std::size_t length = 0;
  AcDbObjectId found;
  EXPECT_TRUE(selectionSetLength(set, length));
  EXPECT_EQ(length, 2u);
  EXPECT_TRUE(selectionSetMember(set, 1, found));
  EXPECT_EQ(found, circle);
  EXPECT_FALSE(selectionSetMember(set, 2, found));
  EXPECT_TRUE(selectionSetHas(set, line));
  EXPECT_FALSE(selectionSetHas(set, text));

  EXPECT_TRUE(selectionSetAdd(set, line)) << "already held: still a success";
  EXPECT_TRUE(selectionSetAdd(set, text));
  EXPECT_TRUE(selectionSetDel(set, line));
  EXPECT_FALSE(selectionSetDel(set, line));
  std::vector<AcDbObjectId> members;
  ASSERT_TRUE(selectionMembers(set, members));
  EXPECT_EQ(members, (std::vector<AcDbObjectId>{circle, text}));

  EXPECT_EQ(acedSSFree(set), RTNORM);
  EXPECT_FALSE(selectionSetLength(set, length));
  EXPECT_FALSE(selectionSetMember(set, 0, found));
  EXPECT_FALSE(selectionSetHas(set, circle));
  EXPECT_FALSE(selectionSetAdd(set, line));
}

TEST_F(Selection, SetOperationsRefuseAFreedSet) {
  ads_name set, entity, other;
  newSelectionSet({line, circle}, set);
  EXPECT_EQ(acedSSName(set, 1, entity), RTNORM);
  EXPECT_EQ(entityByName(entity), circle);
  EXPECT_EQ(acedSSName(set, 2, other), RTERROR);
  EXPECT_EQ(acedSSMemb(entity, set), RTNORM);
  entityName(text, other);
  EXPECT_NE(acedSSMemb(other, set), RTNORM);
  EXPECT_EQ(liveSelectionSets(), 1u);

  EXPECT_EQ(acedSSFree(set), RTNORM);
  Adesk::Int32 length = 0;
  EXPECT_NE(acedSSFree(set), RTNORM);
  EXPECT_NE(acedSSLength(set, &length), RTNORM);
  EXPECT_NE(acedSSMemb(entity, set), RTNORM);
  EXPECT_FALSE(isLiveSelectionSet(set));
  EXPECT_THAT(breaches(), ::testing::IsEmpty());
}

TEST_F(Selection, FaultsFailTheNamedOperationOnly) {
  ads_name set;
  newSelectionSet({line}, set);
  ASSERT_TRUE(failNext("acedSSLength"));
  Adesk::Int32 length = 0;
  EXPECT_EQ(acedSSLength(set, &length), RTERROR);
  EXPECT_EQ(acedSSLength(set, &length), RTNORM);
  EXPECT_FALSE(failNext("acedNoSuchCall"));
  EXPECT_THAT(faultableOperations(), ::testing::Contains("acedSSGet"));

  ASSERT_TRUE(failNext("acedSSGet"));
  EXPECT_EQ(selectEntities(L"X", nullptr, nullptr, nullptr, set), RTNORM) << "ssget's selection has no faults";
  EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, set), RTERROR);
}

}  // namespace
