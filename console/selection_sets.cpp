// Selection sets as scripts see them without the module. The selection
// itself, its modes and its filter language, is the host's.
//
//   (ssget [mode] [pt1 [pt2] | pt-list] [filter]) (ssadd [e [ss]]) (ssdel e ss)
//   (sslength ss) (ssname ss i) (ssmemb e ss)
#include "builtins.h"
#include "eval.h"
#include "host_values.h"
#include "printer.h"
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
  std::vector<Value> items = isListOrNil(value) ? listItems(value) : std::vector<Value>();
  if (items.size() < 2 || items.size() > 3) notAPoint(value);
  for (std::size_t i = 0; i < 3; ++i) {
    if (i < items.size() && !isNumber(items[i])) notAPoint(value);
    point[i] = i < items.size() ? numberValue(items[i]) : 0.0;
  }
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

Value ssget(Args& a) {
  std::size_t next = 0;
  std::wstring mode;
  if (a.has(0) && is(a[0], Type::Str)) mode = toWide(a.string(next++));
  zqsim::SelectionMode kind = zqsim::selectionMode(mode);
  if (kind == zqsim::SelectionMode::Unknown || kind == zqsim::SelectionMode::Prompted)
    throw LispError("bad ssget mode string");
  ModePoints points(kind, a, next);
  Value filter = a.has(next) ? a.list(next++) : nullptr;
  if (a.size() > next) throw LispError("too many arguments");
  FilterChain chain(filter);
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

const BuiltinReg kSelectionSets[] = {
    {"ssget", ssget, 0, 4},   {"ssadd", ssadd, 0, 2},   {"ssdel", ssdel, 2, 2},   {"sslength", sslength, 1, 1},
    {"ssname", ssname, 2, 2}, {"ssmemb", ssmemb, 2, 2}, {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerSelectionSetBuiltins() { registerBuiltins(kSelectionSets); }

}  // namespace lisp
