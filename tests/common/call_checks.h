// What a call of one of the module's functions may leave, judged beyond the
// host's own strictness: the answer is one the function allows on its
// path, only its own messages are printed, and the drawing changed only as
// the function may change it. The fault sweep and the argument fuzzer judge
// every run by these, on the same small drawings.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "tests/common/function_names.h"

namespace checks {

// ---- Small drawings that reach the deep paths ----

// Each is built on three lines, e[0] to e[2], in a fresh host.
struct Drawing {
  const char* what;
  std::function<void(const std::vector<AcDbObjectId>& e)> build;
};
const std::vector<Drawing>& drawings();

// ---- The drawing as the checks compare it ----

struct Entry {
  bool isGroup = false;
  bool anonymous = false;
  std::vector<AcDbObjectId> members;
  bool operator==(const Entry& other) const {
    return isGroup == other.isGroup && anonymous == other.anonymous && members == other.members;
  }
};

struct State {
  std::map<std::wstring, Entry> entries;  // the group dictionary by key
  std::vector<bool> erased;               // by entity
  bool operator==(const State& other) const { return entries == other.entries && erased == other.erased; }
};

// The group dictionary, and which of `entities` are erased.
State stateNow(const std::vector<AcDbObjectId>& entities);

// ---- What a call was handed ----

// The first two nodes of the argument chain, which are all a handler reads
// of its own arguments beyond a filter, taken before the call: a string
// node's text and the group dictionary's key it names (as the dictionary
// compares keys; "" for none), the entity the first node names, and the
// members of the set it names.
struct Handed {
  explicit Handed(const resbuf* args);
  std::wstring text[2];
  std::wstring key[2];
  AcDbObjectId entity;
  std::vector<AcDbObjectId> selected;
};

// What is wrong with a call's outcome, or "" when nothing is; the host's
// transcript holds what the call printed.
std::string judge(int code, const Handed& handed, const zqsim::CallResult& result, const State& before,
                  const State& after);

// Text for a failure message: non-ASCII characters as '?'.
std::string narrow(const std::wstring& text);

// The function's LISP name for a failure message.
std::string functionName(int code);

}  // namespace checks
