// Selection sets as scripts see them without the module. The selection
// itself, its modes and its filter language, is the host's.
//
//   (ssget [mode] [pt1 [pt2] | pt-list] [filter]) (ssget pt [filter]) (ssadd [e [ss]]) (ssdel e ss)
//   (sslength ss) (ssname ss i) (ssmemb e ss) (ssnamex ss [i]) (sssetfirst grips [ss]) (ssgetfirst)
//   (entsel [msg]) (nentsel [msg]) (nentselp [msg] [pt])
#include <cstdlib>
#include <sstream>

#include "answers.h"
#include "builtins.h"
#include "console_io.h"
#include "eval.h"
#include "host_values.h"
#include "picks.h"
#include "printer.h"
#include "sysvars.h"
#include "text.h"

namespace lisp {
namespace {

// A set that ssget or ssadd made lives as long as a value names it, as
// AutoLISP collects the sets a script drops: a loop of ssget calls holds
// one set, not one per call. A set the script released already (through
// the module, say) is left alone.
struct ScriptSet : HostName {
  explicit ScriptSet(const ads_name set) : HostName(Type::Pickset, set[0], set[1]) {}
  ~ScriptSet() override { zqsim::releaseSelectionSet(words); }
};

Value scriptSet(const ads_name set) { return makeObject<ScriptSet>(set); }

Value newSet(const std::vector<AcDbObjectId>& members) {
  ads_name set;
  zqsim::newSelectionSet(members, set);
  return scriptSet(set);
}

[[noreturn]] void notAPoint(const Value& value) {
  throw LispError("bad argument type: 2D/3D point: " + printed(value));
}

// A list of two or three numbers; a point without Z lies at Z 0.
void readPoint(const Value& value, ads_point point) {
  if (!pointOf(value, point)) notAPoint(value);
}

// The point arguments a mode takes, in the form the host reads them: two
// corners, or a chain of points. `next` steps past what was read.
class ModePoints {
 public:
  ModePoints(zqsim::SelectionMode mode, Args& a, std::size_t& next) {
    using Mode = zqsim::SelectionMode;
    if (mode == Mode::Window || mode == Mode::Crossing) {
      for (ads_point& corner : m_corners) {
        if (!a.has(next)) throw LispError("too few arguments");
        readPoint(a[next++], corner);
      }
      first = m_corners[0];
      second = m_corners[1];
    }
    if (mode == Mode::WindowPolygon || mode == Mode::CrossingPolygon || mode == Mode::Fence) {
      if (!a.has(next)) throw LispError("too few arguments");
      std::vector<Value> points = listItems(a.list(next++));
      m_chain.resize(points.size());
      for (std::size_t i = 0; i < points.size(); ++i) {
        m_chain[i].restype = RT3DPOINT;
        m_chain[i].rbnext = i + 1 < points.size() ? &m_chain[i + 1] : nullptr;
        readPoint(points[i], m_chain[i].resval.rpoint);
      }
      first = m_chain.empty() ? nullptr : m_chain.data();
    }
  }
  const void* first = nullptr;
  const void* second = nullptr;

 private:
  ads_point m_corners[2];
  std::vector<resbuf> m_chain;
};

// The filter list as the host receives a script's: each group a list.
class FilterChain {
 public:
  explicit FilterChain(const Value& filter) {
    std::vector<zqsim::Value> groups;
    for (const Value& group : listItems(filter)) groups.push_back(toHostValue(group));
    m_chain = zqsim::buildArgs(groups);
  }
  ~FilterChain() { zqsim::releaseHostChain(m_chain); }
  FilterChain(const FilterChain&) = delete;
  FilterChain& operator=(const FilterChain&) = delete;
  const resbuf* chain() const { return m_chain; }

