// zq_explodegroupall: a selection's entities leave every group, and the
// groups left empty (or empty before) are erased.
#include <functional>
#include <map>

#include "module_fixture.h"

using zqsim::Value;

namespace {

// Groups "A" (e0 e1), "B" (e0 e2), "C" (e3) and "Empty"; e4 is in no group.
class ExplodeGroupTest : public ModuleTest {
 protected:
  void arrange() override {
    addLines(5);
    zqsim::addGroup(L"A", {e[0], e[1]});
    zqsim::addGroup(L"B", {e[0], e[2]});
    zqsim::addGroup(L"C", {e[3]});
    zqsim::addGroup(L"Empty", {});
  }
  // The groups as key -> member indices.
  std::map<std::wstring, std::vector<int>> groupsNow() {
    std::map<std::wstring, std::vector<int>> now;
    for (const zqsim::GroupInfo& group : zqsim::groups()) {
      std::vector<int>& members = now[group.name];
      for (AcDbObjectId id : group.members)
        for (int i = 0; i < static_cast<int>(e.size()); ++i)
          if (e[i] == id) members.push_back(i);
    }
    return now;
  }
  const std::map<std::wstring, std::vector<int>> kUntouched = {
      {L"A", {0, 1}}, {L"B", {0, 2}}, {L"C", {3}}, {L"Empty", {}}};
};

struct ReleaseCase {
  const char* what;
  std::vector<int> selected;
  std::map<std::wstring, std::vector<int>> groupsAfter;
  friend std::ostream& operator<<(std::ostream& out, const ReleaseCase& c) { return out << c.what; }
};

class Releases : public ExplodeGroupTest, public ::testing::WithParamInterface<ReleaseCase> {};

// The entities stay in the drawing, and the set stays the caller's.
TEST_P(Releases, TakeTheSelectionOutOfEveryGroup) {
  SCOPED_TRACE(GetParam().what);
  const Value set = pickset(ids(GetParam().selected));
  const std::size_t entities = zqsim::entities().size();

  const zqsim::CallResult result = call(kExplodegroupall, {set});

  EXPECT_EQ(result.value, Value::t());
  EXPECT_EQ(groupsNow(), GetParam().groupsAfter);
  EXPECT_EQ(zqsim::entities().size(), entities);
  std::vector<AcDbObjectId> members;
  ASSERT_TRUE(zqsim::selectionMembers(set.name, members));
  EXPECT_EQ(members, ids(GetParam().selected));
  EXPECT_EQ(zqsim::transcript(), L"");
}

INSTANTIATE_TEST_SUITE_P(
    Explode, Releases,
    ::testing::Values(
        ReleaseCase{"empty set: only the empty group goes", {}, {{L"A", {0, 1}}, {L"B", {0, 2}}, {L"C", {3}}}},
        ReleaseCase{"entity in no group", {4}, {{L"A", {0, 1}}, {L"B", {0, 2}}, {L"C", {3}}}},
        ReleaseCase{"entity in two groups leaves both", {0}, {{L"A", {1}}, {L"B", {2}}, {L"C", {3}}}},
        ReleaseCase{"a group emptied is erased", {3}, {{L"A", {0, 1}}, {L"B", {0, 2}}}},
        ReleaseCase{"several members of one group", {1, 0}, {{L"B", {2}}, {L"C", {3}}}},
        ReleaseCase{"everything", {4, 3, 2, 1, 0}, {}}),
    NameFromWhat());

TEST_F(ExplodeGroupTest, BadArgumentsAnswerNilAndChangeNothing) {
  const std::vector<std::pair<const char*, std::vector<Value>>> rows = {
      {"no argument", {}},
      {"a string", {str(L"A")}},
      {"an entity name", {ename(e[0])}},
      {"a list holding a set", {Value::list({pickset({e[0]})})}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    const zqsim::CallResult result = call(kExplodegroupall, row.second);
    EXPECT_EQ(result.value, Value::nil());
    EXPECT_EQ(result.resultsSet, 1);
  }
  EXPECT_EQ(groupsNow(), kUntouched);
  EXPECT_EQ(zqsim::transcript(), L"");
}

// A set whose length cannot be read is bad input: no walk, no purge, and
// the set is not released.
TEST_F(ExplodeGroupTest, UnreadableSetLengthAnswersNilAndChangesNothing) {
  const Value live = pickset({e[0]});
  const Value freed = pickset({e[3]});
  call(kSsfree, {freed});
  ASSERT_FALSE(zqsim::isLiveSelectionSet(freed.name));

  ASSERT_TRUE(zqsim::failNext("acedSSLength"));
  EXPECT_EQ(call(kExplodegroupall, {live}).value, Value::nil());
  EXPECT_EQ(call(kExplodegroupall, {freed}).value, Value::nil());

  EXPECT_TRUE(zqsim::isLiveSelectionSet(live.name));
  EXPECT_EQ(zqsim::callCount("getGroupDictionary"), 0);
  EXPECT_EQ(groupsNow(), kUntouched);
  EXPECT_EQ(zqsim::transcript(), L"");
}

// When the walk cannot start, the caller's set is released, no purge pass
// runs and no result is set.
TEST_F(ExplodeGroupTest, AWalkThatCannotStartReleasesTheSet) {
  for (const auto& row : {std::make_pair("getGroupDictionary", printed::kNoDictionary),
                          std::make_pair("newIterator", printed::kNoIterator)}) {
    SCOPED_TRACE(row.first);
    zqsim::clearTranscript();
    const Value set = pickset({e[0]});
    ASSERT_TRUE(zqsim::failNext(row.first));

    const zqsim::CallResult result = call(kExplodegroupall, {set});

    EXPECT_EQ(result.resultsSet, 0);
    EXPECT_EQ(result.value, Value::nil());
    EXPECT_FALSE(zqsim::isLiveSelectionSet(set.name));
    EXPECT_EQ(zqsim::transcript(), row.second);
    EXPECT_EQ(groupsNow(), kUntouched);
  }
}

// Every pass meets a bad entry: the walk and the three purge passes. A
// group that could not be read may keep a selected entity: not T.
TEST_F(ExplodeGroupTest, BadEntriesAreReportedByEachOfTheFourWalks) {
  zqsim::addForeignEntry(L"Foreign");
  zqsim::failOpenOf(zqsim::addGroup(L"Locked", {e[0]}));

  EXPECT_EQ(call(kExplodegroupall, {pickset({e[0]})}).value, Value::nil());

  EXPECT_EQ(timesPrinted(printed::kNotAGroup), 4);
  EXPECT_EQ(timesPrinted(printed::kUnreadableEntry), 4);
  EXPECT_EQ(zqsim::transcript().size(), 4 * (std::wstring(printed::kNotAGroup) + printed::kUnreadableEntry).size());
  EXPECT_EQ(groupsNow(),
            (std::map<std::wstring, std::vector<int>>{{L"A", {1}}, {L"B", {2}}, {L"C", {3}}, {L"Locked", {0}}}));
  EXPECT_EQ(zqsim::dictionaryKeys().size(), 5u);
}

struct StepFaultCase {
  const char* what;
  const char* operation;
  int count;
  int skip;
  std::map<std::wstring, std::vector<int>> groupsAfter;
  std::wstring transcript;
  bool notReleased = false;  // an entity may stay in a group: the answer is nil, not T
  friend std::ostream& operator<<(std::ostream& out, const StepFaultCase& c) { return out << c.what; }
};

class StepFaults : public ExplodeGroupTest, public ::testing::WithParamInterface<StepFaultCase> {};

// The set is {e0}, converted once; the walk meets "A" first.
TEST_P(StepFaults, PassSilentlyAndTheRestGoesOn) {
  SCOPED_TRACE(GetParam().what);
  const Value set = pickset({e[0]});
  ASSERT_TRUE(zqsim::failNext(GetParam().operation, GetParam().count, GetParam().skip));

  EXPECT_EQ(call(kExplodegroupall, {set}).value, GetParam().notReleased ? Value::nil() : Value::t());

  EXPECT_EQ(groupsNow(), GetParam().groupsAfter);
  EXPECT_EQ(zqsim::transcript(), GetParam().transcript);
  EXPECT_TRUE(zqsim::isLiveSelectionSet(set.name));
}

INSTANTIATE_TEST_SUITE_P(
    Explode, StepFaults,
    ::testing::Values(
        StepFaultCase{"conversion fails: the entity stays in every group",
                      "acdbGetObjectId",
                      1,
                      0,
                      {{L"A", {0, 1}}, {L"B", {0, 2}}, {L"C", {3}}},
                      L"",
                      true},
        StepFaultCase{"selected name cannot be read: the entity stays",
                      "acedSSName",
                      1,
                      0,
                      {{L"A", {0, 1}}, {L"B", {0, 2}}, {L"C", {3}}},
                      L"",
                      true},
        StepFaultCase{
            "members of A cannot be read", "allEntityIds", 1, 0, {{L"A", {0, 1}}, {L"B", {2}}, {L"C", {3}}}, L"", true},
        StepFaultCase{"upgrade of A fails", "upgradeOpen", 1, 0, {{L"A", {0, 1}}, {L"B", {2}}, {L"C", {3}}}, L"", true},
        StepFaultCase{"removal from A fails", "remove", 1, 0, {{L"A", {0, 1}}, {L"B", {2}}, {L"C", {3}}}, L"", true},
        StepFaultCase{"first purge pass cannot open the dictionary",
                      "getGroupDictionary",
                      1,
                      1,
                      {{L"A", {1}}, {L"B", {2}}, {L"C", {3}}},
                      printed::kNoDictionary},
        StepFaultCase{"second purge pass has no iterator",
                      "newIterator",
                      1,
                      2,
                      {{L"A", {1}}, {L"B", {2}}, {L"C", {3}}},
                      printed::kNoIterator},
        StepFaultCase{"no purge pass can open the dictionary",
                      "getGroupDictionary",
                      3,
                      1,
                      {{L"A", {1}}, {L"B", {2}}, {L"C", {3}}, {L"Empty", {}}},
                      std::wstring(printed::kNoDictionary) + printed::kNoDictionary + printed::kNoDictionary}),
    NameFromWhat());

// A removal is judged by its own answer: an upgrade that fails on a group
// already open for write does not keep the entity in it.
TEST_F(ExplodeGroupTest, OnlyARemovalThatDidNotHappenAnswersNil) {
  ASSERT_TRUE(zqsim::failNext("upgradeOpen", 1, 1));  // A's second upgrade
  EXPECT_EQ(call(kExplodegroupall, {pickset({e[0], e[1]})}).value, Value::t());
  EXPECT_EQ(groupsNow(), (std::map<std::wstring, std::vector<int>>{{L"B", {2}}, {L"C", {3}}}));

  ASSERT_TRUE(zqsim::failNext("remove"));  // B's removal of e2
  EXPECT_EQ(call(kExplodegroupall, {pickset({e[2], e[3]})}).value, Value::nil());
  EXPECT_EQ(groupsNow(), (std::map<std::wstring, std::vector<int>>{{L"B", {2}}}));
}

TEST_F(ExplodeGroupTest, FaultSweep) {
  Value set;
  sweepFaults(
      [&] {
        arrange();
        zqsim::addForeignEntry(L"Foreign");
        set = pickset({e[0], e[3], e[4]});
      },
      [&] { call(kExplodegroupall, {set}); },
      {"acedSSLength", "getGroupDictionary", "newIterator", "getObject", "acedSSName", "acdbGetObjectId",
       "allEntityIds", "upgradeOpen", "remove", "erase"});
}

}  // namespace
