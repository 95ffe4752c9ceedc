// Prompted selection and release: the argument chains that go in, what
// reaches the host's selection, what is released and what LISP receives.
// A run that is no filter (a bare value, a flat list) the host refuses, and
// the script sees nil.
// The host checks on every call that the argument chain comes back as it
// was delivered, including the links cut for a filter run.
#include <functional>

#include "module_fixture.h"

using zqsim::Value;

namespace {

const std::wstring kDefaultPrompt = L"\n図形を選択: ";
const std::wstring kRemovalPrompt = L"\n除外する図形を選択: ";
const std::string kNoFilter = "none";

enum class User { NotAsked, Picks, PicksNothing, Cancels };
enum class Answer { Nil, Set };

struct SelectionCase {
  const char* what;
  int code;
  std::function<resbuf*()> args;
  User user;
  std::wstring prompt;  // when asked
  std::string filter;   // when asked
  Answer answer;
  bool setReleased;  // a set was made and the module released it
};

resbuf* none() { return nullptr; }

std::ostream& operator<<(std::ostream& out, const SelectionCase& c) { return out << c.what; }

const SelectionCase kCases[] = {
    // zq_pssget
    {"pssget without arguments", kPssget, none, User::Picks, kDefaultPrompt, kNoFilter, Answer::Set, false},
    {"pssget prompt is the caller's string as it is", kPssget,
     [] { return zqsim::buildArgs({Value::of(L"Pick lines: ")}); }, User::Picks, L"Pick lines: ", kNoFilter,
     Answer::Set, false},
    {"pssget filter list alone: default prompt, run ends before the pair's RTLE", kPssget,
     [] {
       return zqsim::buildArgs({Value::list(
           {Value::dotted(Value::of(0), Value::of(L"LINE")), Value::dotted(Value::of(8), Value::of(L"0"))})});
     },
     User::Picks, kDefaultPrompt, R"((RTLB)(RTSHORT 0)(RTDOTE)(RTSTR "LINE"))", Answer::Set, false},
    {"pssget flat list: its whole content; arguments after it take no part", kPssget,
     [] {
       return zqsim::buildArgs(
           {Value::of(L"p"), Value::list({Value::of(8), Value::of(L"WALLS")}), Value::of(L"more"), Value::of(5)});
     },
     User::Picks, L"p", R"((RTSHORT 8)(RTSTR "WALLS"))", Answer::Nil, false},
    {"pssget integer first: it and all after it, unchanged", kPssget,
     [] {
       return zqsim::buildArgs({Value::of(12), Value::of(L"x")});
     },
     User::Picks, kDefaultPrompt, R"((RTSHORT 12)(RTSTR "x"))", Answer::Nil, false},
    {"pssget prompt then integer", kPssget,
     [] {
       return zqsim::buildArgs({Value::of(L"p"), Value::of(70000)});
     },
     User::Picks, L"p", "(RTLONG 70000)", Answer::Nil, false},
    {"pssget list begin with nothing after it: no filter", kPssget,
     [] { return zqsim::hostChain(RTSTR, L"p", RTLB, 0); }, User::Picks, L"p", kNoFilter, Answer::Set, false},
    {"pssget unclosed list: the run reaches the chain's end", kPssget,
     [] { return zqsim::hostChain(RTLB, RTSHORT, 8, RTSTR, L"0", 0); }, User::Picks, kDefaultPrompt,
     R"((RTSHORT 8)(RTSTR "0"))", Answer::Nil, false},
    {"pssget set with no entity is still the answer", kPssget, none, User::PicksNothing, kDefaultPrompt, kNoFilter,
     Answer::Set, false},
    {"pssget cancelled selection answers nil", kPssget, none, User::Cancels, kDefaultPrompt, kNoFilter, Answer::Nil,
     false},

    // zq_pssgetf
    {"pssgetf without arguments: nobody asked", kPssgetf, none, User::NotAsked, L"", "", Answer::Nil, false},
    {"pssgetf first argument not a string", kPssgetf,
     [] {
       return zqsim::buildArgs({Value::of(1), Value::list({Value::of(0)})});
     },
     User::NotAsked, L"", "", Answer::Nil, false},
    {"pssgetf without a list", kPssgetf, [] { return zqsim::buildArgs({Value::of(L"p")}); }, User::NotAsked, L"", "",
     Answer::Nil, false},
    {"pssgetf with a string in place of the list", kPssgetf,
     [] {
       return zqsim::buildArgs({Value::of(L"p"), Value::of(L"q")});
     },
     User::NotAsked, L"", "", Answer::Nil, false},
    {"pssgetf element after the list begin is the chain's last", kPssgetf,
     [] { return zqsim::hostChain(RTSTR, L"p", RTLB, RTLE, 0); }, User::NotAsked, L"", "", Answer::Nil, false},
    {"pssgetf list begin with nothing after it: no filter", kPssgetf,
     [] { return zqsim::hostChain(RTSTR, L"p", RTLB, 0); }, User::Picks, L"p", kNoFilter, Answer::Set, false},
    {"pssgetf two arguments: the list's whole content, nested lists included", kPssgetf,
     [] {
       return zqsim::buildArgs({Value::of(L"p"), Value::list({Value::dotted(Value::of(0), Value::of(L"LINE")),
                                                              Value::dotted(Value::of(8), Value::of(L"0"))})});
     },
     User::Picks, L"p", R"((RTLB)(RTSHORT 0)(RTDOTE)(RTSTR "LINE")(RTLE)(RTLB)(RTSHORT 8)(RTDOTE)(RTSTR "0")(RTLE))",
     Answer::Set, false},
    {"pssgetf trailing argument: only the chain's last element is left out", kPssgetf,
     [] {
       return zqsim::buildArgs({Value::of(L"p"), Value::list({Value::of(0), Value::of(L"LINE")}), Value::of(L"s")});
     },
     User::Picks, L"p", R"((RTSHORT 0)(RTSTR "LINE")(RTLE))", Answer::Nil, false},
    {"pssgetf empty selection is released", kPssgetf,
     [] {
       return zqsim::buildArgs({Value::of(L"p"), Value::list({Value::dotted(Value::of(0), Value::of(L"LINE"))})});
     },
     User::PicksNothing, L"p", R"((RTLB)(RTSHORT 0)(RTDOTE)(RTSTR "LINE")(RTLE))", Answer::Nil, true},
    {"pssgetf cancelled selection: no set to release", kPssgetf,
     [] {
       return zqsim::buildArgs({Value::of(L"p"), Value::list({Value::of(0)})});
     },
     User::Cancels, L"p", "(RTSHORT 0)", Answer::Nil, false},
};

class SelectionTest : public ModuleTest, public ::testing::WithParamInterface<SelectionCase> {};

}  // namespace