 private:
  resbuf* m_chain = nullptr;
};

// The members of the set the script made current with sssetfirst: the
// implied selection, kept apart from the set, which the script may drop.
std::vector<AcDbObjectId> g_implied;

// How far from a point a pick reaches: PICKBOX pixels of a view of
// VIEWSIZE drawing units a thousand pixels high.
double pickReach() { return integerVariable("PICKBOX") * numberValue(systemVariable("VIEWSIZE")) / 1000.0; }

// ssget "I": the implied selection's members that pass the filter.
Value impliedSelection(const FilterChain& chain) {
  std::vector<AcDbObjectId> passing;
  if (g_implied.empty()) return nullptr;
  ads_name all;
  if (zqsim::selectEntities(L"X", nullptr, nullptr, chain.chain(), all) != RTNORM) return nullptr;
  for (AcDbObjectId id : g_implied)
    if (zqsim::selectionSetHas(all, id)) passing.push_back(id);
  zqsim::releaseSelectionSet(all);
  return passing.empty() ? nullptr : newSet(passing);
}

Value ssget(Args& a) {
  std::size_t next = 0;
  std::wstring mode;
  if (a.has(0) && is(a[0], Type::List) && isNumber(car(a[0]))) {  // a point, not a filter
    ads_point point;
    readPoint(a[0], point);
    if (a.size() > 2) throw LispError("too many arguments");
    FilterChain chain(a.has(1) ? a.list(1) : nullptr);
    AcDbObjectId found = entityAt(point, chain.chain());
    return found.isNull() ? nullptr : newSet({found});
  }
  if (a.has(0) && is(a[0], Type::Str)) mode = toWide(a.string(next++));
  zqsim::SelectionMode kind = zqsim::selectionMode(mode);
  if (kind == zqsim::SelectionMode::Unknown || kind == zqsim::SelectionMode::Prompted)
    throw LispError("bad ssget mode string");
  ModePoints points(kind, a, next);
  Value filter = a.has(next) ? a.list(next++) : nullptr;
  if (a.size() > next) throw LispError("too many arguments");
  FilterChain chain(filter);
  if (kind == zqsim::SelectionMode::Implied) return impliedSelection(chain);
  ads_name set;
  if (zqsim::selectEntities(mode.c_str(), points.first, points.second, chain.chain(), set) != RTNORM) return nullptr;
  return scriptSet(set);
}

AcDbObjectId entityOf(Args& a, std::size_t i) { return zqsim::entityByName(a.ename(i).words); }

// AutoLISP's ssadd answers the set also when the entity is in it already.
Value ssadd(Args& a) {
  if (a.size() == 0) return newSet({});
  AcDbObjectId id = entityOf(a, 0);
  if (id.isNull()) return nullptr;
  if (a.size() == 1) return newSet({id});
  return zqsim::selectionSetAdd(a.pickset(1).words, id) ? a[1] : nullptr;
}

Value ssdel(Args& a) {
  AcDbObjectId id = entityOf(a, 0);
  return zqsim::selectionSetDel(a.pickset(1).words, id) ? a[1] : nullptr;
}

Value sslength(Args& a) {
  std::size_t length = 0;
  if (!zqsim::selectionSetLength(a.pickset(0).words, length)) return nullptr;
  return makeInt(static_cast<std::int32_t>(length));
}

// The index may be a real, as scripts pass one past 32767.
Value ssname(Args& a) {
  const HostName& set = a.pickset(0);
  double index = a.number(1);
  AcDbObjectId id;
  bool inRange = index >= 0 && index < 4294967296.0;
  if (!inRange || !zqsim::selectionSetMember(set.words, static_cast<std::size_t>(index), id)) return nullptr;
  return enameOf(id);
}

Value ssmemb(Args& a) {
  AcDbObjectId id = entityOf(a, 0);
  const HostName& set = a.pickset(1);
  return !id.isNull() && zqsim::selectionSetHas(set.words, id) ? a[0] : nullptr;
}

// Every member was selected by no particular method: (0 ename 0) each.
Value ssnamex(Args& a) {
  const HostName& set = a.pickset(0);
  std::vector<AcDbObjectId> members;
  if (!zqsim::selectionMembers(set.words, members)) return nullptr;
  auto info = [](AcDbObjectId id) { return makeList({makeInt(0), enameOf(id), makeInt(0)}); };
  if (a.has(1)) {
    std::int32_t index = a.integer(1);
    if (index < 0 || static_cast<std::size_t>(index) >= members.size()) return nullptr;
    return makeList({info(members[index])});
  }
  ListBuilder list;
  for (AcDbObjectId id : members) list.add(info(id));
  return list.take();
}

// The console shows no grips: the pickfirst set is what ssgetfirst and
// ssget "I" find.
Value sssetfirst(Args& a) {
  if (a[0] && !is(a[0], Type::Pickset)) badArgument("lselsetp", a[0]);
  Value pickset = a.has(1) ? a[1] : nullptr;
  g_implied.clear();
  if (pickset) zqsim::selectionMembers(a.pickset(1).words, g_implied);
  return makeList({a[0], pickset});
}

std::vector<AcDbObjectId> liveImplied() {
  std::vector<AcDbObjectId> live;
  zqsim::EntityInfo info;
  for (AcDbObjectId id : g_implied)
    if (zqsim::entityInfo(id, info) && !info.erased) live.push_back(id);
  return live;
}

// A set of the implied selection's entities that are still there.
Value ssgetfirst(Args&) {
  std::vector<AcDbObjectId> live = liveImplied();
  return makeList({nullptr, live.empty() ? nullptr : newSet(live)});
}

// ---- One entity picked: its handle, then the point picked if any ----

void setErrno(int code) { setSystemVariable("ERRNO", makeInt(code)); }

// The entity at a point picked and the point; nil (ERRNO 7) where the
// pick finds none.
Value pickAt(const ads_point point) {
  AcDbObjectId found = entityAt(point, nullptr);
  if (found.isNull()) {
    setErrno(7);
    return nullptr;
  }
  return makeList({enameOf(found), makeList({makeReal(point[0]), makeReal(point[1]), makeReal(point[2])})});
}

// The entity and the point of the answer; nil for an empty line (ERRNO
// 52) or a handle of no entity (ERRNO 7). Without a point, the entity's
// first point stands for it. A point alone (x,y) is a pick there, as
// the user's click is. A keyword initget set is answered as its name.
Value pickedEntity(const std::string& prompt) {
  InputRules rules = takeInputRules();
  std::string line;
  if (!promptLine(prompt, line)) throw LispError("Function cancelled");
  if (Value keyword = keywordAnswer(rules, trimmed(line))) return keyword;
  std::istringstream words(line);
  std::string handle, point;
  words >> handle;
  std::getline(words, point);
  if (handle.empty()) {
    setErrno(52);
    return nullptr;
  }
  ads_point picked;
  if (pointOf(parsePoint(handle), picked)) return pickAt(picked);
  AcDbObjectId id = liveEntityByHandle(handle);
  if (id.isNull()) {
    setErrno(7);
    return nullptr;
  }
  std::vector<double> xyz;
  std::stringstream parts(point);
  for (std::string part; std::getline(parts, part, ',');) xyz.push_back(std::strtod(part.c_str(), nullptr));
  Value at;
  if (xyz.size() >= 2) at = makeList({makeReal(xyz[0]), makeReal(xyz[1]), makeReal(xyz.size() > 2 ? xyz[2] : 0)});
  for (const zqsim::DataGroup& group : at ? std::vector<zqsim::DataGroup>() : zqsim::entityData(id))
    if (group.code == 10 && group.value.kind == zqsim::Value::List) {
      at = fromHostValue(group.value);
      break;
    }
  if (!at) at = makeList({makeReal(0), makeReal(0), makeReal(0)});
  return makeList({enameOf(id), at});
}

const char* const kSelectObject = "\nSelect object: ";

std::string pickPrompt(Args& a, std::size_t i) { return a.has(i) && a[i] ? a.string(i) : kSelectObject; }

Value entsel(Args& a) { return pickedEntity(pickPrompt(a, 0)); }

// A point given picks there, without asking; no entity is nested here, so
// the answer is entsel's.
Value nentselp(Args& a) {
  std::size_t pointAt = a.has(0) && is(a[0], Type::Str) ? 1 : 0;
  if (!a.has(pointAt) || !a[pointAt]) return pickedEntity(pointAt == 1 ? a.string(0) : kSelectObject);
  takeInputRules();
  ads_point point;
  readPoint(a[pointAt], point);
  return pickAt(point);
}

const BuiltinReg kSelectionSets[] = {
    {"ssget", ssget, 0, 4},       {"ssadd", ssadd, 0, 2},           {"ssdel", ssdel, 2, 2},
    {"sslength", sslength, 1, 1}, {"ssname", ssname, 2, 2},         {"ssmemb", ssmemb, 2, 2},
    {"ssnamex", ssnamex, 1, 2},   {"sssetfirst", sssetfirst, 1, 2}, {"ssgetfirst", ssgetfirst, 0, 0},
    {"entsel", entsel, 0, 1},     {"nentsel", entsel, 0, 1},        {"nentselp", nentselp, 0, 2},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

AcDbObjectId entityAt(const double point[3], const resbuf* filter) {
  double reach = pickReach();
  ads_point low = {point[0] - reach, point[1] - reach, 0}, high = {point[0] + reach, point[1] + reach, 0};
  ads_name set;
  if (zqsim::selectEntities(L"C", low, high, filter, set) != RTNORM) return AcDbObjectId();
  std::vector<AcDbObjectId> members;
  zqsim::selectionMembers(set, members);
  zqsim::releaseSelectionSet(set);
  return members.empty() ? AcDbObjectId() : members.back();
}

std::vector<AcDbObjectId> takeImpliedSelection() {
  std::vector<AcDbObjectId> live = liveImplied();
  g_implied.clear();
  return live;
}

void registerSelectionSetBuiltins() { registerBuiltins(kSelectionSets); }

}  // namespace lisp
