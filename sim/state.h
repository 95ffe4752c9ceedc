// The simulated host's own state and the helpers its parts share. Nothing
// here is seen by a module: it reaches the host only through host/.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "chain_reading.h"
#include "node_store.h"
#include "sim.h"

class AcApDocument {};

namespace zqsim {

struct Fault {
  int skip = 0;
  int count = 0;
  int status = kOwnStatus;  // what a failing call answers
};

// Failure points counted across operations, as a fault sweep numbers them:
// every faultable call during a LISP call is one. While `counting`, the
// point numbered `failAt` fails (1 is the first), and with `persistent`
// every later one too; `alsoFailAt`, when not 0, fails as well.
struct FailurePoints {
  bool counting = false;
  int met = 0;
  int failAt = 0;
  bool persistent = false;
  int alsoFailAt = 0;
  std::vector<std::string> names;  // the operation of each point met
};

// One node of the argument chain as the host delivered it; a string's
// text is kept in the call's `argumentText`, from `textAt`.
struct NodeSnapshot {
  resbuf* address;
  resbuf* next;
  short type;
  bool isString;
  ads_u_val value;
  std::size_t textAt;
  std::size_t textSize;  // without its terminator
};

// What a call holds of one kind: a handful, kept in a vector, the latest
// last, as they are most often the next to be given back.
template <class Item>
class CallHeld {
 public:
  void insert(Item item) {
    if (!contains(item)) m_items.push_back(item);
  }
  bool erase(Item item) {
    for (std::size_t i = m_items.size(); i-- > 0;)
      if (m_items[i] == item) {
        m_items[i] = m_items.back();
        m_items.pop_back();
        return true;
      }
    return false;
  }
  bool contains(Item item) const {
    for (std::size_t i = m_items.size(); i-- > 0;)
      if (m_items[i] == item) return true;
    return false;
  }
  bool empty() const { return m_items.empty(); }
  std::size_t size() const { return m_items.size(); }
  void clear() { m_items.clear(); }

 private:
  std::vector<Item> m_items;
};

struct SelectionSet {
  std::vector<AcDbObjectId> members;
  std::unordered_set<Adesk::IntDbId> index;
};

// What the LISP call in progress was handed by the host and has not given
// back yet. The strict checks at the call's end read only this, so that
// they cost what the call touched, not what the session holds; clear()
// keeps the room for the next call.
struct CallBook {
  std::size_t nodes = 0;                        // from acutBuildList, not released
  CallHeld<void*> strings;                      // from nameAt, not freed
  CallHeld<AcDbDictionaryIterator*> iterators;  // not deleted
  CallHeld<AcDbImpObject*> unattached;          // new objects, not added nor deleted
  // Objects the call opened, in the order first opened; each keeps its own
  // count of the call's opens less closes.
  std::vector<AcDbImpObject*> opened;
  // Selection sets the call made and has neither handed to LISP nor freed,
  // and those it was handed in its arguments (by the first word of the name).
  CallHeld<Adesk::Int64> setsMade;
  CallHeld<Adesk::Int64> setsReceived;
  // The argument chain as delivered, checked at every host call, and the
  // text of its strings, one after another.
  std::vector<NodeSnapshot> arguments;
  std::vector<ACHAR> argumentText;
  bool argumentsBreached = false;

  void clear() {
    nodes = 0;
    strings.clear();
    iterators.clear();
    unattached.clear();
    opened.clear();
    setsMade.clear();
    setsReceived.clear();
    arguments.clear();
    argumentText.clear();
    argumentsBreached = false;
  }
};

// The host's state, one struct per concern, each reached through its own
// accessor. Each is made on first use and never destroyed: modules still
// loaded at exit call in while statics end.

// Records: host calls, call counts, breaches, faults. Calls, the
// transcript and the selection calls are kept only while `recording`.
struct Records {
  bool recording = false;
  std::vector<HostCall> calls;
  std::unordered_map<std::string_view, int> counts;
  long long operations = 0;  // of every kind
  // Each operation's count, found again by the address of its name: every
  // call site names its operation with a literal, so a name's text is
  // hashed once, not at every call.
  struct CountSlot {
    const char* name = nullptr;
    int* count = nullptr;
  };
  CountSlot countSlots[256];
  std::vector<std::string> breaches;
  std::map<std::string, Fault> faults;
  FailurePoints points;
  int firedStatus = kOwnStatus;  // the status asked of the fault that fired last
};

// The command line.
struct CommandLine {
  std::wstring transcript;
  std::function<void(const std::wstring&)> sink;
};

// A copy of a result chain, the host's, kept until the next: its nodes
// linked in one vector, their strings' text in another.
class KeptChain {
 public:
  void keep(const resbuf* chain);
  const resbuf* head() const { return m_nodes.empty() ? nullptr : m_nodes.data(); }