TEST_P(SelectionTest, ChainsInSelectionAndAnswerOut) {
  const SelectionCase& c = GetParam();
  const AcDbObjectId line = zqsim::addEntity(L"LINE");
  if (c.user == User::Picks) zqsim::queueUserAnswer(RTNORM, {line});
  if (c.user == User::PicksNothing) zqsim::queueUserAnswer(RTNORM, {});
  if (c.user == User::Cancels) zqsim::queueUserAnswer(RTCAN, {});

  const zqsim::CallResult result = call(c.code, c.args());

  const std::vector<zqsim::SSGetCall> asked = zqsim::ssgetCalls();
  if (c.user == User::NotAsked) {
    EXPECT_TRUE(asked.empty());
  } else {
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, L":$");
    EXPECT_TRUE(asked[0].hasPromptPair);
    EXPECT_EQ(asked[0].prompt, c.prompt);
    EXPECT_EQ(asked[0].removalPrompt, kRemovalPrompt);
    EXPECT_TRUE(asked[0].secondPointNull);
    EXPECT_EQ(asked[0].filter, c.filter);
  }
  EXPECT_EQ(result.resultsSet, 1);
  EXPECT_EQ(zqsim::callCount("acedSSFree"), c.setReleased ? 1 : 0);
  if (c.answer == Answer::Nil) {
    EXPECT_EQ(result.value, Value::nil());
    EXPECT_EQ(zqsim::liveSelectionSets(), 0u);
  } else {
    ASSERT_EQ(result.value.kind, Value::Pickset);
    EXPECT_TRUE(zqsim::isLiveSelectionSet(result.value.name));  // the script's now
  }
  EXPECT_EQ(zqsim::transcript(), L"");  // nothing is printed on any path
}

