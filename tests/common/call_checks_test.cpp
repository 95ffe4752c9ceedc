// The judge of the fault sweep and the argument fuzzer, judged: each row
// stands in for a module, doing to the host what a right or a wrong call
// would do, and the judge must accept the right and refuse the wrong.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "tests/common/call_checks.h"
#include "tests/common/case_names.h"

namespace {

using zqsim::Value;
typedef std::vector<AcDbObjectId> E;

zqsim::CallResult answered(Value value, int resultsSet = 1, bool isVoid = false) {
  zqsim::CallResult result;
  result.resultsSet = resultsSet;
  result.isVoid = isVoid;
  result.value = std::move(value);
  return result;
}
Value nameOf(AcDbObjectId id) {
  ads_name name;
  zqsim::entityName(id, name);
  return Value::ename(name);
}
Value setOf(const E& members) {
  ads_name set;
  zqsim::newSelectionSet(members, set);
  return Value::pickset(set);
}
AcDbObjectId groupNamed(const wchar_t* name) {
  zqsim::GroupInfo group;
  zqsim::groupInfo(name, group);
  return group.id;
}
void printMessage(const wchar_t* text) { acutPrintf(L"%ls", text); }

// Groups "A" (e0 e1) and "B" (e0 e2); the first argument is the set {e0}.
void twoGroups(const E& e) {
  zqsim::addGroup(L"A", {e[0], e[1]});
  zqsim::addGroup(L"B", {e[0], e[2]});
}
std::vector<Value> setOfFirst(const E& e) { return {setOf({e[0]})}; }
std::vector<Value> nameG(const E&) { return {Value::of(std::wstring(L"A"))}; }

Value records(const E& e, bool both) {
  std::vector<Value> all = {Value::list({Value::of(std::wstring(L"A")), Value::list({nameOf(e[0]), nameOf(e[1])})}),
                            Value::list({Value::of(std::wstring(L"B")), Value::list({nameOf(e[0]), nameOf(e[2])})})};
  if (!both) all.pop_back();
  return Value::list(all);
}

// Takes e0 out of both groups, as the release does.
void releaseFirst(const E& e) {
  zqsim::removeFromGroup(groupNamed(L"A"), e[0]);
  zqsim::removeFromGroup(groupNamed(L"B"), e[0]);
}
void freeHanded(const checks::Handed& handed) { zqsim::releaseSelectionSet(handed.set); }

struct JudgeCase {
  const char* what;
  int code;
  std::function<std::vector<Value>(const E&)> args;
  // What the call did to the host, and what it answered.
  std::function<zqsim::CallResult(const E&, const checks::Handed&)> call;
  int faultsFired;
  std::vector<std::string> failed;
  bool accepted;
  friend std::ostream& operator<<(std::ostream& out, const JudgeCase& c) { return out << c.what; }
};

const JudgeCase kCases[] = {
    {"release, nothing failed: T with e0 out of both",
     kExplodegroupall,
     setOfFirst,
     [](const E& e, const checks::Handed&) {
       releaseFirst(e);
       return answered(Value::t());
     },
     0,
     {},
     true},
    {"release, nothing failed: T with nothing taken out",
     kExplodegroupall,
     setOfFirst,
     [](const E&, const checks::Handed&) { return answered(Value::t()); },
     0,
     {},
     false},
    {"release, nothing failed: nil",
     kExplodegroupall,
     setOfFirst,
     [](const E& e, const checks::Handed&) {
       releaseFirst(e);
       return answered(Value::nil());
     },
     0,
     {},
     false},
    {"release under a fault: nil with nothing taken out",
     kExplodegroupall,
     setOfFirst,
     [](const E&, const checks::Handed&) { return answered(Value::nil()); },
     1,
     {"remove"},
     true},
    {"release under a fault: T with e0 still in B",
     kExplodegroupall,
     setOfFirst,
     [](const E& e, const checks::Handed&) {
       zqsim::removeFromGroup(groupNamed(L"A"), e[0]);
       return answered(Value::t());
     },
     1,
     {"remove"},
     false},
    {"release under a walk cut short: T with e0 still in B is not held against it",
     kExplodegroupall,
     setOfFirst,
     [](const E& e, const checks::Handed&) {
       zqsim::removeFromGroup(groupNamed(L"A"), e[0]);
       return answered(Value::t());
     },
     1,
     {"done"},
     true},
    {"ssfree, nothing failed: T with the set freed",
     kSsfree,
     setOfFirst,
     [](const E&, const checks::Handed& handed) {
       freeHanded(handed);
       return answered(Value::t());
     },
     0,
     {},
     true},
    {"ssfree, nothing failed: T with the set live",
     kSsfree,
     setOfFirst,
     [](const E&, const checks::Handed&) { return answered(Value::t()); },
     0,
     {},
     false},
    {"ssfree under a fault: T with the set live",
     kSsfree,
     setOfFirst,
     [](const E&, const checks::Handed&) { return answered(Value::t()); },
     1,
     {"acedSSFree"},
     false},
    {"report, nothing failed: both groups",
     kGrpenamlistfrom,
     setOfFirst,
     [](const E& e, const checks::Handed&) { return answered(records(e, true)); },
     0,
     {},
     true},
    {"report, nothing failed: the first group only",
     kGrpenamlistfrom,
     setOfFirst,
     [](const E& e, const checks::Handed&) { return answered(records(e, false)); },
     0,
     {},
     false},
    {"report under one fault: one group hidden",
     kGrpenamlistfrom,
     setOfFirst,
     [](const E& e, const checks::Handed&) { return answered(records(e, false)); },
     1,
     {"getObject"},
     true},
    {"report under one fault: a record that leaves out a member",
     kGrpenamlistfrom,
     setOfFirst,
     [](const E& e, const checks::Handed&) {
       return answered(Value::list({Value::list({Value::of(std::wstring(L"A")), Value::list({nameOf(e[0])})})}));
     },
     1,
     {"getObject"},
     false},
    {"report, nothing failed: a message not its own",
     kGrpenamlistfrom,
     setOfFirst,
     [](const E& e, const checks::Handed&) {
       printMessage(L"\nGroups:");
       return answered(records(e, true));
     },
     0,
     {},
     false},
    {"contents, nothing failed: the members",
     kGetGroupEnts,
     nameG,
     [](const E& e, const checks::Handed&) {
       return answered(Value::list({nameOf(e[0]), nameOf(e[1])}));
     },
     0,
     {},
     true},
    {"contents, nothing failed: nil",
     kGetGroupEnts,
     nameG,
     [](const E&, const checks::Handed&) { return answered(Value::nil()); },
     0,
     {},
     false},
    {"contents under a fault: nil",
     kGetGroupEnts,
     nameG,
     [](const E&, const checks::Handed&) { return answered(Value::nil()); },
     1,
     {"getAt"},
     true},
    {"contents under a fault: a member of another group",
     kGetGroupEnts,
     nameG,
     [](const E& e, const checks::Handed&) { return answered(Value::list({nameOf(e[2])})); },
     1,
     {"getAt"},
     false},
    {"a new group, nothing failed: anonymous, named by the answer",
     kMakeunnamedgrp,
     [](const E&) { return std::vector<Value>{}; },
     [](const E&, const checks::Handed&) {
       zqsim::addGroup(L"*A1", {}, true);
       return answered(Value::of(std::wstring(L"*A1")));
     },
     0,
     {},
     true},
    {"a new group, nothing failed: not anonymous",
     kMakeunnamedgrp,
     [](const E&) { return std::vector<Value>{}; },
     [](const E&, const checks::Handed&) {
       zqsim::addGroup(L"*A1", {}, false);
       return answered(Value::of(std::wstring(L"*A1")));
     },
     0,
     {},
     false},
    {"selection under one fault: nil with a set left live",
     kPssget,
     [](const E&) { return std::vector<Value>{}; },
     [](const E& e, const checks::Handed&) {
       setOf(e);
       return answered(Value::nil());
     },
     1,
     {"acedRetName"},
     false},
    {"selection under a failed free: nil with a set left live",
     kPssget,
     [](const E&) { return std::vector<Value>{}; },
     [](const E& e, const checks::Handed&) {
       setOf(e);
       return answered(Value::nil());
     },
     1,
     {"acedSSFree"},
     true},
    {"selection, nothing failed: a set of other entities",
     kPssget,
     [](const E&) { return std::vector<Value>{}; },
     [](const E& e, const checks::Handed&) { return answered(setOf({e[0]})); },
     0,
     {},
     false},
    {"membership edit, nothing failed: no value, the group unchanged",
     kUnRegEntityFromGrp,
     [](const E& e) {
       return std::vector<Value>{nameOf(e[1]), Value::of(std::wstring(L"A"))};
     },
     [](const E&, const checks::Handed&) { return answered(Value::nil(), 1, true); },
     0,
     {},
     false},
};

class Judge : public ::testing::TestWithParam<JudgeCase> {};

TEST_P(Judge, AcceptsTheRightOutcomeAndRefusesTheWrong) {
  const JudgeCase& c = GetParam();
  zqsim::reset();
  zqsim::setRecording(true);
  E e;
  for (int i = 0; i < 3; ++i) e.push_back(zqsim::addEntity(L"LINE"));
  twoGroups(e);
  const std::vector<Value> args = c.args(e);
  resbuf* chain = zqsim::buildArgs(args);
  const checks::Handed handed(chain);
  const E picks = e;
  checks::Run run{&picks, c.faultsFired, c.failed};
  const checks::State before = checks::stateNow(e);
  const zqsim::CallResult result = c.call(e, handed);
  const std::string wrong = checks::judge(c.code, handed, run, result, before, checks::stateNow(e));
  zqsim::releaseHostChain(chain);
  if (c.accepted) EXPECT_EQ(wrong, "");
  else EXPECT_NE(wrong, "");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Judge, ::testing::ValuesIn(kCases), NameFromWhat());

}  // namespace
