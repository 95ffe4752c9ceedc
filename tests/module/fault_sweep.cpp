// The full fault sweep, as SQLite's malloc tests run: for each of the nine
// functions, on small drawings that reach the deep paths, with argument
// lists that reach them and, for a selection, each answer the user may
// give, one clean run counts the failure points the call meets (host
// operations and the module's allocations alike); then, for each point k,
// one run fails k alone (transient), one fails k and every later point
// (persistent), and one for each later point j the transient run met fails
// k and j, so that a point met only on the path a failure takes fails
// alone there too. The clean run must leave exactly what the function
// does; a faulted run must have reached the points it failed, and its
// answer must agree with the drawing it left (tests/common/call_checks).
//
// Usage: fault_sweep [MODULE [FUNCTION]], by default the module this tree
// built and all nine functions. Ends with "fault sweep: R runs, P failure
// points, B breaches" ("fault sweep of MODULE, FUNCTION: ..." for another
// module); fails when B is not 0, after naming the first breaches found.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "tests/common/built_module.h"
#include "tests/common/call_checks.h"

using zqsim::Value;

namespace {

// ---- The argument lists of each function ----

Value setOf(const std::vector<AcDbObjectId>& members) {
  ads_name set;
  zqsim::newSelectionSet(members, set);
  return Value::pickset(set);
}
Value nameOf(AcDbObjectId id) {
  ads_name name;
  zqsim::entityName(id, name);
  return Value::ename(name);
}
Value str(const wchar_t* text) { return Value::of(std::wstring(text)); }
Value filter(const wchar_t* type) { return Value::list({Value::dotted(Value::of(0), str(type))}); }

typedef std::function<std::vector<Value>(const std::vector<AcDbObjectId>& e)> Arguments;

// What the filter of a call that selects does with the user's lines.
enum class Filter { Keeps, Drops, Refused };

struct Call {
  int code;
  Arguments args;
  Filter filter = Filter::Keeps;
};

bool selects(int code) { return code == kPssget || code == kPssgetf; }

// What the user answers a selection's prompt.
struct User {
  const char* what;
  int status;
  bool picksAll;
};
const User kUsers[] = {
    {"picks the three lines", RTNORM, true}, {"picks nothing", RTNORM, false}, {"cancels", RTCAN, false}};
const User kNoPrompt = {"", RTNORM, true};

std::vector<Call> calls() {
  typedef std::vector<AcDbObjectId> E;
  return {
      {kPssget, [](const E&) { return std::vector<Value>{}; }},
      {kPssget,
       [](const E&) {
         return std::vector<Value>{str(L"p"), filter(L"LINE")};
       }},
      {kPssget, [](const E&) { return std::vector<Value>{Value::of(12)}; }, Filter::Refused},
      {kSsfree, [](const E& e) { return std::vector<Value>{setOf({e[0]})}; }},
      {kSsfree, [](const E&) { return std::vector<Value>{str(L"x")}; }},
      {kGrpenamlistfrom, [](const E& e) { return std::vector<Value>{setOf({e[0]})}; }},
      {kGrpenamlistfrom, [](const E& e) { return std::vector<Value>{setOf(e)}; }},
      {kGrpenamlistfrom, [](const E&) { return std::vector<Value>{setOf({})}; }},
      {kMakeunnamedgrp, [](const E&) { return std::vector<Value>{}; }},
      {kRegentitytogrp,
       [](const E& e) {
         return std::vector<Value>{nameOf(e[2]), str(L"G")};
       }},
      {kRegentitytogrp,
       [](const E& e) {
         return std::vector<Value>{nameOf(e[2]), str(L"A")};
       }},
      {kRegentitytogrp,
       [](const E& e) {
         return std::vector<Value>{nameOf(e[0]), str(L"Empty")};
       }},
      {kRegentitytogrp,
       [](const E& e) {
         return std::vector<Value>{nameOf(e[0]), str(L"Foreign")};
       }},
      {kExplodegroupall, [](const E& e) { return std::vector<Value>{setOf({e[0]})}; }},
      {kExplodegroupall,
       [](const E& e) {
         return std::vector<Value>{setOf({e[2], e[1], e[0]})};
       }},
      {kExplodegroupall, [](const E&) { return std::vector<Value>{setOf({})}; }},
      {kPssgetf,
       [](const E&) {
         return std::vector<Value>{str(L"p"), filter(L"LINE")};
       }},
      {kPssgetf,
       [](const E&) {
         return std::vector<Value>{str(L"p"), filter(L"CIRCLE")};
       },
       Filter::Drops},
      {kGetGroupEnts, [](const E&) { return std::vector<Value>{str(L"G")}; }},
      {kGetGroupEnts, [](const E&) { return std::vector<Value>{str(L"A")}; }},
      {kGetGroupEnts, [](const E&) { return std::vector<Value>{str(L"Empty")}; }},
      {kGetGroupEnts, [](const E&) { return std::vector<Value>{str(L"Foreign")}; }},
      {kGetGroupEnts, [](const E&) { return std::vector<Value>{str(L"Nope")}; }},
      {kGetGroupEnts, [](const E&) { return std::vector<Value>{}; }},
      {kUnRegEntityFromGrp,
       [](const E& e) {
         return std::vector<Value>{nameOf(e[0]), str(L"G")};
       }},
      {kUnRegEntityFromGrp,
       [](const E& e) {
         return std::vector<Value>{nameOf(e[0]), str(L"A")};
       }},
      {kUnRegEntityFromGrp,
       [](const E& e) {
         return std::vector<Value>{nameOf(e[1]), str(L"B")};
       }},
      {kUnRegEntityFromGrp,
       [](const E& e) {
         return std::vector<Value>{nameOf(e[0]), str(L"Empty")};
       }},
  };
}

class Sweep {
 public:
  explicit Sweep(zqsim::Module& module) : m_module(module) {}

