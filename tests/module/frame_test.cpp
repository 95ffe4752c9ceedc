// The module's answers to the host's messages, the define and undefine
// walks, dispatch by function code, and the per-document data manager.
#include "module_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> callNames() {
  std::vector<std::string> names;
  for (const zqsim::HostCall& call : zqsim::hostCalls()) names.push_back(call.name);
  return names;
}

// The (name, code) pairs of every call of one host operation, in order.
std::vector<std::pair<std::wstring, std::wstring>> namedCalls(const std::string& operation) {
  std::vector<std::pair<std::wstring, std::wstring>> calls;
  for (const zqsim::HostCall& call : zqsim::hostCalls())
    if (call.name == operation) calls.emplace_back(call.args.at(0), call.args.at(1));
  return calls;
}

// The names scripts call and the codes the host invokes them under,
// written out: taken from the module, a misspelt name would pass.
std::vector<std::pair<std::wstring, std::wstring>> tableInOrder() {
  return {{L"zq_pssget", L"0"},         {L"zq_ssfree", L"1"},         {L"zq_grpenamlistfrom", L"2"},
          {L"zq_makeunnamedgrp", L"3"}, {L"zq_regentitytogrp", L"4"}, {L"zq_explodegroupall", L"5"},
          {L"zq_pssgetf", L"6"},        {L"zq_getGroupEnts", L"7"},   {L"zq_UnRegEntityFromGrp", L"8"}};
}

class FrameTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    zqsim::clearHostCalls();
  }
};

}  // namespace

// Messages that do nothing make no host call; every message, known or not,
// is answered kRetOK.
TEST_F(FrameTest, QuietMessagesMakeNoHostCallAndAnswerOk) {
  for (int code : {0, 2, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 100, -1, -100}) {
    zqsim::clearHostCalls();
    EXPECT_EQ(module->send(static_cast<AcRx::AppMsgCode>(code), &code), AcRx::kRetOK) << code;
    EXPECT_THAT(callNames(), IsEmpty()) << "message " << code;
  }
}

TEST_F(FrameTest, InitAppUnlocksAndDeclaresMdiAwareWithThePacket) {
  int appId = 0;
  EXPECT_EQ(module->send(AcRx::kInitAppMsg, &appId), AcRx::kRetOK);
  const std::vector<zqsim::HostCall> calls = zqsim::hostCalls();
  std::vector<std::string> linkerCalls;
  for (const zqsim::HostCall& call : calls) {
    if (call.name != "unlockApplication" && call.name != "registerAppMDIAware") continue;
    linkerCalls.push_back(call.name);
    EXPECT_EQ(call.args.at(0), zqsim::pointerText(&appId)) << call.name;
  }
  EXPECT_THAT(linkerCalls, ElementsAre("unlockApplication", "registerAppMDIAware"));
  EXPECT_THAT(namedCalls("acedDefun"), IsEmpty());
}

// A registry without the host's linker skips both steps; the start goes on.
TEST_F(FrameTest, InitAppWithoutDynamicLinkerSkipsTheLinkerSteps) {
  AcRxObject notALinker;
  for (AcRxObject* entry : {static_cast<AcRxObject*>(nullptr), &notALinker}) {
    zqsim::setRegistryEntry(L"DynamicLinker", entry);
    zqsim::clearHostCalls();
    EXPECT_EQ(module->send(AcRx::kInitAppMsg, nullptr), AcRx::kRetOK);
    for (const std::string& name : callNames()) {
      EXPECT_NE(name, "unlockApplication");
      EXPECT_NE(name, "registerAppMDIAware");
    }
  }
  zqsim::restoreDynamicLinker();
}

TEST_F(FrameTest, LoadDwgDefinesTheNineFunctionsInTableOrderEveryTime) {
  for (int pass = 0; pass < 2; ++pass) {
    zqsim::clearHostCalls();
    EXPECT_EQ(module->send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
    EXPECT_EQ(namedCalls("acedDefun"), tableInOrder()) << "pass " << pass;
    EXPECT_EQ(zqsim::callCount("acedRegFunc"), 0);
  }
  EXPECT_EQ(zqsim::definedFunctionCode(L"ZQ_GETGROUPENTS"), kGetGroupEnts);
}

TEST_F(FrameTest, UnloadDwgRemovesTheNineFunctionsInTableOrder) {
  module->send(AcRx::kLoadDwgMsg);
  zqsim::clearHostCalls();
  EXPECT_EQ(module->send(AcRx::kUnloadDwgMsg), AcRx::kRetOK);
  EXPECT_EQ(namedCalls("acedUndef"), tableInOrder());
  EXPECT_THAT(zqsim::definedFunctions(), IsEmpty());
}

// A refused definition is neither reported nor retried.
TEST_F(FrameTest, RefusedDefinitionLeavesThatFunctionOut) {
  zqsim::failNext("acedDefun", 1, 2);
  EXPECT_EQ(module->send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
  EXPECT_EQ(zqsim::definedFunctionCode(L"zq_grpenamlistfrom"), -1);
  EXPECT_EQ(zqsim::definedFunctions().size(), 8u);
  EXPECT_EQ(zqsim::transcript(), L"");
}

TEST_F(FrameTest, InvokeCallsTheHandlerOfTheCodeAndAnswersOk) {
  const zqsim::CallResult result = call(kGetGroupEnts);  // no argument: its argument message
  EXPECT_EQ(result.answer, AcRx::kRetOK);
  EXPECT_EQ(result.resultsSet, 1);
  EXPECT_EQ(zqsim::transcript(), printed::groupEntsArgument());
}

TEST_F(FrameTest, InvokeOutsideTheTableCallsNothingAndSetsNoResult) {
  for (int code : {-1, 9, 200, -32768}) {
    const zqsim::CallResult result = call(code, {zqsim::Value::of(L"x")});
    EXPECT_EQ(result.answer, AcRx::kRetOK) << code;
    EXPECT_EQ(result.resultsSet, 0) << code;
    EXPECT_EQ(result.value, zqsim::Value::nil()) << code;
  }
  EXPECT_EQ(zqsim::transcript(), L"");
}

// The data manager joins the document manager at load and leaves it at
// unload, each only when the host has a document manager at that moment.
TEST_F(FrameTest, DataManagerFollowsTheDocumentManager) {
  EXPECT_EQ(zqsim::documentReactors().size(), 1u);
  module.reset();
  EXPECT_THAT(zqsim::documentReactors(), IsEmpty());

  struct Case {
    bool atLoad, atUnload;
    int adds, removes;
  };
  for (const Case& c : {Case{false, true, 0, 1}, Case{true, false, 1, 0}, Case{false, false, 0, 0}}) {
    zqsim::reset();
    zqsim::setDocumentManagerPresent(c.atLoad);
    std::string error;
    module = zqsim::Module::load(ZQ_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
    zqsim::setDocumentManagerPresent(c.atUnload);
    module.reset();
    EXPECT_EQ(zqsim::callCount("addReactor"), c.adds) << c.atLoad << c.atUnload;
    EXPECT_EQ(zqsim::callCount("removeReactor"), c.removes) << c.atLoad << c.atUnload;
  }
}

// The reactor's one notification keeps the (empty) map as it is.
TEST_F(FrameTest, DocumentToBeDestroyedChangesNothing) {
  ASSERT_EQ(zqsim::documentReactors().size(), 1u);
  zqsim::documentReactors()[0]->documentToBeDestroyed(zqsim::currentDocument());
  EXPECT_EQ(module->send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
  EXPECT_EQ(zqsim::definedFunctions().size(), 9u);
}
