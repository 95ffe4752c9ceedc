// What a call of one of the module's functions may leave, judged beyond the
// host's own strictness. Where nothing failed, the call must leave exactly
// what the function does: its answer, its messages, its drawing. Where
// something failed, the answer is one the function allows on its path and
// agrees with the drawing it left, only its own messages are printed, and
// the drawing changed only as the function may change it. The fault sweep
// and the argument fuzzer judge every run by these, on the same small
// drawings.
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
  std::vector<std::wstring> order;        // its keys in the iterator's order
  std::vector<bool> erased;               // by entity
  std::size_t liveSets = 0;               // selection sets the host holds
  bool operator==(const State& other) const {
    return entries == other.entries && order == other.order && erased == other.erased && liveSets == other.liveSets;
  }
};

// The group dictionary, which of `entities` are erased, and how many
// selection sets are live.
State stateNow(const std::vector<AcDbObjectId>& entities);

// ---- What a call was handed ----

// The first two nodes of the argument chain, which are all a handler reads
// of its own arguments beyond a filter, taken before the call: each node's
// type (0 for none), a string node's text and the group dictionary's key
// it names (as the dictionary compares keys; "" for none), the entity the
// first node names, and the set it names with whether it is live and its
// members.
struct Handed {
  explicit Handed(const resbuf* args);
  int type[2] = {0, 0};
  std::wstring text[2];
  std::wstring key[2];
  AcDbObjectId entity;
  ads_name set = {0, 0};
  bool liveSet = false;
  std::vector<AcDbObjectId> selected;
};

// What the judge knows of a run beyond the call's arguments.
struct Run {
  // The entities the host's selection keeps when the call asks for one
  // (the user's picks through the filter); null when it makes no set (the
  // user cancelled, or the filter kept none of a pick).
  const std::vector<AcDbObjectId>* selection = nullptr;
  // How many host operations failed during the call: with none, the exact
  // outcome is demanded; a fault can hide at most as many groups or
  // members as it failed calls.
  int faultsFired = 0;
  // The operations that failed, when known (the sweep's). A done() or
  // next() that ends a walk early looks like its end, a count of 0 like an
  // empty group: the release cannot know that it missed a group, and its T
  // is not held against it then. A failed acedSSFree leaves its set live;
  // a failed acedGetArgs hands the call no argument.
  std::vector<std::string> failed;
};
constexpr int kAnyFaults = 1 << 30;

// What is wrong with a call's outcome, or "" when nothing is; the host's
// transcript holds what the call printed.
std::string judge(int code, const Handed& handed, const Run& run, const zqsim::CallResult& result, const State& before,
                  const State& after);

// Text for a failure message: non-ASCII characters as '?'.
std::string narrow(const std::wstring& text);

// The function's LISP name for a failure message.
std::string functionName(int code);

}  // namespace checks