  // One call on one drawing with one answer of the user: the clean run,
  // then each point failing once, failing with all later ones, and failing
  // with each later point its own failure reached.
  void sweep(const checks::Drawing& drawing, const Call& call, const User& user) {
    const int points = run(drawing, call, user, Faults{});
    m_points += points;
    for (int k = 1; k <= points; ++k) {
      const int reached = run(drawing, call, user, Faults{k, false, 0});
      for (int j = k + 1; j <= reached; ++j) run(drawing, call, user, Faults{k, false, j});
      run(drawing, call, user, Faults{k, true, 0});
    }
  }

  int runs() const { return m_runs; }
  int points() const { return m_points; }
  int breaches() const { return m_breaches; }

 private:
  struct Faults {
    int at = 0;  // 0: none
    bool persistent = false;
    int alsoAt = 0;
    // How many failed, in a run that met `met` points.
    int fired(int met) const {
      if (at == 0) return 0;
      return persistent ? met - at + 1 : alsoAt != 0 ? 2 : 1;
    }
    // The operations of the points that failed.
    std::vector<std::string> failed(const std::vector<std::string>& met) const {
      std::vector<std::string> operations;
      for (int k = 1; at != 0 && k <= static_cast<int>(met.size()); ++k)
        if (k == at || k == alsoAt || (persistent && k > at)) operations.push_back(met[k - 1]);
      return operations;
    }
    // The points failed, each with its operation (of the run's `met`).
    std::string text(const std::vector<std::string>& met) const {
      if (at == 0) return "no fault";
      const auto point = [&](int k) {
        return std::to_string(k) + (k <= static_cast<int>(met.size()) ? " (" + met[k - 1] + ")" : "");
      };
      std::string out = "point " + point(at);
      if (persistent) out += " on";
      if (alsoAt != 0) out += " and " + point(alsoAt);
      return out;
    }
  };

  // Answers the failure points the run met.
  int run(const checks::Drawing& drawing, const Call& call, const User& user, const Faults& faults) {
    ++m_runs;
    zqsim::reset();
    zqsim::setRecording(true);  // the transcript
    std::vector<AcDbObjectId> e;
    for (int i = 0; i < 3; ++i) e.push_back(zqsim::addEntity(L"LINE"));
    drawing.build(e);
    const std::vector<Value> args = call.args(e);
    const std::vector<AcDbObjectId> picks = user.picksAll ? e : std::vector<AcDbObjectId>();
    zqsim::queueUserAnswer(user.status, picks);
    const checks::State before = checks::stateNow(e);
    // The host's selection: the picks that are not erased, an empty set for
    // no pick; none when the user cancels, the host refuses the filter, or
    // the filter keeps none of a pick.
    std::vector<AcDbObjectId> kept;
    for (std::size_t i = 0; i < picks.size(); ++i)
      if (!before.erased[i]) kept.push_back(picks[i]);  // the picks are e[0] to e[2]
    const bool selected =
        user.status == RTNORM && call.filter != Filter::Refused && (picks.empty() || call.filter == Filter::Keeps);
    resbuf* chain = zqsim::buildArgs(args);
    const checks::Handed handed(chain);

    zqsim::watchAllocations(true);
    zqsim::countFailurePoints(faults.at, faults.persistent, faults.alsoAt);
    const zqsim::CallResult result = zqsim::invoke(m_module, call.code, chain);
    const int met = zqsim::failurePointsMet();
    const std::vector<std::string> operations = zqsim::failurePointOperations();
    zqsim::stopFailurePoints();
    zqsim::watchAllocations(false);

    std::vector<std::string> found = zqsim::breaches();
    if (met < std::max(faults.at, faults.alsoAt)) found.push_back("the run did not reach the point it failed");
    const checks::Run run{selected ? &kept : nullptr, faults.fired(met), faults.failed(operations)};
    const std::string wrong = checks::judge(call.code, handed, run, result, before, checks::stateNow(e));
    if (!wrong.empty()) found.push_back(wrong + " (answer " + checks::narrow(zqsim::print(result.value)) + ")");
    for (const std::string& breach : found) {
      if (++m_breaches <= 20)
        std::fprintf(stderr, "%s on %s%s%s, args %s, %s: %s\n", checks::functionName(call.code).c_str(), drawing.what,
                     *user.what ? ", the user " : "", user.what,
                     checks::narrow(zqsim::print(Value::list(args))).c_str(), faults.text(operations).c_str(),
                     breach.c_str());
    }
    return met;
  }

  zqsim::Module& m_module;
  int m_runs = 0;
  int m_points = 0;
  int m_breaches = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<zqsim::Module> module = loadBuiltModule(argc > 1 ? argv[1] : ZQ_MODULE_PATH);
  const char* only = argc > 2 ? argv[2] : nullptr;
  Sweep sweep(*module);
  for (const Call& call : calls()) {
    if (only != nullptr && checks::functionName(call.code) != only) continue;
    for (const checks::Drawing& drawing : checks::drawings()) {
      if (!selects(call.code)) sweep.sweep(drawing, call, kNoPrompt);
      else
        for (const User& user : kUsers) sweep.sweep(drawing, call, user);
    }
  }
  module.reset();
  // Another module's figures are told apart from this tree's.
  const std::string of =
      argc > 1 ? std::string(" of ") + argv[1] + (only != nullptr ? std::string(", ") + only : "") : "";
  std::printf("fault sweep%s: %d runs, %d failure points, %d breaches\n", of.c_str(), sweep.runs(), sweep.points(),
              sweep.breaches());
  return sweep.breaches() == 0 ? 0 : 1;
}
