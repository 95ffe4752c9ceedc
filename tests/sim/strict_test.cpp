// The strict checks around a LISP call, driven through a module that
// breaks the contract one way per function code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/sim.h"

using namespace zqsim;
using ::testing::HasSubstr;

namespace {

class StrictHost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    module = Module::load(ZQ_BROKEN_MODULE_PATH, error).release();
    ASSERT_NE(module, nullptr) << error;
  }
  static void TearDownTestSuite() { delete module; }
  void SetUp() override {
    reset();
    addGroup(L"G", {addEntity(L"LINE")});
  }

  CallResult call(int code) { return invoke(*module, code, {Value::of(5), Value::of(L"text")}); }

  static Module* module;
};

Module* StrictHost::module = nullptr;

TEST_F(StrictHost, AWellBehavedCallLeavesNoBreach) {
  CallResult result = call(0);
  EXPECT_THAT(breaches(), ::testing::IsEmpty());
  EXPECT_EQ(result.resultsSet, 1);
  EXPECT_EQ(result.value, Value::list({Value::of(L"ok")}));
}

TEST_F(StrictHost, EachBreachIsReportedWithTheFunctionCode) {
  struct Case {
    int code;
    const char* breach;
  } cases[] = {
      {1, "chain from acutBuildList not released (1 nodes)"},
      {2, "argument node 0 has its link cut"},
      {3, "argument node 0 changed its value"},
      {4, "more than one result set (2)"},
      {5, "(AcDbDictionary) left open for read"},
      {6, "dictionary iterator not deleted (1)"},
      {7, "string from nameAt not freed with acad_free (1)"},
      {8, "acutRelRb of a node the host owns"},
      {9, "which is not open"},
      {10, "new object neither added to the database nor deleted (1)"},
  };
  for (const Case& c : cases) {
    SetUp();
    call(c.code);
    std::vector<std::string> found = breaches();
    ASSERT_EQ(found.size(), 1u) << "code " << c.code << ": " << ::testing::PrintToString(found);
    EXPECT_THAT(found[0], HasSubstr("code " + std::to_string(c.code) + ": "));
    EXPECT_THAT(found[0], HasSubstr(c.breach));
  }
}

TEST_F(StrictHost, AnObjectLeftOpenIsClosedForTheNextCall) {
  call(5);
  clearBreaches();
  AcDbDictionary* dictionary = nullptr;
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(dictionary, AcDb::kForWrite),
            Acad::eOk);
  dictionary->close();
}

TEST_F(StrictHost, FunctionCodeIsOnlySetDuringACall) {
  EXPECT_EQ(acedGetFunCode(), -1);
  EXPECT_EQ(acedGetArgs(), nullptr);
}

TEST_F(StrictHost, TheLoaderRunsTheLibraryEntryWithTheHandleItLoadedFrom) {
  CallResult result = call(11);
  const std::string& path = module->path();  // ASCII here
  EXPECT_EQ(result.value, Value::of(std::wstring(path.begin(), path.end())));
}

TEST_F(StrictHost, AMissingFileIsRefused) {
  std::string error;
  EXPECT_EQ(Module::load("/nonexistent/module.so", error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
