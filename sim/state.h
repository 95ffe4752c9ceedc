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
// every later one too.
struct FailurePoints {
  bool counting = false;
  int met = 0;
  int failAt = 0;
  bool persistent = false;
};

// One node of the argument chain as the host delivered it.
struct NodeSnapshot {
  resbuf* address;
  resbuf* next;
  short type;
  bool isString;
  ads_u_val value;
  std::wstring text;
};

struct SelectionSet {
  std::vector<AcDbObjectId> members;
  std::unordered_set<Adesk::IntDbId> index;
};

// What the LISP call in progress was handed by the host and has not given
// back yet. The strict checks at the call's end read only this, so that
// they cost what the call touched, not what the session holds.
struct CallBook {
  std::size_t nodes = 0;                                  // from acutBuildList, not released
  std::unordered_set<void*> strings;                      // from nameAt, not freed
  std::unordered_set<AcDbDictionaryIterator*> iterators;  // not deleted
  std::unordered_set<AcDbImpObject*> unattached;          // new objects, not added nor deleted
  // Objects the call opened, in the order first opened; each keeps its own
  // count of the call's opens less closes.
  std::vector<AcDbImpObject*> opened;
  // Selection sets the call made and has neither handed to LISP nor freed,
  // and those it was handed in its arguments (by the first word of the name).
  std::unordered_set<Adesk::Int64> setsMade;
  std::unordered_set<Adesk::Int64> setsReceived;
  // The argument chain as delivered, checked at every host call.
  std::vector<NodeSnapshot> arguments;
  bool argumentsBreached = false;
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

template <class State>
State& hostState() {
  static State* const state = new State;
  return *state;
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
// Whether the argument chain is still node for node as delivered: what
// every host call asks first, without building any text.
inline bool argumentsIntact(const std::vector<NodeSnapshot>& delivered) {
  for (const NodeSnapshot& s : delivered) {
    const resbuf* node = s.address;
    if (node->rbnext != s.next || node->restype != s.type) return false;
    if (!s.isString) {
      if (std::memcmp(&node->resval, &s.value, sizeof s.value) != 0) return false;
    } else if (node->resval.rstring != s.value.rstring || (s.value.rstring != nullptr && s.text != s.value.rstring)) {
      return false;
    }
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
  if (lisp.inCall && !lisp.call.argumentsBreached && !argumentsIntact(lisp.call.arguments)) checkArguments(name);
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
bool sameTextIgnoringCase(const std::wstring& a, const std::wstring& b);
inline ACHAR foldCase(ACHAR c) { return c >= L'a' && c <= L'z' ? static_cast<ACHAR>(c - L'a' + L'A') : c; }

// Chain nodes. A node's value kind follows its type code.
enum class ValueKind { None, String, Name, Short, Long, Real, Point, Unknown };
ValueKind valueKindOf(int type);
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
