// The group-dictionary walk, the lookup of a group by name and the purge of
// empty groups, seen through the LISP functions that use them.
#include <functional>

#include "module_fixture.h"

using zqsim::Value;

namespace {

class GroupDictionaryTest : public ModuleTest {
 protected:
  Value record(const std::wstring& name, const std::vector<AcDbObjectId>& members) {
    std::vector<Value> names;
    for (AcDbObjectId id : members) names.push_back(ename(id));
    return Value::list({str(name), Value::list(names)});
  }
};

TEST_F(GroupDictionaryTest, EmptyDictionaryIsWalkedWithoutAWord) {
  EXPECT_EQ(call(kGrpenamlistfrom, {pickset({zqsim::addEntity(L"LINE")})}).value, Value::nil());
  EXPECT_EQ(call(kExplodegroupall, {pickset({})}).value, Value::t());
  EXPECT_EQ(zqsim::transcript(), L"");
}

// One walk, through zq_grpenamlistfrom: groups "A" and "B" hold the selected
// entity, and the entry "AB" between them is the troublesome one.
struct WalkCase {
  const char* what;
  std::function<void(AcDbObjectId entity)> arrange;
  std::wstring message;
  bool walkGoesOn;
  friend std::ostream& operator<<(std::ostream& out, const WalkCase& c) { return out << c.what; }
};

class WalkMessages : public GroupDictionaryTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkMessages, ArePrintedOnceAndOnlyTheEarlyOnesEndTheWalk) {
  SCOPED_TRACE(GetParam().what);
  const AcDbObjectId entity = zqsim::addEntity(L"LINE");
  zqsim::addGroup(L"A", {entity});
  zqsim::addGroup(L"B", {entity});
  GetParam().arrange(entity);

  const zqsim::CallResult result = call(kGrpenamlistfrom, {pickset({entity})});

  EXPECT_EQ(zqsim::transcript(), GetParam().message);
  const Value reported = Value::list({record(L"A", {entity}), record(L"B", {entity})});
  EXPECT_EQ(result.value, GetParam().walkGoesOn ? reported : Value::nil());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, WalkMessages,
    ::testing::Values(
        WalkCase{"dictionary cannot be opened", [](AcDbObjectId) { zqsim::failNext("getGroupDictionary"); },
                 printed::kNoDictionary, false},
        WalkCase{"no iterator", [](AcDbObjectId) { zqsim::failNext("newIterator"); }, printed::kNoIterator, false},
        WalkCase{"entry whose object cannot be opened",
                 [](AcDbObjectId entity) { zqsim::failOpenOf(zqsim::addGroup(L"AB", {entity})); },
                 printed::kUnreadableEntry, true},
        WalkCase{"getObject fails for the second entry",
                 [](AcDbObjectId entity) {
                   zqsim::addGroup(L"AB", {entity});
                   zqsim::failNext("getObject", 1, 1);
                 },
                 printed::kUnreadableEntry, true},
        WalkCase{"entry of another class", [](AcDbObjectId) { zqsim::addForeignEntry(L"AB"); }, printed::kNotAGroup,
                 true}),
    NameFromWhat());

// purgeEmptyGroups, through zq_explodegroupall with an empty set, which
// releases nothing and then runs the three purge passes.
TEST_F(GroupDictionaryTest, PurgeErasesEmptyGroupsOnly) {
  const AcDbObjectId entity = zqsim::addEntity(L"LINE");
  zqsim::addGroup(L"Empty", {});
  zqsim::addGroup(L"Kept", {entity});
  zqsim::addGroup(L"*A7", {}, true);

  EXPECT_EQ(call(kExplodegroupall, {pickset({})}).value, Value::t());

  EXPECT_EQ(zqsim::dictionaryKeys(), std::vector<std::wstring>{L"Kept"});
  EXPECT_EQ(zqsim::transcript(), L"");
}

struct PurgeFaultCase {
  const char* what;
  const char* operation;
  int count;
  bool emptyGroupSurvives;
  friend std::ostream& operator<<(std::ostream& out, const PurgeFaultCase& c) { return out << c.what; }
};

class PurgeFaults : public GroupDictionaryTest, public ::testing::WithParamInterface<PurgeFaultCase> {};

// A failing upgrade or erase passes silently; a later pass tries again.
TEST_P(PurgeFaults, PassSilently) {
  SCOPED_TRACE(testing::Message() << GetParam().operation << " x" << GetParam().count);
  zqsim::addGroup(L"Empty", {});
  const Value set = pickset({});
  ASSERT_TRUE(zqsim::failNext(GetParam().operation, GetParam().count));

  EXPECT_EQ(call(kExplodegroupall, {set}).value, Value::t());

  zqsim::GroupInfo info;
  EXPECT_EQ(zqsim::groupInfo(L"Empty", info), GetParam().emptyGroupSurvives);
  EXPECT_EQ(zqsim::transcript(), L"");
}

INSTANTIATE_TEST_SUITE_P(Purge, PurgeFaults,
                         ::testing::Values(PurgeFaultCase{"erase fails in the first pass", "erase", 1, false},
                                           PurgeFaultCase{"erase fails in every pass", "erase", 3, true},
                                           PurgeFaultCase{"upgradeOpen fails in the first pass", "upgradeOpen", 1,
                                                          false},
                                           PurgeFaultCase{"upgradeOpen fails in every pass", "upgradeOpen", 3, true}),
                         NameFromWhat());

// lookupGroupId, through zq_regentitytogrp: whatever keeps the id null
// leaves the group unopened, no result set and nothing printed.
struct LookupCase {
  const char* what;
  std::wstring name;
  const char* fault;  // or null
  bool found;
  friend std::ostream& operator<<(std::ostream& out, const LookupCase& c) { return out << c.what; }
};

class Lookup : public GroupDictionaryTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookup, FindsTheGroupOrLeavesTheIdNull) {
  SCOPED_TRACE(GetParam().what);
  const AcDbObjectId entity = zqsim::addEntity(L"LINE");
  zqsim::addGroup(L"G", {});
  if (GetParam().fault != nullptr) {
    ASSERT_TRUE(zqsim::failNext(GetParam().fault));
  }

  const zqsim::CallResult result = call(kRegentitytogrp, {ename(entity), str(GetParam().name)});

  zqsim::GroupInfo info;
  ASSERT_TRUE(zqsim::groupInfo(L"G", info));
  if (GetParam().found) {
    EXPECT_TRUE(result.isVoid);
    EXPECT_EQ(info.members, std::vector<AcDbObjectId>{entity});
  } else {
    EXPECT_EQ(result.resultsSet, 0);
    EXPECT_TRUE(info.members.empty());
  }
  EXPECT_EQ(zqsim::transcript(), L"");
}

INSTANTIATE_TEST_SUITE_P(Lookup, Lookup,
                         ::testing::Values(LookupCase{"present", L"G", nullptr, true},
                                           LookupCase{"absent", L"H", nullptr, false},
                                           LookupCase{"no dictionary", L"G", "getGroupDictionary", false},
                                           LookupCase{"getAt fails", L"G", "getAt", false}),
                         NameFromWhat());

}  // namespace
