// zq_getGroupEnts: the entities of one named group, with its three messages.
#include "module_fixture.h"

using zqsim::Value;

namespace {

std::wstring argumentMessage() { return printed::groupEntsArgument(); }
std::wstring notFoundMessage(const std::wstring& name) { return printed::groupEntsNotFound(name); }
std::wstring noInformationMessage(const std::wstring& name) { return printed::groupEntsNoInformation(name); }

// Groups "G" (e0 e1 e2), "One" (e0), "Empty" and "50%s" (e1); entries
// "Foreign" and "100%d%s" of another class.
class GroupContentsTest : public ModuleTest {
 protected:
  void arrange() override {
    addLines(3);
    groupG = zqsim::addGroup(L"G", {e[0], e[1], e[2]});
    zqsim::addGroup(L"One", {e[0]});
    zqsim::addGroup(L"Empty", {});
    zqsim::addGroup(L"50%s", {e[1]});
    zqsim::addForeignEntry(L"Foreign");
    zqsim::addForeignEntry(L"100%d%s");
  }
  Value names(const std::vector<int>& indices) {
    std::vector<Value> items;
    for (int i : indices) items.push_back(ename(e[i]));
    return Value::list(items);
  }

  AcDbObjectId groupG;
};

struct ContentsCase {
  const char* what;
  std::vector<Value> args;
  std::vector<int> answer;                            // entity indices; empty: nil
  std::wstring (*message)(const std::wstring& name);  // or null: nothing printed
  std::wstring name;                                  // for the message
  friend std::ostream& operator<<(std::ostream& out, const ContentsCase& c) { return out << c.what; }
};

class Contents : public GroupContentsTest, public ::testing::WithParamInterface<ContentsCase> {};

// Every row also shows that the call only reads.
TEST_P(Contents, AnswerTheMembersOrNilWithTheirMessage) {
  SCOPED_TRACE(GetParam().what);
  const std::wstring before = dictionaryState();

  const zqsim::CallResult result = call(kGetGroupEnts, GetParam().args);

  EXPECT_EQ(result.value, GetParam().answer.empty() ? Value::nil() : names(GetParam().answer));
  EXPECT_EQ(result.resultsSet, 1);
  EXPECT_EQ(zqsim::transcript(), GetParam().message != nullptr ? GetParam().message(GetParam().name) : L"");
  EXPECT_EQ(dictionaryState(), before);
}

std::wstring anyArgumentMessage(const std::wstring&) { return argumentMessage(); }

INSTANTIATE_TEST_SUITE_P(
    Query, Contents,
    ::testing::Values(
        ContentsCase{"three members, in order", {str(L"G")}, {0, 1, 2}, nullptr, L""},
        ContentsCase{"one member is still a list", {str(L"One")}, {0}, nullptr, L""},
        ContentsCase{"further arguments ignored", {str(L"G"), Value::of(5LL)}, {0, 1, 2}, nullptr, L""},
        ContentsCase{"a name holding a percent sign", {str(L"50%s")}, {1}, nullptr, L""},
        ContentsCase{"empty group", {str(L"Empty")}, {}, nullptr, L""},
        ContentsCase{"absent name", {str(L"Nope")}, {}, notFoundMessage, L"Nope"},
        ContentsCase{"empty name", {str(L"")}, {}, notFoundMessage, L""},
        ContentsCase{"absent name, printed literally", {str(L"7%s%d%%")}, {}, notFoundMessage, L"7%s%d%%"},
        ContentsCase{"entry of another class", {str(L"Foreign")}, {}, noInformationMessage, L"Foreign"},
        ContentsCase{
            "entry of another class, printed literally", {str(L"100%d%s")}, {}, noInformationMessage, L"100%d%s"},
        ContentsCase{"no argument", {}, {}, anyArgumentMessage, L""},
        ContentsCase{"a number", {Value::of(7LL)}, {}, anyArgumentMessage, L""},
        ContentsCase{"nil", {Value::nil()}, {}, anyArgumentMessage, L""},
        ContentsCase{"a list holding the name", {Value::list({str(L"G")})}, {}, anyArgumentMessage, L""}),
    NameFromWhat());

TEST_F(GroupContentsTest, AnEntityNameIsAWrongArgument) {
  EXPECT_EQ(call(kGetGroupEnts, {ename(e[0]), str(L"G")}).value, Value::nil());
  EXPECT_EQ(zqsim::transcript(), argumentMessage());
}

struct ContentsFaultCase {
  const char* what;
  const char* operation;
  int skip;
  int count;
  std::vector<int> answer;
  bool noInformation;  // else nothing printed
  friend std::ostream& operator<<(std::ostream& out, const ContentsFaultCase& c) { return out << c.what; }
};

class ContentsFaults : public GroupContentsTest, public ::testing::WithParamInterface<ContentsFaultCase> {};

TEST_P(ContentsFaults, OfGroupG) {
  SCOPED_TRACE(GetParam().what);
  const std::wstring before = dictionaryState();
  ASSERT_TRUE(zqsim::failNext(GetParam().operation, GetParam().count, GetParam().skip));

  const zqsim::CallResult result = call(kGetGroupEnts, {str(L"G")});

  EXPECT_EQ(result.value, GetParam().answer.empty() ? Value::nil() : names(GetParam().answer));
  EXPECT_EQ(zqsim::transcript(), GetParam().noInformation ? noInformationMessage(L"G") : L"");
  EXPECT_EQ(dictionaryState(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Query, ContentsFaults,
    ::testing::Values(ContentsFaultCase{"dictionary cannot be opened", "getGroupDictionary", 0, 1, {}, false},
                      ContentsFaultCase{"entry cannot be opened", "getAt", 0, 1, {}, true},
                      ContentsFaultCase{"no members delivered", "allEntityIds", 0, 1, {}, false},
                      ContentsFaultCase{"the middle id cannot be named", "acdbGetAdsName", 1, 1, {0, 2}, false},
                      ContentsFaultCase{"no id can be named", "acdbGetAdsName", 0, 3, {}, false}),
    NameFromWhat());

TEST_F(GroupContentsTest, AFailedLookupIsReportedAsAbsent) {
  ASSERT_TRUE(zqsim::failNext("has"));
  EXPECT_EQ(call(kGetGroupEnts, {str(L"G")}).value, Value::nil());
  EXPECT_EQ(zqsim::transcript(), notFoundMessage(L"G"));
}

TEST_F(GroupContentsTest, AGroupThatCannotBeOpenedHasNoInformation) {
  zqsim::failOpenOf(groupG);
  EXPECT_EQ(call(kGetGroupEnts, {str(L"G")}).value, Value::nil());
  EXPECT_EQ(zqsim::transcript(), noInformationMessage(L"G"));
}

TEST_F(GroupContentsTest, UnnameableMembersAreLeftOut) {
  zqsim::makeUnnameable(e[0]);
  EXPECT_EQ(call(kGetGroupEnts, {str(L"G")}).value, names({1, 2}));
  EXPECT_EQ(call(kGetGroupEnts, {str(L"One")}).value, Value::nil());
  EXPECT_EQ(zqsim::transcript(), L"");
}

// The host checks that what was built is released.
TEST_F(GroupContentsTest, AnyUnbuiltNodeGivesNil) {
  for (int skip = 0; skip < 3; ++skip) {
    ASSERT_TRUE(zqsim::failNext("acutBuildList", 1, skip));
    EXPECT_EQ(call(kGetGroupEnts, {str(L"G")}).value, Value::nil()) << "node " << skip + 1;
    EXPECT_THAT(zqsim::breaches(), ::testing::IsEmpty()) << "node " << skip + 1;
  }
  EXPECT_EQ(zqsim::transcript(), L"");
}

// The copy of the name is the handler's first allocation: out of memory,
// the call answers nil with nothing opened, and nothing reaches the host.
TEST_F(GroupContentsTest, AnExhaustedHeapAnswersNil) {
  const std::wstring name = L"A name too long to be kept inside the string";
  zqsim::addGroup(name, {e[0]});
  ASSERT_TRUE(zqsim::failNext("allocation"));

  const zqsim::CallResult result = call(kGetGroupEnts, {str(name)});

  EXPECT_EQ(result.value, Value::nil());
  EXPECT_EQ(result.resultsSet, 0);
  EXPECT_EQ(zqsim::callCount("allocation"), 1);
  EXPECT_EQ(zqsim::callCount("getGroupDictionary"), 0);
  EXPECT_EQ(call(kGetGroupEnts, {str(name)}).value, names({0}));
}

TEST_F(GroupContentsTest, FaultSweep) {
  sweepFaults(
      [&] {
        arrange();
        zqsim::makeUnnameable(e[1]);
      },
      [&] {
        call(kGetGroupEnts, {str(L"G")});
        call(kGetGroupEnts, {str(L"Foreign")});
      },
      {"getGroupDictionary", "has", "getAt", "allEntityIds", "acdbGetAdsName", "acutBuildList"});
}

}  // namespace