 private:
  std::vector<resbuf> m_nodes;
  std::vector<ACHAR> m_text;
  std::vector<std::size_t> m_textAt;  // of each string node, in order
};

// The LISP call in progress.
struct LispCall {
  bool inCall = false;
  unsigned long long callSerial = 0;  // numbers the LISP calls
  CallBook call;
  int funCode = -1;
  resbuf* args = nullptr;
  int resultsSet = 0;
  bool resultVoid = false;
  Value result;
  // Whether the caller reads a list result as a chain (invokeReadingChain),
  // and whether the result set last is that chain.
  bool keepsChain = false;
  bool resultIsChain = false;
  KeptChain resultChain;
};

// Memory handed to modules: chain nodes from acutBuildList, the host's own
// chains (arguments), and the strings from nameAt, the only blocks that
// acad_free takes back.
struct HandedMemory {
  NodeStore nodes;
  std::unordered_set<void*> nameStrings;
};

// Selection sets and the scripted user.
struct Selections {
  std::unordered_map<Adesk::Int64, SelectionSet> sets;
  Adesk::Int64 nextSet = 1;
  std::deque<UserAnswer> answers;
  std::function<UserAnswer(const std::wstring&)> prompter;
  std::vector<SSGetCall> ssgets;
  // The last selection made, for mode "P", and the drawing it was made in
  // (by its name tag): one set's worth, however many selections came before.
  std::vector<AcDbObjectId> previous;
  Adesk::Int64 previousDrawing = 0;
};

// The application framework.
struct Framework {
  bool docManagerPresent = true;
  std::vector<AcApDocManagerReactor*> reactors;
  std::vector<std::pair<std::wstring, int>> defined;
  AcApDocument document;
};

// The working drawing, and the live iterators and groups a module made
// that are not (yet) in it.
struct WorkingDrawing {
  AcDbImpDatabase* db = nullptr;
  AcDbDatabase* database = nullptr;
  // Objects made, erased or restored, entities changed, and new drawings.
  unsigned long long entityChanges = 0;
  std::unordered_set<AcDbDictionaryIterator*> iterators;
  std::unordered_set<AcDbImpObject*> unattached;
};

// Paths of the modules the loader brought in, by handle, for the Linux
// stand-in of GetModuleFileNameW; their entry points, which tell where
// their code lies.
struct ModuleLoader {
  std::map<void*, std::string> modulePaths;
  std::vector<void*> moduleEntries;
};

// Each state's pointer is set at the first use, in a call of its own, so
// that every later use is one load and a test: no guard to ask.
template <class State>
inline State* theHostState = nullptr;
template <class State>
__attribute__((noinline)) State& makeHostState() {
  theHostState<State> = new State;
  return *theHostState<State>;
}
template <class State>
State& hostState() {
  return theHostState<State> != nullptr ? *theHostState<State> : makeHostState<State>();
}
inline Records& hostRecords() { return hostState<Records>(); }
inline CommandLine& commandLine() { return hostState<CommandLine>(); }
inline LispCall& lispCall() { return hostState<LispCall>(); }
inline HandedMemory& handedMemory() { return hostState<HandedMemory>(); }
inline Selections& selections() { return hostState<Selections>(); }
inline Framework& appFramework() { return hostState<Framework>(); }
inline ModuleLoader& moduleLoader() { return hostState<ModuleLoader>(); }
// The working drawing is made with its first use: a new drawing.
extern WorkingDrawing* theWorkingDrawing;
WorkingDrawing& makeWorkingDrawing();
inline WorkingDrawing& workingDrawing() {
  return theWorkingDrawing != nullptr ? *theWorkingDrawing : makeWorkingDrawing();
}

// Checks the argument chain against the one delivered, as a host call
// `during` begins or (null) as the call ends. acedSSGet may see the chain
// cut short: a filter run is handed on that way.
void checkArguments(const char* during);
// Whether a string node's text is still the text delivered: the
// terminator too, read within the host's own block, as long.
inline bool sameText(const CallBook& call, const NodeSnapshot& s) {
  return std::memcmp(s.value.rstring, call.argumentText.data() + s.textAt, (s.textSize + 1) * sizeof(ACHAR)) == 0;
}

// Whether the argument chain is still node for node as delivered: what
// every host call asks first, without building any text.
inline bool argumentsIntact(const CallBook& call) {
  for (const NodeSnapshot& s : call.arguments) {
    const resbuf* node = s.address;
    if (node->rbnext != s.next || node->restype != s.type) return false;
    if (!s.isString) {
      if (std::memcmp(&node->resval, &s.value, sizeof s.value) != 0) return false;
      continue;
    }
    if (node->resval.rstring != s.value.rstring) return false;
    if (s.value.rstring != nullptr && !sameText(call, s)) return false;
  }
  return true;
}

using CallText = std::vector<std::wstring>;
int* countOf(const char* name);
// Counts a host call and checks the arguments of the LISP call in progress;
// recording, where asked for, is record's.
inline void countCall(const char* name) {
  Records& records = hostRecords();
  Records::CountSlot& slot = records.countSlots[(reinterpret_cast<std::uintptr_t>(name) >> 3) & 255];
  if (slot.name != name) slot = Records::CountSlot{name, countOf(name)};
  ++*slot.count;
  ++records.operations;
  const LispCall& lisp = lispCall();
  if (lisp.inCall && !lisp.call.argumentsBreached && !argumentsIntact(lisp.call)) checkArguments(name);
}
// Counts a host call and, while the host keeps its records, records it.
// `text` formats its arguments; it is called only when they are kept.
void recordCall(const char* name, CallText args);
inline void record(const char* name) {
  countCall(name);
  if (hostRecords().recording) recordCall(name, {});
}
template <class Text>
void record(const char* name, Text text) {
  countCall(name);
  if (hostRecords().recording) recordCall(name, text());
}
// True when the next call of a faultable operation is to fail; looked for
// only while a fault or a sweep's numbering is set.
bool faultFires(const char* operation);
inline bool faultNow(const char* operation) {
  Records& records = hostRecords();
  records.firedStatus = kOwnStatus;
  return (!records.faults.empty() || records.points.counting) && faultFires(operation);
}
// What a call that faultNow failed answers: the fault's chosen status, or
// the operation's own failure status `own`.
template <class Status>
Status faultStatus(Status own) {
  const int chosen = hostRecords().firedStatus;
  return chosen == kOwnStatus ? own : static_cast<Status>(chosen);
}
// Selection sets that a LISP call makes and frees.
void noteSetMade(const ads_name set);
void noteSetFreed(const ads_name set);
// Records a contract breach, naming the LISP function in progress.
void breach(const std::string& what);
// A module was loaded or unloaded: where module code lies has changed.
void moduleCodeChanged();

// Text helpers.
std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);
std::wstring hexText(unsigned long long value, bool upper = true);
std::wstring idText(AcDbObjectId id);
std::wstring nameText(const Adesk::Int64 name[2]);
std::wstring decimal(long long value);
bool sameTextIgnoringCase(std::wstring_view a, std::wstring_view b);
inline ACHAR foldCase(ACHAR c) { return c >= L'a' && c <= L'z' ? static_cast<ACHAR>(c - L'a' + L'A') : c; }

// Chain nodes (a node's value kind: chain_reading.h).
resbuf* newNode(int type);
void freeNode(resbuf* node);
// acutBuildList's (type, value, ..., 0) form; null on an unknown type.
resbuf* buildFromArgs(int type, va_list* values);
// Frees a chain node by node without any ownership check.
void freeChain(resbuf* chain);

// The drawing, for the other parts of the host.
void newDrawing();
AcDbImpObject* findObject(AcDbObjectId id);
AcDbImpObject* liveEntity(AcDbObjectId id);
void encodeName(AcDbObjectId id, ads_name name);
AcDbObjectId decodeName(const ads_name name);
// Closing an object left open after a breach.
std::wstring describeObject(const AcDbImpObject* object);
std::wstring openStateText(const AcDbImpObject* object);
void forceClose(AcDbImpObject* object);

}  // namespace zqsim
