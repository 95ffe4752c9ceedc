// The simulated host, as its programs see it: the drawing, the scripted user,
// the command line, fault injection, the record of host calls, the strict
// checks around each LISP call, and the loader that brings a module in.
//
// There is one host per process, as there is one CAD application. reset()
// gives a fresh one (new drawing, no definitions, no sets, no faults, no user
// answers or prompter, empty records); the command-line sink and the
// document reactors of modules still loaded stay.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../host/acdb.h"
#include "../host/acrx.h"
#include "host_side.h"

namespace zqsim {

// ---- LISP values, as they pass between a script and the host ----

struct ZQ_HOST_API Value {
  enum Kind { Nil, T, Int, Real, Str, Ename, Pickset, List, Dotted };
  Kind kind = Nil;
  long long integer = 0;
  double real = 0;
  std::wstring text;
  Adesk::Int64 name[2] = {0, 0};  // Ename and Pickset
  std::vector<Value> items;       // List; Dotted: items[0] . items[1]

  static Value nil() { return Value(); }
  static Value t();
  static Value of(long long integer);
  static Value ofReal(double real);
  static Value of(std::wstring text);
  static Value ename(const ads_name name);
  static Value pickset(const ads_name name);
  static Value list(std::vector<Value> items);
  static Value dotted(Value car, Value cdr);
  bool operator==(const Value& other) const;
};

// AutoLISP's printed form (prin1): strings quoted, names as <Entity name: h>.
ZQ_HOST_API std::wstring print(const Value& value);

// The argument chain the host builds for a call: a list becomes RTLB ... RTLE,
// a dotted pair RTLB a RTDOTE b RTLE, nil RTNIL, T RTT, integers RTSHORT when
// they fit and RTLONG otherwise. The chain is the host's: free it with
// releaseHostChain.
ZQ_HOST_API resbuf* buildArgs(const std::vector<Value>& args);
// A host-owned chain from acutBuildList's (type, value, ..., 0) form, for
// tests that need chain shapes no LISP value makes (an unclosed list, say).
ZQ_HOST_API resbuf* hostChain(int type, ...);
ZQ_HOST_API void releaseHostChain(resbuf* chain);
// A chain as a LISP value by the host's two rules: one whole list becomes
// that list; several values become the list of them.
ZQ_HOST_API Value chainToValue(const resbuf* chain);
// A readable line for a chain, one node after another, e.g.
// (RTLB)(RTSHORT 0)(RTDOTE)(RTSTR "LINE")(RTLE); "none" for a null chain.
ZQ_HOST_API std::string describeChain(const resbuf* chain);

// ---- The drawing ----

struct EntityInfo {
  AcDbObjectId id;
  std::wstring handle;  // upper-case hexadecimal
  std::wstring type;    // "LINE", "CIRCLE", ...
  std::wstring layer;
  bool erased = false;
};

// One DXF group of an entity's data, as entget shows it: the group code and
// a string, an integer, a real, or a point (a List of three Reals).
struct DataGroup {
  int code = 0;
  Value value;
};

struct GroupInfo {
  AcDbObjectId id;
  std::wstring name;  // its key in the group dictionary
  bool anonymous = false;
  bool selectable = true;
  std::wstring description;
  std::vector<AcDbObjectId> members;  // in the group's order
};

// Entities, in the order they were made. The data names the type under
// code 0; an entity without a layer (8) is on "0". Null without a type.
ZQ_HOST_API AcDbObjectId addEntity(const std::vector<DataGroup>& data);
ZQ_HOST_API AcDbObjectId addEntity(const std::wstring& type, const std::wstring& layer = L"0");
// entmake: the data checked and completed as the CAD host checks and
// completes it, then added as above (a layer the drawing lacks is added
// too); null, with nothing changed, when the host refuses the data.
// A block definition is made as entmake makes one: a BLOCK begins it, the
// entities made next are its own, and an ENDBLK ends it (`endedBlock`
// names the block); only then does any of it enter the drawing. An
// INSERT with 66 1 is made the same way: its ATTRIBs follow, and its
// SEQEND puts it, them and the SEQEND into the drawing together. Refused
// data, a second BLOCK, or what does not belong to the insert under way
// gives up what is under way, as does cancelBlock (false when there was
// none).
ZQ_HOST_API AcDbObjectId makeEntity(const std::vector<DataGroup>& data, std::wstring* endedBlock = nullptr);
ZQ_HOST_API bool cancelBlock();
// BLOCK's redefinition of a block made in this session: its base point
// and entities (their data as entmake takes it) in place of its own, so
// that every reference to it shows the new definition. False, with
// nothing changed, for a block read from the file, none of that name, or
// data entmake refuses.
ZQ_HOST_API bool redefineBlock(const std::wstring& name, const Value& base,
                               const std::vector<std::vector<DataGroup>>& entities);
// entmod: the entity that the -1 group names takes the data's groups,
// under the rules of entmake, keeping what the data leaves out; its type
// and handle cannot change. A LAYER, STYLE or APPID record changes as an
// entity does, but keeps its name. False, with nothing changed, when
// refused.
ZQ_HOST_API bool modifyEntity(const std::vector<DataGroup>& data);
// The entity's data in its own order, with its handle (5) after its type;
// empty when the id names no entity.
ZQ_HOST_API std::vector<DataGroup> entityData(AcDbObjectId id);
// The entity whose sequence a SEQEND ends (an insert with attributes, a
// polyline); null for an id that names no SEQEND or one without it.
ZQ_HOST_API AcDbObjectId sequenceStart(AcDbObjectId seqend);
// COPY's way with what entmake does not make (a type the host does not
// model, read from a file): a new entity of the source's data, its
// subentities (a polyline's vertices and SEQEND) after it, in the space;
// null when the id names no live entity that is not a subentity, or one of
// a type entmake makes.
ZQ_HOST_API AcDbObjectId cloneEntity(AcDbObjectId id);
// entdel's two ways; a polyline's vertices or an insert's attributes, with
// their SEQEND, go and come back with it.
ZQ_HOST_API bool eraseEntity(AcDbObjectId id);
ZQ_HOST_API bool restoreEntity(AcDbObjectId id);    // an erased entity back; false if none
ZQ_HOST_API std::vector<EntityInfo> entities();     // not erased, in drawing order
ZQ_HOST_API std::vector<AcDbObjectId> entityIds();  // the same, ids only
// The drawing order without erased entities, as entnext and entlast walk
// it: the entity after `after` (the first for a null id), null past the end.
ZQ_HOST_API AcDbObjectId nextEntity(AcDbObjectId after = AcDbObjectId());
ZQ_HOST_API AcDbObjectId lastEntity();
ZQ_HOST_API bool entityInfo(AcDbObjectId id, EntityInfo& info);
// Grows with every change of the drawing's objects (one made, erased or
// restored, an entity's data changed) and with every new drawing: what a
// program keeps of the drawing holds while this stays the same.
ZQ_HOST_API unsigned long long entityChanges();
ZQ_HOST_API AcDbObjectId entityByHandle(const std::wstring& handle);  // null if none
ZQ_HOST_API AcDbObjectId objectByHandle(const std::wstring& handle);  // any object; null if none
ZQ_HOST_API AcDbObjectId entityByName(const ads_name name);           // null if none
ZQ_HOST_API AcDbObjectId objectByName(const ads_name name);           // any object; null if none
ZQ_HOST_API void entityName(AcDbObjectId id, ads_name name);          // what acdbGetAdsName gives

// Groups, straight into the group dictionary (the module is not involved).
ZQ_HOST_API AcDbObjectId addGroup(const std::wstring& name, const std::vector<AcDbObjectId>& members,
                                  bool anonymous = false);
// Group edits as the host's GROUP command makes them, on a live group of
// the dictionary; false, with nothing changed, when the edit does not
// apply (an entity already in the group or not in it, a name taken, an
// entity not live). An erased group leaves the dictionary; its entities stay.
ZQ_HOST_API bool addToGroup(AcDbObjectId group, AcDbObjectId entity);
ZQ_HOST_API bool removeFromGroup(AcDbObjectId group, AcDbObjectId entity);
ZQ_HOST_API bool renameGroup(AcDbObjectId group, const std::wstring& name);
ZQ_HOST_API bool setGroupSelectable(AcDbObjectId group, bool selectable);
ZQ_HOST_API bool setGroupDescription(AcDbObjectId group, const std::wstring& description);
ZQ_HOST_API bool eraseGroup(AcDbObjectId group);
// An entry of a class other than AcDbGroup, as drawings sometimes hold.
ZQ_HOST_API AcDbObjectId addForeignEntry(const std::wstring& name);
// The group dictionary as it stands: live groups in key order.
ZQ_HOST_API std::vector<GroupInfo> groups();
ZQ_HOST_API bool groupInfo(const std::wstring& name, GroupInfo& info);
ZQ_HOST_API bool groupInfo(AcDbObjectId id, GroupInfo& info);  // a live group of the dictionary
// The first key of the group dictionary after `after` (the first of all for
// an empty one) whose entry is a group; false past the last.
ZQ_HOST_API bool nextGroupKey(const std::wstring& after, std::wstring& key);
// Keys of every live entry (groups and others), in iteration order.
ZQ_HOST_API std::vector<std::wstring> dictionaryKeys();
ZQ_HOST_API AcDbObjectId groupDictionaryId();

// Groups as scripts edit them without the module, in the state the
// module's calls change too. makeGroup: a new group of a GROUP's data
// (300 description, 70 unnamed, 71 selectable, 340 members, live
// entities), in no dictionary until addDictionaryEntry puts it there;
// modifyGroup: the group the -1 group names takes the data's fields, and
// its members when the data lists any (or is a whole entget list). Both
// refuse, changing nothing, a code a group lacks or a value of the wrong
// kind. eraseAnyGroup erases a group in the dictionary or in none; it
// comes back under its key, if it had one, with restoreGroup (unless
// another entry took it meanwhile). The dictionary functions work on the
// group dictionary alone.
ZQ_HOST_API bool isGroup(AcDbObjectId id);
ZQ_HOST_API AcDbObjectId makeGroup(const std::vector<DataGroup>& data);
ZQ_HOST_API bool modifyGroup(const std::vector<DataGroup>& data);
ZQ_HOST_API bool eraseAnyGroup(AcDbObjectId id);
ZQ_HOST_API bool restoreGroup(AcDbObjectId id);
ZQ_HOST_API bool addDictionaryEntry(AcDbObjectId dictionary, const std::wstring& key, AcDbObjectId object);
ZQ_HOST_API AcDbObjectId removeDictionaryEntry(AcDbObjectId dictionary, const std::wstring& key);  // the entry's object
ZQ_HOST_API bool renameDictionaryEntry(AcDbObjectId dictionary, const std::wstring& from, const std::wstring& to);

// Any object's DXF data as entget shows it (handles as strings); empty when
// the id names no live object. Groups and the group dictionary as they
// stand now; objects read from a file as the file has them.
ZQ_HOST_API std::vector<DataGroup> objectData(AcDbObjectId id);
// The named object dictionary of a drawing opened from a file; null for a
// drawing built by scripts, which has none of its own.
ZQ_HOST_API AcDbObjectId namedObjectsId();
// A dictionary's entry by key (ignoring case), and the entry after `after`
// (the first for ""), as dictsearch and dictnext walk them; false for none.
struct DictionaryEntry {
  std::wstring key;
  AcDbObjectId id;
};
ZQ_HOST_API bool dictionaryEntry(AcDbObjectId dictionary, const std::wstring& key, DictionaryEntry& entry);
ZQ_HOST_API bool nextDictionaryEntry(AcDbObjectId dictionary, const std::wstring& after, DictionaryEntry& entry);

// ---- Undo: the drawing's history, as UNDO walks it ----

// A step is what changed in the drawing (entities, groups, the group
// dictionary, symbol tables, block definitions) between two checkpoints.
// The history begins at the first checkpoint of a drawing. A checkpoint
// closes the step under way, if anything changed, and answers how many
// steps there are; undoBackTo(n) gives the drawing back as it was when
// there were n (false for more than there are), and forgets the steps after.
ZQ_HOST_API std::size_t undoCheckpoint();
ZQ_HOST_API bool undoBackTo(std::size_t steps);
// The steps so far are given up and nothing is kept until the next
// checkpoint begins the history anew (UNDO Control None).
ZQ_HOST_API void undoForget();

// ---- Symbol tables: LAYER, LTYPE, STYLE, VIEW, UCS, VPORT, DIMSTYLE, APPID, BLOCK ----

// Whether tblsearch and tblnext know the table (its name in any case).
ZQ_HOST_API bool isSymbolTable(const std::wstring& table);
// A record of the table by name, ignoring case; null for none. BLOCK's
// records are the blocks the drawing defines, model and paper space's
// excepted. With setNext, tblnext goes on after it.
ZQ_HOST_API AcDbObjectId tableRecord(const std::wstring& table, const std::wstring& name, bool setNext = false);
// The record tblnext answers: the one after the last it answered (the
// first with rewind); null past the last.
ZQ_HOST_API AcDbObjectId nextTableRecord(const std::wstring& table, bool rewind = false);
// Every record tblnext would answer, in its order; where tblnext stands
// does not move.
ZQ_HOST_API std::vector<AcDbObjectId> tableRecords(const std::wstring& table);
// The entities of the block the drawing defines under the name (in any
// case), in the definition's order; empty for none.
ZQ_HOST_API std::vector<AcDbObjectId> blockEntities(const std::wstring& name);
// A new layer as the LAYER command makes one (white, Continuous); null
// when the name is taken or cannot name a record.
ZQ_HOST_API AcDbObjectId newLayer(const std::wstring& name);
// A layer renamed, the entities on it with it; false for layer "0", a
// layer the drawing lacks, or a name that is taken or cannot name a layer.
ZQ_HOST_API bool renameLayer(const std::wstring& from, const std::wstring& to);
// A layer's extended data of one application (what follows its 1001),
// as the host keeps a layer's description and transparency: the data
// given replaces the application's, none takes it away, and the APPID
// table gets the application when it lacks it. False for a layer the
// drawing lacks. entget does not show extended data.
ZQ_HOST_API bool setLayerExtendedData(const std::wstring& layer, const std::wstring& application,
                                      const std::vector<DataGroup>& data);
// What the header of a drawing opened from a file makes current, decoded
// as its other text: "CLAYER", "CELTYPE", "TEXTSTYLE", "DIMSTYLE" (names,
// which may name no record) or "CECOLOR" (the colour's number); "" for a
// drawing built by scripts or a header without it.
ZQ_HOST_API std::wstring headerSetting(const std::string& variable);
// What a script made current, as the header will name it when the drawing
// is saved (CECOLOR by its number), in place of what it said.
ZQ_HOST_API void setCurrentSetting(const std::string& variable, const std::wstring& value);
// Whether a lineweight (hundredths of a millimetre; -1 ByLayer, -2 ByBlock,
// -3 the default) is one the host has.
ZQ_HOST_API bool isLineweight(long long hundredths);
// PURGE: the record leaves its table (a block with its definition), in
// the session and in the saved drawing; whether the drawing still uses it
// is the caller's to know. False for no such record.
ZQ_HOST_API bool purgeRecord(const std::wstring& table, const std::wstring& name);
// Every object another object's data points to (340 to 369, and 1005 in
// extended data), once or more.
ZQ_HOST_API std::vector<AcDbObjectId> pointedTo();
// The applications that extended data names (1001), as spelt there, once or more.
ZQ_HOST_API std::vector<std::wstring> extendedDataApplications();
// A record as tblsearch and tblnext show it: release 12's fields, without
// handle, owner or markers; a block's from its BLOCK entity, with -2
// naming the first entity of its definition.
ZQ_HOST_API std::vector<DataGroup> tableRecordData(AcDbObjectId record);
// The data of each entity of a block's definition, in its order (a
// polyline's vertices and their end among them); empty for a block the
// drawing does not define.
ZQ_HOST_API std::vector<std::vector<DataGroup>> blockEntityData(const std::wstring& block);

// ---- Selection sets and the user who answers prompts ----

ZQ_HOST_API void newSelectionSet(const std::vector<AcDbObjectId>& members, ads_name set);
ZQ_HOST_API bool selectionMembers(const ads_name set, std::vector<AcDbObjectId>& members);
// Look-ups that cost the same whatever the set holds; false for a set
// that is not live (or an index past its end).
ZQ_HOST_API bool selectionSetLength(const ads_name set, std::size_t& length);
ZQ_HOST_API bool selectionSetMember(const ads_name set, std::size_t index, AcDbObjectId& id);
ZQ_HOST_API bool selectionSetHas(const ads_name set, AcDbObjectId id);
// Adds the entity at the end unless the set holds it; false only when
// the set is not live.
ZQ_HOST_API bool selectionSetAdd(const ads_name set, AcDbObjectId id);
// False when the set is not live or does not hold the entity. Costs at
// most the set's length.
ZQ_HOST_API bool selectionSetDel(const ads_name set, AcDbObjectId id);
// Releases the set as the host's own LISP does when no value names it any
// more: unrecorded, and never failing but for a set that is not live.
ZQ_HOST_API bool releaseSelectionSet(const ads_name set);
ZQ_HOST_API bool isLiveSelectionSet(const ads_name set);
ZQ_HOST_API std::size_t liveSelectionSets();

// The selection modes, as acedSSGet and ssget take their mode strings (in
// any case, with or without a leading "_"), and what each reads of the
// point arguments:
//   ""          the user picks                    ":$"  the same, under the
//   ":S" ":E"   one pick (also "+.", combined)          prompt pair in pt1
//   ":L"        with a pick: locked layers left out; ":N" ":U" ":V" ":D" as well, changing nothing
//   "X" "A"     the whole drawing, in its order   "L"   the last entity
//   "P"         the previous selection            "I"   the implied one (none)
//   "W" "C"     inside, or also crossing, the rectangle of pt1 and pt2
//               (ads_point)
//   "WP" "CP"   the same for the polygon of the points in pt1 (an RTPOINT
//               or RT3DPOINT chain, three points or more)
//   "F"         crossing the fence through the points in pt1 (two or more)
enum class SelectionMode {
  Unknown,
  User,
  Prompted,
  OnePick,
  Drawing,
  All,
  Last,
  Previous,
  Implied,
  Window,
  Crossing,
  WindowPolygon,
  CrossingPolygon,
  Fence,
};
ZQ_HOST_API SelectionMode selectionMode(const std::wstring& mode);
// The selection as LISP's ssget makes it: acedSSGet's, without its record
// and its faults, and never an empty set. Answers RTNORM with the set made,
// the user's status when the user cancels, and RTERROR when the mode or the
// filter is not understood or nothing is selected.
ZQ_HOST_API int selectEntities(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name set);

struct UserAnswer {
  int status = RTNORM;
  std::vector<AcDbObjectId> picks;
};
// Answers for the next acedSSGet calls, in order. With the queue empty the
// prompter below is asked; with neither, the selection is cancelled (RTCAN).
// A user who answers RTNORM having picked nothing gets an empty set from
// acedSSGet (not from ssget): that is how tests reach a module's handling
// of one. Otherwise a selection that keeps nothing answers RTERROR.
ZQ_HOST_API void queueUserAnswer(int status, const std::vector<AcDbObjectId>& picks);
ZQ_HOST_API void setUserPrompter(std::function<UserAnswer(const std::wstring& prompt)> prompter);

// What each acedSSGet call was handed.
struct SSGetCall {
  std::wstring mode;
  std::wstring prompt;         // the selection prompt of the pair
  std::wstring removalPrompt;  // the removal prompt of the pair
  bool hasPromptPair = false;
  bool secondPointNull = true;
  std::string filter;  // describeChain of the filter chain as it was handed
};
ZQ_HOST_API std::vector<SSGetCall> ssgetCalls();

// ---- The command line ----

// Everything acutPrintf wrote since the last reset or clear.
ZQ_HOST_API std::wstring transcript();
ZQ_HOST_API void clearTranscript();
// Called with each piece written, as it is written (the console's stdout).
ZQ_HOST_API void setCommandLineSink(std::function<void(const std::wstring&)> sink);

// ---- Fault injection: one mechanism for every host operation ----

// The calls of the named operation after the next `skip` fail, `count` of
// them. A failing call answers `status` where the operation answers a
// status, else its own plausible failure status; one that answers a pointer
// answers null, a count 0, a test false (done(): true, the iterator ends),
// and next() ends the iterator. A failing close still closes the object.
// Names are the operations' own: "acedSSGet", "acutBuildList",
// "getGroupDictionary", "new", ... Answers false for a name the host does
// not know.
enum { kOwnStatus = -0x7fffffff };
ZQ_HOST_API bool failNext(const std::string& operation, int count = 1, int skip = 0, int status = kOwnStatus);
// The operation "allocation" is a C++ allocation that a module's code makes
// during a LISP call; failing it throws std::bad_alloc (null for the nothrow
// forms). Allocations are counted and can fail only while they are watched:
// off in a new host, on with failNext("allocation", ...) or here. Where each
// library has its own allocator (Windows), none of a module's are seen.
ZQ_HOST_API void watchAllocations(bool on);
ZQ_HOST_API void clearFaults();
ZQ_HOST_API std::vector<std::string> faultableOperations();
// How often an operation was called since the last reset (for fault sweeps).
ZQ_HOST_API int callCount(const std::string& operation);
// How many host operations of every kind were made since the last reset,
// as benchmarks weigh a call's work apart from the machine's speed.
ZQ_HOST_API long long hostOperations();
// A fault sweep's numbering: from now on every faultable call during a LISP
// call is a failure point, 1, 2, ...; the point `failAt` fails (0: none),
// and with `persistent` every later one too; `alsoFailAt` (0: none) fails
// as well, so that a point met only on the path a first failure takes can
// fail with that one alone. failurePointsMet answers how many have been met
// since. Ended by reset or stopFailurePoints.
ZQ_HOST_API void countFailurePoints(int failAt = 0, bool persistent = false, int alsoFailAt = 0);
ZQ_HOST_API int failurePointsMet();
// The operation of each point met, in order ("acedSSLength", "allocation", ...).
ZQ_HOST_API std::vector<std::string> failurePointOperations();
ZQ_HOST_API void stopFailurePoints();
// A dictionary entry whose object cannot be opened, an id that cannot be named.
ZQ_HOST_API void failOpenOf(AcDbObjectId id);
ZQ_HOST_API void makeUnnameable(AcDbObjectId id);

// ---- The record of host calls ----

struct HostCall {
  std::string name;                // "acedDefun", "unlockApplication", ...
  std::vector<std::wstring> args;  // the arguments that matter, as text
};
ZQ_HOST_API std::vector<HostCall> hostCalls();
ZQ_HOST_API void clearHostCalls();
// The host keeps its growing records (host calls, the transcript, the
// selection calls) only while recording is on; it is off in a new process,
// so that a long session stays small. Calls are counted either way.
ZQ_HOST_API void setRecording(bool on);
// How a pointer argument (a packet, a reactor) appears in the record.
ZQ_HOST_API std::wstring pointerText(const void* pointer);

// ---- The application framework, as tests set it up ----

// The "DynamicLinker" entry of the system registry: the host's own linker
// by default; replace it with another object, or remove it (null).
ZQ_HOST_API void setRegistryEntry(const std::wstring& key, AcRxObject* object);
ZQ_HOST_API void restoreDynamicLinker();
ZQ_HOST_API void setDocumentManagerPresent(bool present);
ZQ_HOST_API std::vector<AcApDocManagerReactor*> documentReactors();
ZQ_HOST_API AcApDocument* currentDocument();
// Functions defined in the current document by acedDefun: name -> code.
// Lookup ignores case, as LISP symbols do; -1 when not defined.
ZQ_HOST_API int definedFunctionCode(const std::wstring& name);
ZQ_HOST_API std::vector<std::pair<std::wstring, int>> definedFunctions();

// ---- Strictness ----

// Contract breaches the host has found, in the order found. A program that
// cares (every test, the console) checks this after each call.
ZQ_HOST_API std::vector<std::string> breaches();
ZQ_HOST_API void clearBreaches();

// ---- Modules ----

typedef AcRx::AppRetCode (*EntryPoint)(AcRx::AppMsgCode message, void* packet);

// A module loaded as the host's loader loads it: the library is mapped and
// attached; destruction detaches and unmaps it.
class ZQ_HOST_API Module {
 public:
  // Null, with a reason in `error`, when the file cannot be loaded or
  // does not export acrxEntryPoint.
  static std::unique_ptr<Module> load(const std::string& path, std::string& error);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  void* symbol(const char* name) const;
  const std::string& path() const { return m_path; }
  void* handle() const { return m_handle; }
  AcRx::AppRetCode send(AcRx::AppMsgCode message, void* packet = nullptr);

