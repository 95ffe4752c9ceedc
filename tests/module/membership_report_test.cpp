// zq_grpenamlistfrom: which groups hold an entity of a selection set, each
// with its name and all its entities.
#include "module_fixture.h"

using zqsim::Value;

namespace {

// Groups "A" (e0 e1), "B" (e2 e0) and "C" (e3); e4 is in no group.
class MembershipReportTest : public ModuleTest {
 protected:
  void arrange() override {
    addLines(5);
    zqsim::addGroup(L"A", {e[0], e[1]});
    zqsim::addGroup(L"B", {e[2], e[0]});
    zqsim::addGroup(L"C", {e[3]});
  }
  static Value record(const std::wstring& name, std::vector<Value> members) {
    return Value::list({str(name), Value::list(std::move(members))});
  }
  // The answer that lists the groups named, in that order; nil for none.
  Value report(const std::vector<const char*>& names) {
    std::vector<Value> records;
    for (const char* name : names) {
      if (name == std::string("A")) records.push_back(record(L"A", {ename(e[0]), ename(e[1])}));
      if (name == std::string("B")) records.push_back(record(L"B", {ename(e[2]), ename(e[0])}));
      if (name == std::string("C")) records.push_back(record(L"C", {ename(e[3])}));
    }
    return records.empty() ? Value::nil() : Value::list(records);
  }
};

struct ShapeCase {
  const char* what;
  std::vector<int> selected;
  std::vector<const char*> reported;
  friend std::ostream& operator<<(std::ostream& out, const ShapeCase& c) { return out << c.what; }
};

class Shapes : public MembershipReportTest, public ::testing::WithParamInterface<ShapeCase> {};

// Every row also shows that the call only reads: the drawing and the set
// are as they were.
TEST_P(Shapes, AreAListOfRecordsInWalkOrder) {
  SCOPED_TRACE(GetParam().what);
  const Value set = pickset(ids(GetParam().selected));
  const std::wstring before = dictionaryState();

  const zqsim::CallResult result = call(kGrpenamlistfrom, {set});

  EXPECT_EQ(result.value, report(GetParam().reported));
  EXPECT_EQ(result.resultsSet, 1);
  EXPECT_EQ(zqsim::transcript(), L"");
  EXPECT_EQ(dictionaryState(), before);
  std::vector<AcDbObjectId> members;
  ASSERT_TRUE(zqsim::selectionMembers(set.name, members));
  EXPECT_EQ(members, ids(GetParam().selected));
}

INSTANTIATE_TEST_SUITE_P(
    Report, Shapes,
    ::testing::Values(ShapeCase{"entity in no group", {4}, {}}, ShapeCase{"empty set", {}, {}},
                      ShapeCase{"one record is still a list of records, unselected members included", {1}, {"A"}},
                      ShapeCase{"entity in two groups: two records", {0}, {"A", "B"}},
                      ShapeCase{"several selected members of one group: one record each", {1, 2, 0}, {"A", "B"}},
                      ShapeCase{"three records", {3, 0, 4}, {"A", "B", "C"}}),
    NameFromWhat());

// Bad arguments answer nil silently, without opening the dictionary.
TEST_F(MembershipReportTest, BadArgumentsAnswerNilWithoutOpeningAnything) {
  ads_name zero = {0, 0};
  const Value freed = pickset({e[0]});
  call(kSsfree, {freed});
  ASSERT_FALSE(zqsim::isLiveSelectionSet(freed.name));
  const std::vector<std::pair<const char*, std::vector<Value>>> rows = {
      {"no argument", {}},
      {"a string", {str(L"A")}},
      {"an entity name", {ename(e[0])}},
      {"nil", {Value::nil()}},
      {"a set named by zeros", {Value::pickset(zero)}},
      {"a freed set", {freed}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    EXPECT_EQ(call(kGrpenamlistfrom, row.second).value, Value::nil());
  }
  const Value set = pickset({e[0]});
  ASSERT_TRUE(zqsim::failNext("acedSSLength"));
  EXPECT_EQ(call(kGrpenamlistfrom, {set}).value, Value::nil());

  EXPECT_EQ(zqsim::callCount("getGroupDictionary"), 0);
  EXPECT_EQ(zqsim::transcript(), L"");
}

TEST_F(MembershipReportTest, FurtherArgumentsAreIgnored) {
  EXPECT_EQ(call(kGrpenamlistfrom, {pickset({e[3]}), str(L"x"), pickset({e[1]})}).value, report({"C"}));
}

// An id the host cannot name causes no hit, yet its record carries it as
// an entity name of two zero words.
TEST_F(MembershipReportTest, UnnameableIdsAreCarriedAsClearedNames) {
  ads_name cleared = {0, 0};
  const Value unselectedUnnameable = pickset({e[0]});
  const Value selectedUnnameable = pickset({e[3]});
  zqsim::makeUnnameable(e[1]);
  zqsim::makeUnnameable(e[3]);

  EXPECT_EQ(
      call(kGrpenamlistfrom, {unselectedUnnameable}).value,
      Value::list({record(L"A", {ename(e[0]), Value::ename(cleared)}), record(L"B", {ename(e[2]), ename(e[0])})}));
  EXPECT_EQ(call(kGrpenamlistfrom, {selectedUnnameable}).value, Value::nil());
  EXPECT_EQ(zqsim::transcript(), L"");
}

struct HostFaultCase {
  const char* what;
  const char* operation;
  int skip;
  std::vector<int> selected;
  std::vector<const char*> reported;
  friend std::ostream& operator<<(std::ostream& out, const HostFaultCase& c) { return out << c.what; }
};

class HostFaults : public MembershipReportTest, public ::testing::WithParamInterface<HostFaultCase> {};

TEST_P(HostFaults, LoseOnlyWhatTheyTouch) {
  SCOPED_TRACE(GetParam().what);
  const Value set = pickset(ids(GetParam().selected));
  ASSERT_TRUE(zqsim::failNext(GetParam().operation, 1, GetParam().skip));

  const zqsim::CallResult result = call(kGrpenamlistfrom, {set});

  EXPECT_EQ(result.value, report(GetParam().reported));
  EXPECT_EQ(zqsim::transcript(), L"");
}

INSTANTIATE_TEST_SUITE_P(Report, HostFaults,
                         ::testing::Values(
                             // A's e0 cannot be named during the test for members: A has no hit.
                             HostFaultCase{"a conversion fails", "acdbGetAdsName", 0, {0}, {"B"}},
                             HostFaultCase{"allEntityIds fails", "allEntityIds", 0, {0}, {"B"}},
                             HostFaultCase{"upgradeOpen fails", "upgradeOpen", 0, {0}, {"A", "B"}},
                             HostFaultCase{"acedSSMemb fails", "acedSSMemb", 0, {0}, {"B"}}),
                         NameFromWhat());

// When any node of the result cannot be built the answer is nil, and what
// was built is released (the host checks that no chain is left over).
TEST_F(MembershipReportTest, AnyUnbuiltNodeGivesNil) {
  for (const std::vector<int>& selected : {std::vector<int>{1}, std::vector<int>{0, 3}}) {
    const Value set = pickset(ids(selected));
    int skip = 0;
    for (;; ++skip) {
      const int calls = zqsim::callCount("acutBuildList");
      ASSERT_TRUE(zqsim::failNext("acutBuildList", 1, skip));
      const zqsim::CallResult result = call(kGrpenamlistfrom, {set});
      if (zqsim::callCount("acutBuildList") - calls <= skip) break;
      EXPECT_EQ(result.value, Value::nil()) << "node " << skip + 1;
      EXPECT_THAT(zqsim::breaches(), ::testing::IsEmpty()) << "node " << skip + 1;
    }
    zqsim::clearFaults();
    EXPECT_GT(skip, 4);
  }
}

TEST_F(MembershipReportTest, FaultSweep) {
  Value set;
  sweepFaults(
      [&] {
        arrange();
        zqsim::addForeignEntry(L"B2");
        zqsim::makeUnnameable(e[1]);
        set = pickset(ids({0, 3}));
      },
      [&] { call(kGrpenamlistfrom, {set}); },
      {"acedSSLength", "getGroupDictionary", "newIterator", "getObject", "allEntityIds", "acdbGetAdsName", "acedSSMemb",
       "upgradeOpen", "acutBuildList"});
}

}  // namespace
