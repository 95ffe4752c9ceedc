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
      {12, "acedRetList of a chain with a list without its RTLE"},
      {13, "acedRetList of a chain with an RTLE that closes no list"},
      {14, "acedRetList of a chain with a node of type 1234"},
      {15, "while the group dictionary is open: the dictionary closes first"},
      {17, "selection set made during the call neither handed to LISP nor freed (1)"},
      {18, "acedSSFree of a selection set the call neither made nor received"},
      {19, "argument node 0 changed its value at acedGetFunCode"},
      {20, "argument node 1 had its string changed at acedRetNil"},
      {21, "argument node 1 had its string changed at acedGetFunCode"},
      {22, "argument node 1 has another string pointer"},
  };
  for (const Case& c : cases) {
    SetUp();
    queueUserAnswer(RTNORM, {});  // for the selection that code 17 keeps
    call(c.code);
    std::vector<std::string> found = breaches();
    ASSERT_EQ(found.size(), 1u) << "code " << c.code << ": " << ::testing::PrintToString(found);
    EXPECT_THAT(found[0], HasSubstr("code " + std::to_string(c.code) + ": "));
    EXPECT_THAT(found[0], HasSubstr(c.breach));
  }
}

// The call wrapper catches it, reports it and still judges the call; the
// calls after it are judged as usual.
// A key looked up, then erased, is gone for the rest of the same call,
// under any case.
TEST_F(StrictHost, AnErasedKeyIsNotFoundAgainInTheSameCall) {
  CallResult result = call(23);
  EXPECT_THAT(breaches(), ::testing::IsEmpty());
  EXPECT_EQ(result.value, Value::list({Value::of(1), Value::of(0), Value::of(7)}));  // eKeyNotFound
}

TEST_F(StrictHost, AnExceptionIntoTheHostIsCaughtAndTheCallStillJudged) {
  CallResult result = call(16);
  EXPECT_EQ(result.answer, AcRx::kRetError);
  EXPECT_EQ(result.value, Value::nil());
  EXPECT_THAT(breaches(), ::testing::ElementsAre(HasSubstr("an exception left acrxEntryPoint: thrown by the module"),
                                                 HasSubstr("left open for read")));
  clearBreaches();
  call(5);
  EXPECT_THAT(breaches(), ::testing::ElementsAre(HasSubstr("left open for read")));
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

namespace {

class HostFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    group = addGroup(L"G", {addEntity(L"LINE")});
    addGroup(L"H", {});
  }
  AcDbDictionary* openDictionary() {
    AcDbDictionary* dictionary = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(dictionary, AcDb::kForRead);
    return dictionary;
  }
  // The keys an iterator walks through before it is done.
  std::vector<std::wstring> walk() {
    AcDbDictionary* dictionary = openDictionary();
    AcDbDictionaryIterator* it = dictionary->newIterator();
    std::vector<std::wstring> keys;
    for (; !it->done(); it->next()) keys.push_back(it->name() ? it->name() : L"(null)");
    delete it;
    dictionary->close();
    return keys;
  }
  AcDbObjectId group;
};

TEST_F(HostFaults, AFaultSkipsCallsAndAnswersTheStatusAsked) {
  ASSERT_TRUE(failNext("acdbGetObjectId", 1, 1, Acad::eWasErased));
  AcDbObjectId id;
  ads_name name;
  entityName(entities()[0].id, name);
  EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
  EXPECT_EQ(acdbGetObjectId(id, name), Acad::eWasErased);
  EXPECT_EQ(acdbGetObjectId(id, name), Acad::eOk);
}

TEST_F(HostFaults, FailingStepsEndTheWalkEarly) {
  EXPECT_THAT(walk(), ::testing::ElementsAre(L"G", L"H"));
  failNext("done", 1, 1);
  EXPECT_THAT(walk(), ::testing::ElementsAre(L"G"));
  failNext("next");
  EXPECT_THAT(walk(), ::testing::ElementsAre(L"G"));
  failNext("name");
  EXPECT_THAT(walk(), ::testing::ElementsAre(L"(null)", L"H"));
}

TEST_F(HostFaults, NoServicesNoDatabaseAndAFailedCloseThatCloses) {
  failNext("acdbHostApplicationServices");
  EXPECT_EQ(acdbHostApplicationServices(), nullptr);
  failNext("workingDatabase");
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);

  AcDbDictionary* dictionary = openDictionary();
  failNext("close");
  EXPECT_NE(dictionary->close(), Acad::eOk);
  dictionary = nullptr;
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(dictionary, AcDb::kForWrite),
            Acad::eOk);  // it was closed all the same
  dictionary->close();
}

// Every faultable call during a LISP call is a failure point, in order.
TEST_F(HostFaults, FailurePointsAreNumberedAcrossOperations) {
  std::string error;
  std::unique_ptr<Module> broken = Module::load(ZQ_BROKEN_MODULE_PATH, error);
  ASSERT_TRUE(broken) << error;
  countFailurePoints();
  invoke(*broken, 7, {});  // getGroupDictionary, getAt, nameAt, close, acedRetStr
  const int points = failurePointsMet();
  EXPECT_GE(points, 5);

  countFailurePoints(points, false);  // the last one, acedRetStr, fails
  EXPECT_EQ(invoke(*broken, 7, {}).resultsSet, 0);
  stopFailurePoints();
  clearBreaches();
}

}  // namespace