 private:
  Module(void* handle, std::string path, EntryPoint entry);
  void* m_handle;
  std::string m_path;
  EntryPoint m_entry;
};

// What a LISP call of a module's function left behind.
struct CallResult {
  int resultsSet = 0;   // how many acedRet* calls the handler made
  bool isVoid = false;  // acedRetVoid
  Value value;          // what LISP receives (nil when nothing was set)
  // From invokeReadingChain, when the result is a list set by acedRetList:
  // the host's copy of its chain, in place of `value`, until the next call.
  const resbuf* chain = nullptr;
  AcRx::AppRetCode answer = AcRx::kRetOK;
};

// One LISP call as the host makes it: the function code is set, `args`
// (host-owned, may be null) is handed over through acedGetArgs, and
// kInvkSubrMsg is sent. Afterwards the host checks its contract (chains
// released, strings freed, objects closed, iterators deleted, the argument
// chain node for node as delivered, at most one result) and records any
// breach. The host frees `args` afterwards.
ZQ_HOST_API CallResult invoke(Module& module, int code, resbuf* args);
ZQ_HOST_API CallResult invoke(Module& module, int code, const std::vector<Value>& args);
// The same call for a caller that reads a list result itself, with
// ChainReading (chain_reading.h): it comes back as `chain`, not as `value`.
ZQ_HOST_API CallResult invokeReadingChain(Module& module, int code, const std::vector<Value>& args);

// A fresh host.
ZQ_HOST_API void reset();

}  // namespace zqsim
