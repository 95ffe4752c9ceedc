#include "host_values.h"

#include <algorithm>

#include "../sim/chain_reading.h"
#include "eval.h"
#include "printer.h"
#include "sysvars.h"
#include "text.h"

namespace lisp {

// Both conversions recurse into nested lists: a list nested deeper than
// the interpreter's depth limit ends in "stack overflow".
zqsim::Value toHostValue(const Value& value) {
  if (!value) return zqsim::Value::nil();
  DepthGuard guard;
  switch (value.type()) {
    case Type::Int: return zqsim::Value::of(static_cast<long long>(value.integer()));
    case Type::Real: return zqsim::Value::ofReal(as<Real>(value).value);
    case Type::Str: return zqsim::Value::of(toWide(as<String>(value).text));
    case Type::Ename: return zqsim::Value::ename(as<HostName>(value).words);
    case Type::Pickset: return zqsim::Value::pickset(as<HostName>(value).words);
    case Type::Sym:
      if (value == t()) return zqsim::Value::t();
      break;
    case Type::List: {
      const Cons& pair = as<Cons>(value);
      if (pair.cdr && !is(pair.cdr, Type::List))
        return zqsim::Value::dotted(toHostValue(pair.car), toHostValue(pair.cdr));
      std::vector<zqsim::Value> items;
      for (Value rest = value; rest; rest = cdr(rest)) {
        if (!is(rest, Type::List)) badArgument("listp", value);
        items.push_back(toHostValue(car(rest)));
      }
      return zqsim::Value::list(std::move(items));
    }
    default: break;
  }
  throw LispError("bad argument type: " + printed(value));
}

Value fromHostValue(const zqsim::Value& value) {
  DepthGuard guard;
  switch (value.kind) {
    case zqsim::Value::Nil: return nullptr;
    case zqsim::Value::T: return t();
    case zqsim::Value::Int: return makeInt(static_cast<std::int32_t>(value.integer));
    case zqsim::Value::Real: return makeReal(value.real);
    case zqsim::Value::Str: return makeString(toUtf8(value.text));
    case zqsim::Value::Ename: return makeHostName(Type::Ename, value.name);
    case zqsim::Value::Pickset: return makeHostName(Type::Pickset, value.name);
    case zqsim::Value::Dotted: return cons(fromHostValue(value.items[0]), fromHostValue(value.items[1]));
    case zqsim::Value::List: {
      ListBuilder items;
      for (const zqsim::Value& item : value.items) items.add(fromHostValue(item));
      return items.take();
    }
  }
  return nullptr;
}

namespace {

// The console's values for the host's reading of a chain; each nested list
// counts towards the interpreter's depth, as fromHostValue's values do.
struct LispValues {
  DepthGuard nest() { return DepthGuard(); }
  Value nil() { return nullptr; }
  Value t() { return lisp::t(); }
  Value integer(long long integer) { return makeInt(static_cast<std::int32_t>(integer)); }
  Value real(double real) { return makeReal(real); }
  Value text(const ACHAR* text) { return makeString(toUtf8(text)); }
  Value name(const Adesk::Int64* name, bool pickset) {
    return makeHostName(pickset ? Type::Pickset : Type::Ename, name);
  }
  Value list(std::vector<Value>&& items) { return makeList(items); }
  Value dotted(Value car, Value cdr) { return cons(std::move(car), std::move(cdr)); }
};

}  // namespace

Value fromHostChain(const resbuf* chain) {
  LispValues make;
  return zqsim::ChainReading<LispValues>(make).read(chain);
}

bool pointOf(const Value& value, double point[3]) {
  if (!is(value, Type::List)) return false;
  std::vector<Value> items = listItems(value);
  if (items.size() < 2 || items.size() > 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    if (i < items.size() && !isNumber(items[i])) return false;
    point[i] = i < items.size() ? numberValue(items[i]) : 0.0;
  }
  return true;
}

Value enameOf(AcDbObjectId id) {
  ads_name name;
  zqsim::entityName(id, name);
  return makeHostName(Type::Ename, name);
}

Value pair(int code, Value value) { return cons(makeInt(code), std::move(value)); }

namespace {

bool sameName(const HostName& name, const ads_name words) {
  return name.words[0] == words[0] && name.words[1] == words[1];
}

// Codes whose handle entget answers as the entity name of what it points to.
bool isPointerCode(int code) {
  return (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 || code == 481;
}

Value dataValue(const zqsim::DataGroup& group) {
  if (isPointerCode(group.code) && group.value.kind == zqsim::Value::Str) {
    AcDbObjectId target = zqsim::objectByHandle(group.value.text);
    if (!target.isNull()) return enameOf(target);
  }
  return fromHostValue(group.value);
}

// A group's value: an atom, or a point's list of numbers.
bool isGroupValue(const Value& value) {
  if (!value) return false;
  switch (value.type()) {
    case Type::Int:
    case Type::Real:
    case Type::Str:
    case Type::Ename: return true;
    case Type::List:
      for (Value rest = value; rest; rest = cdr(rest))
        if (!is(rest, Type::List) || !(is(car(rest), Type::Int) || is(car(rest), Type::Real))) return false;
      return true;
    default: return false;
  }
}

}  // namespace

void namedObjectsName(ads_name name) {
  AcDbObjectId root = zqsim::namedObjectsId();
  zqsim::entityName(root.isNull() ? zqsim::groupDictionaryId() : root, name);
  if (root.isNull()) name[0] = -1;
}

bool isNamedObjects(const HostName& name) {
  ads_name words;
  namedObjectsName(words);
  return zqsim::namedObjectsId().isNull() && sameName(name, words);
}

// Extended data (1000 and up) comes only when asked for by application,
// which this console does not do.
Value dataList(AcDbObjectId id) {
  std::vector<zqsim::DataGroup> data = zqsim::objectData(id);
  if (data.empty()) return nullptr;
  std::vector<Value> items = {pair(-1, enameOf(id))};
  for (const zqsim::DataGroup& group : data)
    if (group.code < 1000) items.push_back(pair(group.code, dataValue(group)));
  // A SEQEND names the entity whose sequence it ends, which no file holds.
  if (AcDbObjectId start = zqsim::sequenceStart(id); !start.isNull()) items.push_back(pair(-2, enameOf(start)));
  return makeList(items);
}

Value namedObjectsList() {
  ads_name name;
  namedObjectsName(name);
  return makeList({pair(-1, makeHostName(Type::Ename, name)), pair(0, makeString("DICTIONARY")),
                   pair(3, makeString("ACAD_GROUP")), pair(350, enameOf(zqsim::groupDictionaryId()))});
}

bool toHostData(const Value& list, std::vector<zqsim::DataGroup>& data) {
  for (const Value& group : listItems(list)) {
    if (!is(group, Type::List) || !is(car(group), Type::Int)) throw LispError("bad DXF group: " + printed(group));
    if (!isGroupValue(cdr(group))) return false;
    data.push_back(zqsim::DataGroup{integerValue(car(group)), toHostValue(cdr(group))});
  }
  return true;
}

AcDbObjectId makeEntityOnLayer(std::vector<zqsim::DataGroup> data, std::wstring* endedBlock) {
  if (std::none_of(data.begin(), data.end(), [](const zqsim::DataGroup& g) { return g.code == 8; }))
    data.push_back(zqsim::DataGroup{8, toHostValue(systemVariable("CLAYER"))});
  return zqsim::makeEntity(data, endedBlock);
}

std::vector<AcDbObjectId> liveEntityIds() { return zqsim::entityIds(); }

AcDbObjectId liveEntityByHandle(const std::string& handle) {
  AcDbObjectId id = zqsim::entityByHandle(toWide(upperAscii(handle)));
  zqsim::EntityInfo info;
  if (id.isNull() || !zqsim::entityInfo(id, info) || info.erased) return AcDbObjectId();
  return id;
}

}  // namespace lisp
