// zq_makeunnamedgrp, zq_regentitytogrp and zq_UnRegEntityFromGrp.
#include <functional>

#include "module_fixture.h"

using zqsim::Value;

namespace {

class GroupEditsTest : public ModuleTest {
 protected:
  std::vector<AcDbObjectId> membersOf(const std::wstring& name) {
    zqsim::GroupInfo info;
    EXPECT_TRUE(zqsim::groupInfo(name, info)) << "no group " << testing::PrintToString(name);
    return info.members;
  }
};

TEST_F(GroupEditsTest, MakesEmptyAnonymousGroupsUnderNewNames) {
  const zqsim::CallResult first = call(kMakeunnamedgrp);
  const zqsim::CallResult second = call(kMakeunnamedgrp, {str(L"ignored"), Value::of(1LL)});

  ASSERT_EQ(first.value.kind, Value::Str);
  ASSERT_EQ(second.value.kind, Value::Str);
  EXPECT_NE(first.value.text, second.value.text);
  for (const zqsim::CallResult* made : {&first, &second}) {
    zqsim::GroupInfo info;
    ASSERT_TRUE(zqsim::groupInfo(made->value.text, info));
    EXPECT_TRUE(info.anonymous);
    EXPECT_TRUE(info.members.empty());
  }
  EXPECT_EQ(zqsim::dictionaryKeys().size(), 2u);
  EXPECT_EQ(zqsim::transcript(), L"");
}

struct MakeFaultCase {
  const char* what;
  const char* operation;
  bool groupStays;  // in the dictionary, not flagged anonymous
  friend std::ostream& operator<<(std::ostream& out, const MakeFaultCase& c) { return out << c.what; }
};

class MakeFaults : public GroupEditsTest, public ::testing::WithParamInterface<MakeFaultCase> {};

TEST_P(MakeFaults, AnswerNil) {
  SCOPED_TRACE(GetParam().operation);
  ASSERT_TRUE(zqsim::failNext(GetParam().operation));

  const zqsim::CallResult result = call(kMakeunnamedgrp);

  EXPECT_EQ(result.value, Value::nil());
  EXPECT_EQ(result.resultsSet, 1);
  const std::vector<zqsim::GroupInfo> groups = zqsim::groups();
  ASSERT_EQ(groups.size(), GetParam().groupStays ? 1u : 0u);
  if (GetParam().groupStays) {
    EXPECT_FALSE(groups[0].anonymous);
  }
  EXPECT_EQ(zqsim::transcript(), L"");
}

INSTANTIATE_TEST_SUITE_P(Make, MakeFaults,
                         ::testing::Values(MakeFaultCase{"getGroupDictionary fails", "getGroupDictionary", false},
                                           MakeFaultCase{"new fails", "new", false},
                                           MakeFaultCase{"setAt fails", "setAt", false},
                                           MakeFaultCase{"nameAt fails", "nameAt", true}),
                         NameFromWhat());

TEST_F(GroupEditsTest, RoundTripThroughANewAnonymousGroup) {
  const AcDbObjectId entity = zqsim::addEntity(L"CIRCLE");
  const std::wstring name = call(kMakeunnamedgrp).value.text;
  ASSERT_FALSE(name.empty());

  const zqsim::CallResult added = call(kRegentitytogrp, {ename(entity), str(name)});
  EXPECT_TRUE(added.isVoid);
  EXPECT_EQ(membersOf(name), std::vector<AcDbObjectId>{entity});
  EXPECT_EQ(call(kGetGroupEnts, {str(name)}).value, Value::list({ename(entity)}));

  const zqsim::CallResult removed = call(kUnRegEntityFromGrp, {ename(entity), str(name)});
  EXPECT_TRUE(removed.isVoid);
  EXPECT_TRUE(membersOf(name).empty());  // empty, yet still in the dictionary
  zqsim::GroupInfo info;
  ASSERT_TRUE(zqsim::groupInfo(name, info));
  EXPECT_TRUE(info.anonymous);
  EXPECT_EQ(zqsim::transcript(), L"");
}

enum Outcome { NoValue, Nil, NoResult };

// Entities e0 (in "G") and e1; entry "Foreign" of another class.
struct EditCase {
  const char* what;
  int code;
  std::function<std::vector<Value>(const std::vector<AcDbObjectId>& e)> args;
  const char* fault;  // or null
  Outcome outcome;
  std::vector<int> membersAfter;  // of "G"
  friend std::ostream& operator<<(std::ostream& out, const EditCase& c) { return out << c.what; }
};

class Edits : public GroupEditsTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(Edits, ChangeOneMembershipOrNothing) {
  SCOPED_TRACE(GetParam().what);
  const std::vector<AcDbObjectId> e = {zqsim::addEntity(L"LINE"), zqsim::addEntity(L"ARC")};
  zqsim::addGroup(L"G", {e[0]});
  zqsim::addForeignEntry(L"Foreign");
  const std::vector<Value> args = GetParam().args(e);
  if (GetParam().fault != nullptr) {
    ASSERT_TRUE(zqsim::failNext(GetParam().fault));
  }

  const zqsim::CallResult result = call(GetParam().code, args);

