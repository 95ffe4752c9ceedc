// The module's nine functions called with argument chains of any shape.
// The bytes choose one of the fault sweep's small drawings, then up to three
// calls on it, each with its function, its argument chain node by node
// (strings with '%', beyond ASCII or empty; lists nested, unbalanced and
// dotted; names of live, erased and made-up entities and of objects that
// are no entities; sets live, freed and made-up; nil, T, numbers, points,
// filter pairs), the user's answer to a selection, and a fault of the host
// or of an allocation. Every call is judged as the sweep judges it; a
// breach or a wrong outcome stops the fuzzer on the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sim/sim.h"
#include "tests/common/built_module.h"
#include "tests/common/call_checks.h"

namespace {

zqsim::Module& module() {
  static zqsim::Module* const loaded = loadBuiltModule().release();  // held for the whole run
  return *loaded;
}

template <class T, std::size_t N>
const T& pick(FuzzedDataProvider& bytes, const T (&choices)[N]) {
  return choices[bytes.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}
template <class T>
const T& pick(FuzzedDataProvider& bytes, const std::vector<T>& choices) {
  return choices[bytes.ConsumeIntegralInRange<std::size_t>(0, choices.size() - 1)];
}

const wchar_t* const kTexts[] = {L"G", L"A",        L"B",        L"Empty", L"Foreign", L"g",    L"empty", L"Nope",
                                 L"",  L"%s%d%n%%", L"グループ", L"*A1",   L"p",       L"LINE", L"<OR",   L"*"};
const wchar_t kBeyondAscii[] = {0xE9, 0x65E5, 0x1F600, 0xFFFF, 0xD800, 0x10FFFF, 0x7F, 0x110000};

std::wstring text(FuzzedDataProvider& bytes) {
  if (bytes.ConsumeBool()) return pick(bytes, kTexts);
  std::wstring made;
  for (unsigned char c : bytes.ConsumeRandomLengthString(24))
    made += c < 0x80 ? static_cast<wchar_t>(c) : kBeyondAscii[c % (sizeof kBeyondAscii / sizeof *kBeyondAscii)];
  return made;
}

// The drawing of one input: the sweep's three lines e[0..2] and an erased
// circle e[3]; and the sets its calls answered.
struct World {
  std::vector<AcDbObjectId> e;
  std::vector<zqsim::Value> answeredSets;
};

void nameOf(AcDbObjectId id, ads_name name) { zqsim::entityName(id, name); }

void entityName(FuzzedDataProvider& bytes, const World& world, ads_name name) {
  switch (bytes.ConsumeIntegralInRange(0, 4)) {
    case 0: return nameOf(world.e[bytes.ConsumeIntegralInRange<std::size_t>(0, 2)], name);
    case 1: return nameOf(world.e[3], name);
    case 2: return nameOf(zqsim::groupDictionaryId(), name);
    case 3: {
      const std::vector<zqsim::GroupInfo> groups = zqsim::groups();
      return nameOf(groups.empty() ? AcDbObjectId() : groups.front().id, name);
    }
    default: name[0] = bytes.ConsumeIntegral<Adesk::Int64>(); name[1] = bytes.ConsumeIntegral<Adesk::Int64>();
  }
}

std::vector<AcDbObjectId> someEntities(FuzzedDataProvider& bytes, const World& world) {
  std::vector<AcDbObjectId> members;
  const unsigned which = bytes.ConsumeIntegral<std::uint8_t>();
  for (std::size_t i = 0; i < world.e.size(); ++i)
    if (which & (1u << i)) members.push_back(world.e[i]);
  return members;
}

void selectionSet(FuzzedDataProvider& bytes, const World& world, ads_name set) {
  switch (bytes.ConsumeIntegralInRange(0, 3)) {
    case 0: return zqsim::newSelectionSet(someEntities(bytes, world), set);
    case 1:
      zqsim::newSelectionSet(someEntities(bytes, world), set);
      zqsim::releaseSelectionSet(set);
      return;
    case 2:
      if (!world.answeredSets.empty()) {
        const zqsim::Value& answered = pick(bytes, world.answeredSets);
        set[0] = answered.name[0];
        set[1] = answered.name[1];
        return;
      }
      [[fallthrough]];
    default: set[0] = bytes.ConsumeIntegral<Adesk::Int64>(); set[1] = bytes.ConsumeIntegral<Adesk::Int64>();
  }
}

// Appends host-owned nodes to the chain.
class ChainBuilder {
 public:
  void add(resbuf* nodes) {
    if (nodes == nullptr) return;
    (m_head == nullptr ? m_head : m_tail->rbnext) = nodes;
    for (m_tail = nodes; m_tail->rbnext != nullptr;) m_tail = m_tail->rbnext;
  }
  resbuf* chain() const { return m_head; }

 private:
  resbuf* m_head = nullptr;
  resbuf* m_tail = nullptr;
};

void addNode(FuzzedDataProvider& bytes, const World& world, ChainBuilder& chain) {
  const int kGroupCodes[] = {0, 8, 2, -4, 62, 10, 40, 90};
  ads_name name;
  double point[3];
  switch (bytes.ConsumeIntegralInRange(0, 15)) {
    case 0: return chain.add(zqsim::hostChain(RTSTR, text(bytes).c_str(), 0));
    case 1: return entityName(bytes, world, name), chain.add(zqsim::hostChain(RTENAME, name, 0));
    case 2: return selectionSet(bytes, world, name), chain.add(zqsim::hostChain(RTPICKS, name, 0));
    case 3: return chain.add(zqsim::hostChain(RTSHORT, int(bytes.ConsumeIntegral<short>()), 0));
    case 4: return chain.add(zqsim::hostChain(RTLONG, int(bytes.ConsumeIntegral<Adesk::Int32>()), 0));
    case 5: return chain.add(zqsim::hostChain(RTREAL, bytes.ConsumeFloatingPoint<double>(), 0));
    case 6:
      for (double& coordinate : point) coordinate = bytes.ConsumeFloatingPoint<double>();
      return chain.add(zqsim::hostChain(bytes.ConsumeBool() ? RTPOINT : RT3DPOINT, point, 0));
    case 7:
    case 8: return chain.add(zqsim::hostChain(RTLB, 0));
    case 9: return chain.add(zqsim::hostChain(RTLE, 0));
    case 10: return chain.add(zqsim::hostChain(RTDOTE, 0));
    case 11: return chain.add(zqsim::hostChain(RTNIL, 0));
    case 12: return chain.add(zqsim::hostChain(RTT, 0));
    case 13:  // a filter pair, as LISP hands ((0 . "LINE")) on
      return chain.add(
          zqsim::hostChain(RTLB, RTSHORT, pick(bytes, kGroupCodes), RTDOTE, RTSTR, text(bytes).c_str(), RTLE, 0));
    default: {  // a node typed by its group code, as a filter chain holds them
      const int code = pick(bytes, kGroupCodes);
      for (double& coordinate : point) coordinate = bytes.ConsumeFloatingPoint<double>();
      if (code == 10) return chain.add(zqsim::hostChain(code, point, 0));
      if (code == 40) return chain.add(zqsim::hostChain(code, point[0], 0));
      if (code == 62 || code == 90) return chain.add(zqsim::hostChain(code, int(bytes.ConsumeIntegral<short>()), 0));
      return chain.add(zqsim::hostChain(code == 0 ? RTDXF0 : code, text(bytes).c_str(), 0));
    }
  }
}

// A fault for the call, told in words for a failure's message.
std::string arrangeFault(FuzzedDataProvider& bytes) {
  const int kStatuses[] = {zqsim::kOwnStatus,
                           RTERROR,
                           RTCAN,
                           RTREJ,
                           RTFAIL,
                           RTNONE,
                           Acad::eInvalidInput,
                           Acad::eOutOfMemory,
                           Acad::eKeyNotFound,
                           Acad::eWasErased,
                           Acad::eWasOpenForWrite};
  zqsim::watchAllocations(true);
  switch (bytes.ConsumeIntegralInRange(0, 3)) {
    case 0: return "no fault";
    case 1: {
      const int point = bytes.ConsumeIntegralInRange(1, 64);
      const bool persistent = bytes.ConsumeBool();
      zqsim::countFailurePoints(point, persistent);
      return "failure point " + std::to_string(point) + (persistent ? " and every later one" : "");
    }
    default: {
      const std::vector<std::string> operations = zqsim::faultableOperations();
      const std::string& operation = operations[bytes.ConsumeIntegralInRange<std::size_t>(0, operations.size() - 1)];
      const int count = bytes.ConsumeIntegralInRange(1, 3), skip = bytes.ConsumeIntegralInRange(0, 4);
      const int status = pick(bytes, kStatuses);
      zqsim::failNext(operation, count, skip, status);
      return operation + " failing " + std::to_string(count) + " after " + std::to_string(skip) + " with status " +
             (status == zqsim::kOwnStatus ? "its own" : std::to_string(status));
    }
  }
}

[[noreturn]] void stop(const char* drawing, int code, const std::string& chain, const std::string& fault,
                       const std::vector<std::string>& found) {
  std::fprintf(stderr, "%s on %s, arguments %s, %s:\n", checks::functionName(code).c_str(), drawing, chain.c_str(),
               fault.c_str());
  for (const std::string& what : found) std::fprintf(stderr, "  %s\n", what.c_str());
  std::abort();
}

void callOnce(FuzzedDataProvider& bytes, const char* drawing, World& world) {
  const int code = bytes.ConsumeIntegralInRange(0, kFunctionCount - 1);
  ChainBuilder chain;
  for (int nodes = bytes.ConsumeIntegralInRange(0, 12); nodes > 0; --nodes) addNode(bytes, world, chain);
  const int kAnswers[] = {RTNORM, RTNORM, RTCAN, RTERROR, RTNONE};
  zqsim::queueUserAnswer(pick(bytes, kAnswers), someEntities(bytes, world));
  const std::string described = zqsim::describeChain(chain.chain());
  const std::string fault = arrangeFault(bytes);

  zqsim::clearTranscript();
  const checks::Handed handed(chain.chain());
  const checks::State before = checks::stateNow(world.e);
  const zqsim::CallResult result = zqsim::invoke(module(), code, chain.chain());
  zqsim::stopFailurePoints();
  zqsim::clearFaults();
  zqsim::watchAllocations(false);

  std::vector<std::string> found = zqsim::breaches();
  // Neither the selection a fuzzed filter keeps nor whether the fault fired
  // is known here: the judge asks what holds under any fault.
  const checks::Run run{nullptr, checks::kAnyFaults, {}};
  const std::string wrong = checks::judge(code, handed, run, result, before, checks::stateNow(world.e));
  if (!wrong.empty()) found.push_back(wrong + " (answer " + checks::narrow(zqsim::print(result.value)) + ")");
  if (!found.empty()) stop(drawing, code, described, fault, found);
  if (result.value.kind == zqsim::Value::Pickset) world.answeredSets.push_back(result.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider bytes(data, size);
  module();  // loaded once, before the first drawing
  zqsim::reset();
  zqsim::setRecording(true);  // the transcript, for the messages' check
  World world;
  for (int i = 0; i < 3; ++i) world.e.push_back(zqsim::addEntity(L"LINE"));
  const checks::Drawing& drawing = pick(bytes, checks::drawings());
  drawing.build(world.e);
  world.e.push_back(zqsim::addEntity(L"CIRCLE"));
  zqsim::eraseEntity(world.e[3]);
  for (int calls = bytes.ConsumeIntegralInRange(1, 3); calls > 0 && bytes.remaining_bytes() > 0; --calls)
    callOnce(bytes, drawing.what, world);
  return 0;
}
