// Chains: building, releasing, and reading them as LISP values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/sim.h"

using namespace zqsim;
using ::testing::HasSubstr;

namespace {

class Chains : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
};

TEST_F(Chains, ResultChainsReadByTheTwoRules) {
  ads_name e = {0x21, 7};
  Value name = Value::ename(e);
  struct Case {
    resbuf* chain;
    Value expected;
  } cases[] = {
      // One whole list is that list.
      {acutBuildList(RTLB, RTSTR, L"g", RTLB, RTENAME, e, RTLE, RTLE, 0),
       Value::list({Value::of(L"g"), Value::list({name})})},
      // Several values are the list of them; a single atom too.
      {acutBuildList(RTENAME, e, RTENAME, e, 0), Value::list({name, name})},
      {acutBuildList(RTENAME, e, 0), Value::list({name})},
      {acutBuildList(RTLB, RTSHORT, 1, RTLE, RTLB, RTSHORT, 2, RTLE, 0),
       Value::list({Value::list({Value::of(1)}), Value::list({Value::of(2)})})},
      // Dotted pairs, and the outer pair that makes a list of one record.
      {acutBuildList(RTLB, RTLB, RTSHORT, 0, RTDOTE, RTSTR, L"LINE", RTLE, RTLE, 0),
       Value::list({Value::dotted(Value::of(0), Value::of(L"LINE"))})},
      {acutBuildList(RTLB, RTSHORT, 8, RTDOTE, RTSTR, L"0", RTLE, 0), Value::dotted(Value::of(8), Value::of(L"0"))},
      {acutBuildList(RTT, RTNIL, RTREAL, 1.5, RTLONG, 70000, 0),
       Value::list({Value::t(), Value::nil(), Value::ofReal(1.5), Value::of(70000)})},
      {nullptr, Value::nil()},
  };
  for (Case& c : cases) {
    EXPECT_EQ(print(chainToValue(c.chain)), print(c.expected)) << describeChain(c.chain);
    EXPECT_EQ(acutRelRb(c.chain), RTNORM);
  }
  EXPECT_THAT(breaches(), ::testing::IsEmpty());
}

TEST_F(Chains, ArgumentsBuildAsTheHostHandsThem) {
  ads_name e = {0x2A, 1};
  resbuf* args = buildArgs({Value::of(L"p"), Value::list({Value::dotted(Value::of(0), Value::of(L"LINE"))}),
                            Value::of(100000), Value::ename(e), Value::nil()});
  EXPECT_EQ(describeChain(args),
            "(RTSTR \"p\")(RTLB)(RTLB)(RTSHORT 0)(RTDOTE)(RTSTR \"LINE\")(RTLE)(RTLE)(RTLONG 100000)"
            "(RTENAME 2A,1)(RTNIL)");
  releaseHostChain(args);
  resbuf* dxf = hostChain(RTDXF0, L"CIRCLE", 8, L"WALLS", 62, 1, 0);
  EXPECT_EQ(describeChain(dxf), "(0 \"CIRCLE\")(8 \"WALLS\")(62 1)");
  releaseHostChain(dxf);
  EXPECT_EQ(describeChain(nullptr), "none");
}

TEST_F(Chains, PrintedFormsAreAutoLisps) {
  ads_name e = {0x2f, 1};
  EXPECT_EQ(print(Value::list({Value::of(L"a\"b"), Value::ename(e), Value::pickset(e), Value::ofReal(2),
                               Value::dotted(Value::of(1), Value::t())})),
            L"(\"a\\\"b\" <Entity name: 2f> <Selection set: 2f> 2.0 (1 . T))");
}

TEST_F(Chains, BadReleasesAreBreachesAndTouchNothing) {
  resbuf* built = acutBuildList(RTSHORT, 1, 0);
  EXPECT_EQ(acutRelRb(built), RTNORM);
  EXPECT_EQ(acutRelRb(built), RTERROR);  // already released
  resbuf* hosts = hostChain(RTSHORT, 1, 0);
  EXPECT_EQ(acutRelRb(hosts), RTERROR);
  releaseHostChain(hosts);
  std::vector<std::string> found = breaches();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_THAT(found[0], HasSubstr("never built or already released"));
  EXPECT_THAT(found[1], HasSubstr("the host owns"));
}

TEST_F(Chains, AnUnknownTypeOrAFaultBuildsNothing) {
  EXPECT_EQ(acutBuildList(4999, 1, 0), nullptr);
  ASSERT_TRUE(failNext("acutBuildList", 1, 1));
  resbuf* first = acutBuildList(RTSHORT, 1, 0);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(acutBuildList(RTSHORT, 1, 0), nullptr);
  resbuf* third = acutBuildList(RTSHORT, 1, 0);
  EXPECT_NE(third, nullptr) << "only one call fails";
  EXPECT_EQ(callCount("acutBuildList"), 4);
  acutRelRb(first);
  acutRelRb(third);
}

}  // namespace
