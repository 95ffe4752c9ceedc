// Loads the built module into a fresh simulated host for each test and
// fails the test on any contract breach the host found.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "tests/common/case_names.h"
#include "tests/common/function_names.h"
#include "tests/common/module_messages.h"

namespace zqsim {
// Failure output shows LISP values as a script would print them.
inline void PrintTo(const Value& value, std::ostream* out) {
  for (wchar_t c : print(value)) *out << (c < 128 ? static_cast<char>(c) : '?');
}
}  // namespace zqsim

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zqsim::reset();
    zqsim::setRecording(true);  // the tests read the host's records
    std::string error;
    module = zqsim::Module::load(ZQ_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
    arrange();
  }
  void TearDown() override {
    module.reset();
    EXPECT_THAT(zqsim::breaches(), ::testing::IsEmpty());
  }

  zqsim::CallResult call(int code, const std::vector<zqsim::Value>& args = {}) {
    return zqsim::invoke(*module, code, args);
  }
  zqsim::CallResult call(int code, resbuf* args) { return zqsim::invoke(*module, code, args); }
  // What LISP received, printed as prin1 prints it.
  std::wstring printed(const zqsim::CallResult& result) { return zqsim::print(result.value); }

  // A fresh host with the module loaded anew, as at the start of a test.
  void reload() {
    module.reset();
    zqsim::reset();
    std::string error;
    module = zqsim::Module::load(ZQ_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
  }

  // SQLite's fault loop: on a fresh host `arrange` builds the drawing, then
  // `act` runs with the Nth call of one operation failing, for every
  // faultable operation `act` calls and N = 1, 2, ... until no fault fires.
  // No run may crash or breach the host's contract. `expected` names
  // operations the loop must meet, so that it cannot pass by meeting none.
  void sweepFaults(const std::function<void()>& arrange, const std::function<void()>& act,
                   const std::vector<std::string>& expected) {
    std::vector<std::string> used;
    reload();
    arrange();
    std::vector<int> before;
    for (const std::string& operation : zqsim::faultableOperations()) before.push_back(zqsim::callCount(operation));
    act();
    ASSERT_THAT(zqsim::breaches(), ::testing::IsEmpty()) << "without faults";
    std::size_t i = 0;
    for (const std::string& operation : zqsim::faultableOperations())
      if (zqsim::callCount(operation) > before[i++]) used.push_back(operation);
    for (const std::string& operation : expected) EXPECT_THAT(used, ::testing::Contains(operation));

    for (const std::string& operation : used) {
      for (int skip = 0;; ++skip) {
        reload();
        arrange();
        const int calls = zqsim::callCount(operation);
        ASSERT_TRUE(zqsim::failNext(operation, 1, skip));
        act();
        EXPECT_THAT(zqsim::breaches(), ::testing::IsEmpty()) << operation << " failing at call " << skip + 1;
        if (zqsim::callCount(operation) - calls <= skip) break;  // no fault fired
      }
    }
  }

  // How often `message` stands in the command-line transcript.
  static int timesPrinted(const std::wstring& message) {
    const std::wstring text = zqsim::transcript();
    int times = 0;
    for (std::size_t at = text.find(message); at != std::wstring::npos; at = text.find(message, at + message.size()))
      ++times;
    return times;
  }

  // The group dictionary in one line, for before-and-after comparisons:
  // every key; for a group its flag and members.
  static std::wstring dictionaryState() {
    std::wstring state;
    for (const std::wstring& key : zqsim::dictionaryKeys()) {
      state += L" [" + key + L"]";
      zqsim::GroupInfo group;
      if (!zqsim::groupInfo(key, group)) continue;
      if (group.anonymous) state += L"*";
      for (AcDbObjectId member : group.members) state += L" " + std::to_wstring(member.asOldId());
    }
    return state;
  }

  // The test's own drawing, built once the module is loaded.
  virtual void arrange() {}
  // `count` new lines, as e[0] to e[count - 1].
  void addLines(int count) {
    e.clear();
    for (int i = 0; i < count; ++i) e.push_back(zqsim::addEntity(L"LINE"));
  }
  std::vector<AcDbObjectId> ids(const std::vector<int>& indices) const {
    std::vector<AcDbObjectId> picked;
    for (int i : indices) picked.push_back(e[i]);
    return picked;
  }

  std::unique_ptr<zqsim::Module> module;
  std::vector<AcDbObjectId> e;
};

inline zqsim::Value str(const std::wstring& text) { return zqsim::Value::of(text); }
inline zqsim::Value ename(AcDbObjectId id) {
  ads_name name;
  zqsim::entityName(id, name);
  return zqsim::Value::ename(name);
}
inline zqsim::Value pickset(const std::vector<AcDbObjectId>& members) {
  ads_name set;
  zqsim::newSelectionSet(members, set);
  return zqsim::Value::pickset(set);
}
