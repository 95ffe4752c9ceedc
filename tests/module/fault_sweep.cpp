// The full fault sweep, as SQLite's malloc tests run: for each of the nine
// functions, on small drawings that reach the deep paths and with argument
// lists that reach them, one clean run counts the failure points the call
// meets (host operations and the module's allocations alike); then, for
// each point k, one run fails k alone (transient) and one fails k and every
// later point (persistent). Every run is checked beyond the host's own
// strictness: the answer is one the function allows, only its own messages
// are printed, and the drawing changed only as the function may change it.
//
// Ends with "fault sweep: R runs, P failure points, B breaches"; fails when
// B is not 0, after naming the first breaches found.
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

struct Call {
  int code;
  Arguments args;
};

std::vector<Call> calls() {
  typedef std::vector<AcDbObjectId> E;
  return {
      {kPssget, [](const E&) { return std::vector<Value>{}; }},
      {kPssget,
       [](const E&) {
         return std::vector<Value>{str(L"p"), filter(L"LINE")};
       }},
      {kPssget, [](const E&) { return std::vector<Value>{Value::of(12)}; }},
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
       }},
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

  // One call on one drawing: the clean run, then each point failing once
  // and each failing with all later ones.
  void sweep(const checks::Drawing& drawing, const Call& call) {
    const int points = run(drawing, call, 0, false);
    m_points += points;
    for (int k = 1; k <= points; ++k) {
      run(drawing, call, k, false);
      run(drawing, call, k, true);
    }
  }

  int runs() const { return m_runs; }
  int points() const { return m_points; }
  int breaches() const { return m_breaches; }

 private:
  // Answers the failure points the run met.
  int run(const checks::Drawing& drawing, const Call& call, int failAt, bool persistent) {
    ++m_runs;
    zqsim::reset();
    zqsim::setRecording(true);  // the transcript
    std::vector<AcDbObjectId> e;
    for (int i = 0; i < 3; ++i) e.push_back(zqsim::addEntity(L"LINE"));
    drawing.build(e);
    const std::vector<Value> args = call.args(e);
    zqsim::queueUserAnswer(RTNORM, e);
    resbuf* chain = zqsim::buildArgs(args);
    const checks::Handed handed(chain);
    const checks::State before = checks::stateNow(e);

    zqsim::watchAllocations(true);
    zqsim::countFailurePoints(failAt, persistent);
    const zqsim::CallResult result = zqsim::invoke(m_module, call.code, chain);
    const int met = zqsim::failurePointsMet();
    zqsim::stopFailurePoints();
    zqsim::watchAllocations(false);

    std::vector<std::string> found = zqsim::breaches();
    const std::string wrong = checks::judge(call.code, handed, result, before, checks::stateNow(e));
    if (!wrong.empty()) found.push_back(wrong + " (answer " + checks::narrow(zqsim::print(result.value)) + ")");
    for (const std::string& breach : found) {
      if (++m_breaches <= 20)
        std::fprintf(stderr, "%s on %s, args %s, point %d%s: %s\n", checks::functionName(call.code).c_str(),
                     drawing.what, checks::narrow(zqsim::print(Value::list(args))).c_str(), failAt,
                     persistent ? " on" : "", breach.c_str());
    }
    return met;
  }

  zqsim::Module& m_module;
  int m_runs = 0;
  int m_points = 0;
  int m_breaches = 0;
};

}  // namespace

int main() {
  std::unique_ptr<zqsim::Module> module = loadBuiltModule();
  Sweep sweep(*module);
  for (const Call& call : calls())
    for (const checks::Drawing& drawing : checks::drawings()) sweep.sweep(drawing, call);
  module.reset();
  std::printf("fault sweep: %d runs, %d failure points, %d breaches\n", sweep.runs(), sweep.points(), sweep.breaches());
  return sweep.breaches() == 0 ? 0 : 1;
}
