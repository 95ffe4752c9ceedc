// The soak: 100,000 calls of the nine functions on a drawing of 100,000
// lines, under the strict host, with a fault injected now and then. Groups
// are made, filled, emptied, released and reported; selections are made
// and freed. Every call must leave no breach, and the process's resident
// memory in the last tenth of the run must stay within kMemoryNoise of the
// first tenth's.
//
// The drawing holds 100 named groups of 10 lines; at most 20 anonymous
// groups of the run's own live at once, and groups are kept between 5 and
// 20 members (the run's own from empty up), so that each of the walks that
// visit every group (the membership report and the release, 15 in 100
// calls) costs at most a few thousand host calls.
//
// The database keeps each group the release's purge erases, as a drawing
// keeps its erased objects until it is saved: some 700 bytes each. So the
// run makes a group in 1 call of 200 only, about 500 over the run, a few
// hundred kilobytes, well inside kMemoryNoise; a leak of a dozen bytes a
// call would not be.
//
// Prints "soak: C calls on E entities, G groups made, F faults, B breaches;
// resident memory X MB in the first tenth of the run, Y MB in the last",
// and fails when B is not 0, after naming the first breaches.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/resident.h"
#include "frame/function_codes.h"
#include "sim/sim.h"
#include "tests/common/built_module.h"

using zqsim::Value;

namespace {

const int kCalls = 100000;
const int kEntities = 100000;
const int kNamedGroups = 100;
const int kNamedGroupSize = 10;
const std::size_t kMostAnonymousGroups = 20;
const std::size_t kFewestMembers = 5;
const std::size_t kMostMembers = 20;
const std::size_t kMostSets = 10;
const int kFaultEvery = 50;  // calls, on average
const long kMemoryNoise = 1 << 20;
const int kSamplesPerTenth = 20;

// The host's failure points, less those of the module's loading, which no
// LISP call reaches: a fault drawn for one of them would never fire.
std::vector<std::string> soakedOperations() {
  const std::vector<std::string> loading = {"acedDefun", "acedUndef", "acedRegFunc", "odrxAlloc",
                                            "AfxInitExtensionModule"};
  std::vector<std::string> operations = zqsim::faultableOperations();
  operations.erase(std::remove_if(operations.begin(), operations.end(),
                                  [&](const std::string& operation) {
                                    return std::find(loading.begin(), loading.end(), operation) != loading.end();
                                  }),
                   operations.end());
  return operations;
}

class Soak {
 public:
  explicit Soak(zqsim::Module& module) : m_module(module), m_random(20261218) {}

  void buildDrawing() {
    zqsim::reset();
    for (int i = 0; i < kEntities; ++i) m_entities.push_back(zqsim::addEntity(L"LINE"));
    for (int g = 0; g < kNamedGroups; ++g) {
      const auto first = m_entities.begin() + g * kNamedGroupSize;
      m_groups.push_back(L"G" + std::to_wstring(g));
      zqsim::addGroup(m_groups.back(), std::vector<AcDbObjectId>(first, first + kNamedGroupSize));
    }
    zqsim::setUserPrompter([this](const std::wstring&) { return zqsim::UserAnswer{RTNORM, m_picks}; });
  }

  // One call, chosen by weight; its breaches are counted.
  void step() {
    if (below(kFaultEvery) == 0) injectFault();
    const int roll = below(1000);
    if (roll < 125) getGroupEnts();
    else if (roll < 305) addToGroup();
    else if (roll < 485) removeFromGroup();
    else if (roll < 490) makeGroup();
    else if (roll < 540) release();
    else if (roll < 650) reportMemberships();
    else if (roll < 800) select(kPssget);
    else if (roll < 900) select(kPssgetf);
    else freeSet();
    zqsim::clearFaults();
    zqsim::watchAllocations(false);
    ++m_calls;
    countBreaches();
  }

  int faults() const { return m_faults; }
  int breaches() const { return m_breaches; }
  int groupsMade() const { return m_groupsMade; }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
  template <class T>
  const T& any(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
  }
  AcDbObjectId anyEntity() { return any(m_entities); }

  zqsim::CallResult call(int code, const std::vector<Value>& args) { return zqsim::invoke(m_module, code, args); }

  static Value nameOf(AcDbObjectId id) {
    ads_name name;
    zqsim::entityName(id, name);
    return Value::ename(name);
  }

  // A set the driver makes for one call and frees after it.
  static Value newSet(const std::vector<AcDbObjectId>& members) {
    ads_name set;
    zqsim::newSelectionSet(members, set);
    return Value::pickset(set);
  }
  static void dropSet(const Value& set) { zqsim::releaseSelectionSet(set.name); }

  std::vector<AcDbObjectId> membersOf(const std::wstring& group) {
    zqsim::GroupInfo info;
    return zqsim::groupInfo(group, info) ? info.members : std::vector<AcDbObjectId>();
  }

  void injectFault() {
    ++m_faults;
    const std::string& operation = any(m_operations);  // drawn before the skip
    zqsim::failNext(operation, 1, below(4));
  }

  void getGroupEnts() {
    const bool missing = below(10) == 0;
    call(kGetGroupEnts, {Value::of(missing ? std::wstring(L"NoSuchGroup") : any(m_groups))});
  }

  void addToGroup() {
    const std::wstring& group = any(m_groups);
    const std::vector<AcDbObjectId> members = membersOf(group);
    if (members.size() >= kMostMembers) {
      call(kUnRegEntityFromGrp, {nameOf(any(members)), Value::of(group)});
      return;
    }
    call(kRegentitytogrp, {nameOf(anyEntity()), Value::of(group)});
  }