INSTANTIATE_TEST_SUITE_P(Calls, SelectionTest, ::testing::ValuesIn(kCases), NameFromWhat());

class SelectionFaultTest : public ModuleTest {};

// A set the selection made is handed on only when it holds entities and its
// length can be read; otherwise zq_pssgetf releases it.
TEST_F(SelectionFaultTest, PssgetfReleasesASetWhoseLengthCannotBeRead) {
  zqsim::queueUserAnswer(RTNORM, {zqsim::addEntity(L"LINE")});
  zqsim::failNext("acedSSLength");
  const zqsim::CallResult result =
      call(kPssgetf, {Value::of(L"p"), Value::list({Value::dotted(Value::of(0), Value::of(L"LINE"))})});
  EXPECT_EQ(result.value, Value::nil());
  EXPECT_EQ(zqsim::callCount("acedSSFree"), 1);
  EXPECT_EQ(zqsim::liveSelectionSets(), 0u);
}

// A set LISP could not take would be out of everyone's reach: it is released.
TEST_F(SelectionFaultTest, ASetLispCannotTakeIsReleased) {
  for (int code : {kPssget, kPssgetf}) {
    SCOPED_TRACE(code);
    zqsim::queueUserAnswer(RTNORM, {zqsim::addEntity(L"LINE")});
    zqsim::failNext("acedRetName");
    const zqsim::CallResult result =
        call(code, {Value::of(L"p"), Value::list({Value::dotted(Value::of(0), Value::of(L"LINE"))})});
    EXPECT_EQ(result.value, Value::nil());
    EXPECT_EQ(zqsim::liveSelectionSets(), 0u);
  }
}

TEST_F(SelectionFaultTest, FailedSelectionAnswersNil) {
  for (int code : {kPssget, kPssgetf}) {
    zqsim::failNext("acedSSGet");
    EXPECT_EQ(call(code, {Value::of(L"p"), Value::list({Value::of(0)})}).value, Value::nil());
  }
  EXPECT_EQ(zqsim::liveSelectionSets(), 0u);
}

// The host's filter applies to what the user picked.
TEST_F(SelectionFaultTest, PssgetfAnswersOnlyWhatPassesTheFilter) {
  const AcDbObjectId line = zqsim::addEntity(L"LINE");
  const AcDbObjectId circle = zqsim::addEntity(L"CIRCLE");
  zqsim::queueUserAnswer(RTNORM, {line, circle});
  const zqsim::CallResult result =
      call(kPssgetf, {Value::of(L"p"), Value::list({Value::dotted(Value::of(0), Value::of(L"CIRCLE"))})});
  ASSERT_EQ(result.value.kind, Value::Pickset);
  std::vector<AcDbObjectId> members;
  ASSERT_TRUE(zqsim::selectionMembers(result.value.name, members));
  EXPECT_EQ(members, std::vector<AcDbObjectId>{circle});
}

TEST_F(SelectionFaultTest, SsfreeAnswersAsTheHostReleases) {
  const Value set = pickset({zqsim::addEntity(L"LINE")});
  EXPECT_EQ(call(kSsfree, {set, Value::of(L"ignored")}).value, Value::t());
  EXPECT_FALSE(zqsim::isLiveSelectionSet(set.name));
  EXPECT_EQ(call(kSsfree, {set}).value, Value::nil());  // already released

  const Value other = pickset({});
  zqsim::failNext("acedSSFree");
  EXPECT_EQ(call(kSsfree, {other}).value, Value::nil());

  zqsim::clearHostCalls();
  EXPECT_EQ(call(kSsfree).value, Value::nil());
  EXPECT_EQ(call(kSsfree, {Value::of(L"not a set")}).value, Value::nil());
  for (const zqsim::HostCall& c : zqsim::hostCalls()) EXPECT_NE(c.name, "acedSSFree");
}
