// The console starts and stops the module as the CAD host does: library
// attach, module object and its start, the start and document messages;
// then the reverse on the way out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "console/host_values.h"
#include "console/printer.h"
#include "console/session.h"
#include "frame/function_codes.h"
#include "sim/module_support.h"

namespace {

// Where the first event of that name stands among the host calls.
std::size_t hostCallsBefore(const std::string& event) {
  for (const zqsim::LibraryEvent& e : zqsim::libraryEvents())
    if (e.name == event) return e.hostCallsBefore;
  ADD_FAILURE() << "no " << event;
  return 0;
}

std::size_t firstCall(const std::string& name) {
  const std::vector<zqsim::HostCall> calls = zqsim::hostCalls();
  auto found = std::find_if(calls.begin(), calls.end(), [&](const zqsim::HostCall& c) { return c.name == name; });
  EXPECT_NE(found, calls.end()) << "no " << name;
  return static_cast<std::size_t>(found - calls.begin());
}

std::size_t lastCall(const std::string& name) {
  const std::vector<zqsim::HostCall> calls = zqsim::hostCalls();
  auto found = std::find_if(calls.rbegin(), calls.rend(), [&](const zqsim::HostCall& c) { return c.name == name; });
  EXPECT_NE(found, calls.rend()) << "no " << name;
  return static_cast<std::size_t>(calls.rend() - found) - 1;
}

}  // namespace

TEST(ConsoleSession, StartsAndStopsTheModuleInTheHostsOrder) {
  zqsim::reset();
  zqsim::setRecording(true);
  std::string error;
  std::unique_ptr<lisp::HostSession> session = lisp::HostSession::start(ZQ_MODULE_PATH, error);
  ASSERT_TRUE(session) << error;
  EXPECT_EQ(zqsim::definedFunctions().size(), 9u);
  session->stop();
  session.reset();

  const std::vector<std::string> events = zqsim::libraryEventNames();
  auto at = [&](const char* name) { return std::find(events.begin(), events.end(), name) - events.begin(); };
  EXPECT_LT(at("InitAcUiDLL"), at("odrxAlloc"));            // attached before the module object
  EXPECT_LT(at("odrxAlloc"), at("onLoadArxApp"));           // then its start
  EXPECT_LT(at("onUnloadArxApp"), at("odrxFree"));          // its stop, then its end
  EXPECT_LT(at("odrxFree"), at("AfxTermExtensionModule"));  // then the detach
  const std::string modulePath = ZQ_MODULE_PATH;
  EXPECT_EQ(zqsim::libraryEvents()[at("onLoadArxApp")].arg, std::wstring(modulePath.begin(), modulePath.end()));

  // Messages come between the module object's start and stop.
  EXPECT_LE(hostCallsBefore("onLoadArxApp"), firstCall("unlockApplication"));
  EXPECT_LT(firstCall("unlockApplication"), firstCall("acedDefun"));
  EXPECT_LT(lastCall("acedDefun"), firstCall("acedUndef"));
  EXPECT_GT(hostCallsBefore("onUnloadArxApp"), lastCall("acedUndef"));
  EXPECT_EQ(zqsim::liveOdrxBlocks(), 0);
  EXPECT_THAT(zqsim::breaches(), ::testing::IsEmpty());
}

// A module's list result is read from the host's copy of its chain straight
// into LISP values, by the host's own rules: the same as the host's value.
TEST(ConsoleSession, AResultChainReadsAsTheHostReadsIt) {
  const double point[3] = {1, 2, 3};
  struct Case {
    resbuf* chain;
    const char* printed;
  } cases[] = {
      {zqsim::hostChain(RTLB, RTSTR, L"g", RTLB, RTSHORT, 1, RTLE, RTLE, 0), "(\"g\" (1))"},
      {zqsim::hostChain(RTSHORT, 1, RTSHORT, 2, 0), "(1 2)"},
      {zqsim::hostChain(RTSHORT, 7, 0), "(7)"},
      {zqsim::hostChain(RTLB, RTSHORT, 0, RTDOTE, RTSTR, L"LINE", RTLE, 0), "(0 . \"LINE\")"},
      {zqsim::hostChain(RTLB, RTLB, RTSHORT, 0, RTDOTE, RTSTR, L"LINE", RTLE, RTLE, 0), "((0 . \"LINE\"))"},
      {zqsim::hostChain(RTLB, RTSHORT, 1, RTSHORT, 2, RTDOTE, RTSHORT, 3, RTLE, 0), "(1 2 . 3)"},
      {zqsim::hostChain(RTT, RTNIL, RTREAL, 1.5, RTLONG, 70000, 0), "(T nil 1.5 70000)"},
      {zqsim::hostChain(RTDXF0, L"CIRCLE", 8, L"W\u00e4nde", 0), "((0 . \"CIRCLE\") (8 . \"W\u00e4nde\"))"},
      {zqsim::hostChain(RT3DPOINT, point, 0), "((1.0 2.0 3.0))"},
      {nullptr, "nil"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lisp::printed(lisp::fromHostChain(c.chain)), c.printed) << zqsim::describeChain(c.chain);
    EXPECT_EQ(lisp::printed(lisp::fromHostValue(zqsim::chainToValue(c.chain))), c.printed);
    zqsim::releaseHostChain(c.chain);
  }
}