  void removeFromGroup() {
    const std::wstring& group = any(m_groups);
    const std::vector<AcDbObjectId> members = membersOf(group);
    if (members.size() <= kFewestMembers) {
      call(kRegentitytogrp, {nameOf(anyEntity()), Value::of(group)});
      return;
    }
    call(kUnRegEntityFromGrp, {nameOf(any(members)), Value::of(group)});
  }

  void makeGroup() {
    if (m_madeGroups.size() >= kMostAnonymousGroups) return release();
    ++m_groupsMade;
    const zqsim::CallResult made = call(kMakeunnamedgrp, {});
    if (made.value.kind != Value::Str) return;
    m_madeGroups.push_back(made.value.text);
    m_groups.push_back(made.value.text);
  }

  // Releases the members of one of the run's own groups, which the
  // release's purge then erases once empty, or else a member of a named
  // group that can spare one; and a line or two besides.
  void release() {
    std::vector<AcDbObjectId> members;
    if (!m_madeGroups.empty()) {
      members = membersOf(any(m_madeGroups));
    } else {
      const std::vector<AcDbObjectId> named = membersOf(any(m_groups));
      if (named.size() > kFewestMembers) members.push_back(any(named));
    }
    members.push_back(anyEntity());
    const Value set = newSet(members);
    call(kExplodegroupall, {set});
    dropSet(set);
    forgetErasedGroups();
  }

  void forgetErasedGroups() {
    auto erased = [](const std::wstring& name) {
      zqsim::GroupInfo info;
      return !zqsim::groupInfo(name, info);
    };
    for (std::vector<std::wstring>* names : {&m_madeGroups, &m_groups})
      for (std::size_t i = names->size(); i-- > 0;)
        if (erased((*names)[i])) names->erase(names->begin() + static_cast<std::ptrdiff_t>(i));
  }

  void reportMemberships() {
    std::vector<AcDbObjectId> members = membersOf(any(m_groups));
    members.push_back(anyEntity());
    const Value set = newSet(members);
    call(kGrpenamlistfrom, {set});
    dropSet(set);
  }

  // A selection the user answers with a few lines; the set is kept for a
  // later zq_ssfree.
  void select(int code) {
    if (m_sets.size() >= kMostSets) return freeSet();
    m_picks.clear();
    for (int n = 1 + below(5); n > 0; --n) m_picks.push_back(anyEntity());
    std::vector<Value> args = {Value::of(std::wstring(L"\nSelect: "))};
    if (code == kPssgetf || below(2) == 0)
      args.push_back(Value::list({Value::dotted(Value::of(0), Value::of(std::wstring(L"LINE")))}));
    const zqsim::CallResult chosen = call(code, args);
    if (chosen.value.kind == Value::Pickset) m_sets.push_back(chosen.value);
  }

  void freeSet() {
    if (m_sets.empty()) return select(kPssget);
    const Value set = m_sets.front();
    m_sets.erase(m_sets.begin());
    call(kSsfree, {set});
    zqsim::releaseSelectionSet(set.name);  // gone already unless a fault kept it
  }

  // The first few are named.
  void countBreaches() {
    const std::vector<std::string> found = zqsim::breaches();
    for (const std::string& breach : found)
      if (++m_breaches <= 20) std::fprintf(stderr, "call %d: %s\n", m_calls, breach.c_str());
    zqsim::clearBreaches();
  }

  zqsim::Module& m_module;
  std::mt19937 m_random;
  const std::vector<std::string> m_operations = soakedOperations();
  std::vector<AcDbObjectId> m_entities;
  std::vector<std::wstring> m_groups;      // every live group: named, and the run's own
  std::vector<std::wstring> m_madeGroups;  // the run's own
  std::vector<Value> m_sets;               // sets the selections answered
  std::vector<AcDbObjectId> m_picks;       // what the user picks at the next prompt
  int m_faults = 0;
  int m_groupsMade = 0;
  int m_calls = 0;
  int m_breaches = 0;
};

double megabytes(long bytes) { return static_cast<double>(bytes) / (1 << 20); }

}  // namespace

int main() {
  std::unique_ptr<zqsim::Module> module = loadBuiltModule();
  Soak soak(*module);
  soak.buildDrawing();

  // The resident memory, sampled through the first and the last tenth.
  const int tenth = kCalls / 10, every = tenth / kSamplesPerTenth;
  long first = 0, last = 0;
  for (int i = 0; i < kCalls; ++i) {
    soak.step();
    if (i % every != every - 1) continue;
    if (i < tenth) first = std::max(first, residentBytes());
    if (i >= kCalls - tenth) last = std::max(last, residentBytes());
  }
  module.reset();
  std::printf("soak: %d calls on %d entities, %d groups made, %d faults, %d breaches; resident memory %.2f MB in the "
              "first tenth of the run, %.2f MB in the last\n",
              kCalls, kEntities, soak.groupsMade(), soak.faults(), soak.breaches(), megabytes(first), megabytes(last));
  if (soak.breaches() != 0) return 1;
  if (last - first > kMemoryNoise) {
    std::fprintf(stderr, "the resident memory grew by %.2f MB, more than %.2f MB\n", megabytes(last - first),
                 megabytes(kMemoryNoise));
    return 1;
  }
  return 0;
}