  switch (GetParam().outcome) {
    case NoValue:
      EXPECT_TRUE(result.isVoid);
      EXPECT_EQ(result.resultsSet, 1);
      break;
    case Nil:
      EXPECT_FALSE(result.isVoid);
      EXPECT_EQ(result.resultsSet, 1);
      break;
    case NoResult: EXPECT_EQ(result.resultsSet, 0); break;
  }
  EXPECT_EQ(result.value, Value::nil());
  std::vector<AcDbObjectId> expected;
  for (int i : GetParam().membersAfter) expected.push_back(e[i]);
  EXPECT_EQ(membersOf(L"G"), expected);
  EXPECT_EQ(zqsim::dictionaryKeys(), (std::vector<std::wstring>{L"Foreign", L"G"}));
  EXPECT_EQ(zqsim::transcript(), L"");
}

std::vector<Value> entityThenG(const std::vector<AcDbObjectId>& e, int i) { return {ename(e[i]), str(L"G")}; }

const EditCase kEditCases[] = {
    {"add", kRegentitytogrp, [](auto& e) { return entityThenG(e, 1); }, nullptr, NoValue, {0, 1}},
    {"add: further arguments ignored",
     kRegentitytogrp,
     [](auto& e) {
       return std::vector<Value>{ename(e[1]), str(L"G"), Value::of(5LL), str(L"H")};
     },
     nullptr,
     NoValue,
     {0, 1}},
    {"add: already a member", kRegentitytogrp, [](auto& e) { return entityThenG(e, 0); }, nullptr, Nil, {0}},
    {"add: append fails", kRegentitytogrp, [](auto& e) { return entityThenG(e, 1); }, "append", Nil, {0}},
    {"add: entity name cannot be converted",
     kRegentitytogrp,
     [](auto& e) { return entityThenG(e, 1); },
     "acdbGetObjectId",
     Nil,
     {0}},
    {"add: no argument", kRegentitytogrp, [](auto&) { return std::vector<Value>{}; }, nullptr, Nil, {0}},
    {"add: arguments in the wrong order",
     kRegentitytogrp,
     [](auto& e) {
       return std::vector<Value>{str(L"G"), ename(e[1])};
     },
     nullptr,
     Nil,
     {0}},
    {"add: entity only", kRegentitytogrp, [](auto& e) { return std::vector<Value>{ename(e[1])}; }, nullptr, Nil, {0}},
    {"add: name not a string",
     kRegentitytogrp,
     [](auto& e) {
       return std::vector<Value>{ename(e[1]), Value::of(3LL)};
     },
     nullptr,
     Nil,
     {0}},
    {"add: absent group",
     kRegentitytogrp,
     [](auto& e) {
       return std::vector<Value>{ename(e[1]), str(L"H")};
     },
     nullptr,
     NoResult,
     {0}},
    {"add: entry of another class",
     kRegentitytogrp,
     [](auto& e) {
       return std::vector<Value>{ename(e[1]), str(L"Foreign")};
     },
     nullptr,
     NoResult,
     {0}},
    {"add: the group cannot be opened",
     kRegentitytogrp,
     [](auto& e) { return entityThenG(e, 1); },
     "acdbOpenAcDbObject",
     NoResult,
     {0}},
    {"remove", kUnRegEntityFromGrp, [](auto& e) { return entityThenG(e, 0); }, nullptr, NoValue, {}},
    {"remove: further arguments ignored",
     kUnRegEntityFromGrp,
     [](auto& e) {
       return std::vector<Value>{ename(e[0]), str(L"G"), Value::nil()};
     },
     nullptr,
     NoValue,
     {}},
    {"remove: not a member", kUnRegEntityFromGrp, [](auto& e) { return entityThenG(e, 1); }, nullptr, Nil, {0}},
    {"remove: remove fails", kUnRegEntityFromGrp, [](auto& e) { return entityThenG(e, 0); }, "remove", Nil, {0}},
    {"remove: entity name cannot be converted",
     kUnRegEntityFromGrp,
     [](auto& e) { return entityThenG(e, 0); },
     "acdbGetObjectId",
     Nil,
     {0}},
    {"remove: arguments in the wrong order",
     kUnRegEntityFromGrp,
     [](auto& e) {
       return std::vector<Value>{str(L"G"), ename(e[0])};
     },
     nullptr,
     Nil,
     {0}},
    {"remove: entity only",
     kUnRegEntityFromGrp,
     [](auto& e) { return std::vector<Value>{ename(e[0])}; },
     nullptr,
     Nil,
     {0}},
    {"remove: absent group",
     kUnRegEntityFromGrp,
     [](auto& e) {
       return std::vector<Value>{ename(e[0]), str(L"H")};
     },
     nullptr,
     NoResult,
     {0}},
    {"remove: the group cannot be opened",
     kUnRegEntityFromGrp,
     [](auto& e) { return entityThenG(e, 0); },
     "acdbOpenAcDbObject",
     NoResult,
     {0}},
};

INSTANTIATE_TEST_SUITE_P(Edit, Edits, ::testing::ValuesIn(kEditCases), NameFromWhat());

TEST_F(GroupEditsTest, AGroupWhoseOpenFailsIsLeftAlone) {
  const AcDbObjectId entity = zqsim::addEntity(L"LINE");
  zqsim::failOpenOf(zqsim::addGroup(L"G", {}));

  EXPECT_EQ(call(kRegentitytogrp, {ename(entity), str(L"G")}).resultsSet, 0);
  EXPECT_TRUE(membersOf(L"G").empty());
}

TEST_F(GroupEditsTest, FaultSweep) {
  AcDbObjectId entity;
  sweepFaults(
      [&] {
        entity = zqsim::addEntity(L"LINE");
        zqsim::addGroup(L"G", {});
      },
      [&] {
        const zqsim::CallResult made = call(kMakeunnamedgrp);
        const Value name = made.value.kind == Value::Str ? made.value : str(L"G");
        call(kRegentitytogrp, {ename(entity), name});
        call(kUnRegEntityFromGrp, {ename(entity), name});
      },
      {"getGroupDictionary", "new", "setAt", "nameAt", "getAt", "acdbOpenAcDbObject", "acdbGetObjectId", "append",
       "remove"});
}

}  // namespace
