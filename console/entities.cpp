// The entity functions: entities made, read, changed, deleted and walked,
// each through the host's database as the CAD host has them.
//
//   (entmake [list])  the list (a block's name for its ENDBLK), or nil when
//                     the host refuses it; with no list, nil, and the block
//                     definition under way is given up
//   (entmakex [list]) the new entity's name, or nil
//   (entmod list)     the list, or nil; the -1 group names the entity
//   (entupd e)        e, or nil for no live entity
//   (entget e [apps]) (entdel e) (entlast) (entnext [e]) (handent h)
#include "builtins.h"
#include "eval.h"
#include "host_values.h"
#include "text.h"

namespace lisp {
namespace {

bool isGroupData(const std::vector<zqsim::DataGroup>& data) {
  return !data.empty() && data[0].code == 0 && data[0].value.kind == zqsim::Value::Str &&
         data[0].value.text == L"GROUP";
}

// The object the -1 group names; null for none.
AcDbObjectId namedObject(const std::vector<zqsim::DataGroup>& data) {
  for (const zqsim::DataGroup& group : data)
    if (group.code == -1 && group.value.kind == zqsim::Value::Ename) return zqsim::objectByName(group.value.name);
  return AcDbObjectId();
}

// What the host makes of the list; null when it refuses it. With no list,
// the block definition under way (if any) is given up. An entity the list
// puts on no layer goes on the current one (CLAYER); a GROUP is an object
// of no layer, which dictadd puts in the group dictionary.
AcDbObjectId made(Args& a, std::wstring& endedBlock) {
  if (a.size() == 0) {
    zqsim::cancelBlock();
    return AcDbObjectId();
  }
  std::vector<zqsim::DataGroup> data;
  if (!toHostData(a.list(0), data)) {
    zqsim::cancelBlock();
    return AcDbObjectId();
  }
  if (isGroupData(data)) return zqsim::makeGroup(data);
  return makeEntityOnLayer(std::move(data), &endedBlock);
}

// The list made, or the name of the block an ENDBLK completed.
Value entmake(Args& a) {
  std::wstring block;
  if (made(a, block).isNull()) return nullptr;
  return block.empty() ? a[0] : makeString(toUtf8(block));
}

Value entmakex(Args& a) {
  std::wstring block;
  AcDbObjectId id = made(a, block);
  return id.isNull() ? nullptr : enameOf(id);
}

Value entmod(Args& a) {
  Value list = a.list(0);
  std::vector<zqsim::DataGroup> data;
  if (!toHostData(list, data)) return nullptr;
  bool changed = zqsim::isGroup(namedObject(data)) ? zqsim::modifyGroup(data) : zqsim::modifyEntity(data);
  return changed ? list : nullptr;
}

// The console draws nothing: an entity's screen image is always up to date.
Value entupd(Args& a) {
  AcDbObjectId entity = zqsim::entityByName(a.ename(0).words);
  zqsim::EntityInfo info;
  return !entity.isNull() && zqsim::entityInfo(entity, info) && !info.erased ? a[0] : nullptr;
}

Value entget(Args& a) {
  const HostName& name = a.ename(0);
  if (isNamedObjects(name)) return namedObjectsList();
  return dataList(zqsim::objectByName(name.words));
}

// AutoLISP's entdel toggles: an entity deleted earlier in the session
// comes back; so does a group, with its key.
Value entdel(Args& a) {
  AcDbObjectId object = zqsim::objectByName(a.ename(0).words);
  if (zqsim::isGroup(object)) return zqsim::eraseAnyGroup(object) || zqsim::restoreGroup(object) ? a[0] : nullptr;
  AcDbObjectId entity = zqsim::entityByName(a.ename(0).words);
  if (entity.isNull()) return nullptr;
  return zqsim::eraseEntity(entity) || zqsim::restoreEntity(entity) ? a[0] : nullptr;
}

Value entlast(Args&) {
  AcDbObjectId last = zqsim::lastEntity();
  return last.isNull() ? nullptr : enameOf(last);
}

Value entnext(Args& a) {
  AcDbObjectId next;
  if (a.size() == 0) {
    next = zqsim::nextEntity();
  } else {
    AcDbObjectId after = zqsim::entityByName(a.ename(0).words);
    if (!after.isNull()) next = zqsim::nextEntity(after);
  }
  return next.isNull() ? nullptr : enameOf(next);
}

Value handent(Args& a) {
  AcDbObjectId id = zqsim::objectByHandle(toWide(a.string(0)));
  return zqsim::objectData(id).empty() ? nullptr : enameOf(id);
}

const BuiltinReg kEntities[] = {
    {"entmake", entmake, 0, 1}, {"entmakex", entmakex, 0, 1}, {"entmod", entmod, 1, 1},   {"entupd", entupd, 1, 1},
    {"entget", entget, 1, 2},   {"entdel", entdel, 1, 1},     {"entlast", entlast, 0, 0}, {"entnext", entnext, 0, 1},
    {"handent", handent, 1, 1}, {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerEntityBuiltins() { registerBuiltins(kEntities); }

}  // namespace lisp
