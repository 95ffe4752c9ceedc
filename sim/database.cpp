// The working drawing: its objects by id, the group dictionary's keys, the
// open state of every object, and the host's own API to build a drawing.
#include "database.h"

#include "entity_types.h"
#include "object_data.h"
#include "symbol_tables.h"

#include <algorithm>

namespace zqsim {

namespace {

const Adesk::Int64 kEntityNameTag = 0x454E000000000000;  // "EN"
Adesk::Int64 drawingSerial = 0;
bool tearingDown = false;

class SimEntity : public AcDbObject {
 public:
  explicit SimEntity(AcDbImpObject* imp) : AcDbObject(imp) {}
  AcRxClass* isA() const override;
};

class SimForeign : public AcDbObject {
 public:
  explicit SimForeign(AcDbImpObject* imp) : AcDbObject(imp) {}
  AcRxClass* isA() const override;
};

AcRxClass* entityClass() {
  static AcRxClass cls(L"AcDbEntity", AcDbObject::desc());
  return &cls;
}
AcRxClass* foreignClass() {
  static AcRxClass cls(L"AcDbXrecord", AcDbObject::desc());
  return &cls;
}
AcRxClass* SimEntity::isA() const { return entityClass(); }
AcRxClass* SimForeign::isA() const { return foreignClass(); }

// Host-made objects bypass the module's heap operator (and its faults).
template <class T, class... Args>
T* hostNew(Args... args) {
  return ::new (std::malloc(sizeof(T))) T(args...);
}

void makeObject(AcDbImpObject* imp) {
  switch (imp->kind) {
    case ObjectKind::Entity: hostNew<SimEntity>(imp); break;
    case ObjectKind::Foreign: hostNew<SimForeign>(imp); break;
    case ObjectKind::Dictionary: hostNew<AcDbDictionary>(imp); break;
    case ObjectKind::Group: hostNew<AcDbGroup>(imp); break;
  }
}

GroupInfo infoOf(const AcDbImpObject* group) {
  GroupInfo info;
  info.id = group->id();
  info.name = keyOf(group);
  info.anonymous = group->group->anonymous;
  info.selectable = group->group->selectable;
  info.description = group->group->description;
  for (Adesk::IntDbId member : group->group->members) info.members.push_back(idOf(member));
  return info;
}

}  // namespace

WorkingDrawing* theWorkingDrawing = nullptr;

WorkingDrawing& makeWorkingDrawing() {
  theWorkingDrawing = new WorkingDrawing;
  newDrawing();
  return *theWorkingDrawing;
}

AcDbImpDatabase& db() { return *workingDrawing().db; }

void noteEntityChange() { ++workingDrawing().entityChanges; }

ZQ_HOST_API unsigned long long entityChanges() { return workingDrawing().entityChanges; }

void installDrawing(AcDbImpDatabase* d) {
  WorkingDrawing& working = workingDrawing();
  noteEntityChange();
  invalidateIterators();
  if (working.db != nullptr) {
    tearingDown = true;
    working.db->forEachKept([](AcDbImpObject& imp) { delete imp.object; });
    tearingDown = false;
    delete working.db;
    delete working.database;
  }
  working.db = d;
  working.db->nameTag = kEntityNameTag + (++drawingSerial);
  working.database = new AcDbDatabase(working.db);
}

void newDrawing() {
  installDrawing(new AcDbImpDatabase);
  addDefaultTables();
  db().groupDictionary = addObject(ObjectKind::Dictionary);
}

bool objectDeletedByHost() { return tearingDown; }

AcDbImpObject* addObject(ObjectKind kind, Adesk::IntDbId handle) {
  noteEntityChange();
  return db().add(kind, handle);
}

Acad::ErrorStatus addKey(AcDbImpObject* object, const std::wstring& key) {
  AcDbImpDatabase& d = db();
  std::wstring name = key == L"*" ? L"*A" + decimal(d.highestAnonymous + 1) : key;
  if (name.empty()) return Acad::eInvalidInput;
  if (d.groupKeys.count(name) != 0) return Acad::eDuplicateKey;
  d.noteAnonymousKey(name);
  auto entry = d.groupKeys.emplace(std::move(name), object->handle).first;
  d.entryKeys.inDictionary(object->handle, entry->first);
  noteGroupsChanged();
  return Acad::eOk;
}

const std::wstring& keyOf(const drawing::Object* object) { return db().keyOf(*object); }

AcDbImpObject* findObject(AcDbObjectId id) {
  if (workingDrawing().db == nullptr) return nullptr;
  return db().find(id.asOldId());
}

AcDbImpObject* liveEntity(AcDbObjectId id) {
  AcDbImpObject* object = findObject(id);
  return object != nullptr && object->kind == ObjectKind::Entity && !object->erased ? object : nullptr;
}

void encodeName(AcDbObjectId id, ads_name name) {
  name[0] = id.asOldId();
  name[1] = db().nameTag;
}

AcDbObjectId decodeName(const ads_name name) {
  AcDbObjectId id;
  if (name[1] != db().nameTag) return id;
  id.setFromOldId(static_cast<Adesk::IntDbId>(name[0]));
  return findObject(id) != nullptr ? id : AcDbObjectId();
}

const AcRxClass* classOf(const AcDbImpObject* object) {
  switch (object->kind) {
    case ObjectKind::Entity: return entityClass();
    case ObjectKind::Group: return AcDbGroup::desc();
    case ObjectKind::Dictionary: return AcDbDictionary::desc();
    case ObjectKind::Foreign: return foreignClass();
  }
  return AcDbObject::desc();
}

std::wstring modeText(AcDb::OpenMode mode) {
  return mode == AcDb::kForWrite ? L"kForWrite" : mode == AcDb::kForRead ? L"kForRead" : L"kForNotify";
}

Acad::ErrorStatus openImp(AcDbImpObject* object, AcDb::OpenMode mode, bool openErased, AcDbObject*& out) {
  if (object->erased && !openErased) return Acad::eWasErased;
  if (object->failOpen || object->writer) return Acad::eWasOpenForWrite;
  if (mode == AcDb::kForWrite) {
    if (object->readers > 0) return Acad::eWasOpenForRead;
    object->writer = true;
  } else {
    ++object->readers;
  }
  if (object->object == nullptr) makeObject(object);
  out = object->object;
  return Acad::eOk;
}

std::wstring describeObject(const AcDbImpObject* object) {
  std::wstring cls = classOf(object)->name();
  if (!object->resident) return L"new " + cls;
  std::wstring text = idText(object->id()) + L" (" + cls;
  if (const std::wstring& key = keyOf(object); !key.empty()) text += L" \"" + key + L"\"";
  return text + L")";
}

std::wstring openStateText(const AcDbImpObject* object) {
  if (object->writer) return L"for write";
  if (object->readers > 0) return L"for read (" + decimal(object->readers) + L")";
  return L"closed";
}

static bool isOpen(const AcDbImpObject* object) { return object->readers > 0 || object->writer; }

bool requireReadable(const AcDbImpObject* object, const char* operation) {
  if (!object->resident || isOpen(object)) return true;
  breach(std::string(operation) + " on " + toUtf8(describeObject(object)) + ", which is not open");
  return false;
}

// Open for read only is a status the caller may meet (a failed upgrade it
// did not examine); not open at all is a use of a closed object.
bool requireWritable(const AcDbImpObject* object, const char* operation) {
  if (!object->resident || object->writer) return true;
  requireReadable(object, operation);
  return false;
}

void forceClose(AcDbImpObject* object) {
  object->readers = 0;
  object->writer = false;
}

// ---- The host's own API for building and reading a drawing ----

drawing::TagText tagsOf(const drawing::Object* object) { return db().tagsOf(*object); }

std::vector<DataGroup> dataOf(const drawing::Object* object) { return objectData(tagsOf(object)); }

std::wstring dataText(const drawing::Object* entity, int code) { return drawing::objectText(tagsOf(entity), code); }

DataGroup handlesForNames(const DataGroup& group) {
  if (group.value.kind != Value::Ename) return group;
  AcDbObjectId id = decodeName(group.value.name);
  return id.isNull() ? group : DataGroup{group.code, Value::of(idText(id))};
}

void addMissingLayer(const std::vector<DataGroup>& data) {
  for (const DataGroup& group : data)
    if (group.code == 8 && group.value.kind == Value::Str && isValidSymbolName(group.value.text) &&
        findRecord("LAYER", group.value.text) == nullptr)
      addLayer(group.value.text);
}

AcDbImpObject* newEntity(const std::vector<DataGroup>& data) {
  auto type = std::find_if(data.begin(), data.end(), [](const DataGroup& g) { return g.code == 0; });
  if (type == data.end() || type->value.kind != Value::Str || type->value.text.empty()) return nullptr;
  addMissingLayer(data);
  std::vector<DataGroup> kept = {*type};
  bool hasLayer = std::any_of(data.begin(), data.end(), [](const DataGroup& g) { return g.code == 8; });
  if (!hasLayer) kept.push_back(DataGroup{8, Value::of(L"0")});
  for (const DataGroup& group : data)
    if (group.code != 0 && group.code != 5 && group.code != -1) kept.push_back(handlesForNames(group));
  AcDbImpObject* entity = addObject(ObjectKind::Entity);
  setMadeData(entity, std::move(kept));
  return entity;
}

void setMadeData(AcDbImpObject* entity, std::vector<DataGroup> data) {
  // The owner and handle written last time go: new data has no handle (5).
  auto held = data.begin() + 1;
  if (held != data.end() && held->code == 330) ++held;
  if (held != data.end() && held->code == 5) data.erase(data.begin() + 1, held + 1);
  bool paper = std::any_of(data.begin(), data.end(), [](const DataGroup& g) {
    return g.code == 67 && g.value.kind == Value::Int && g.value.integer == 1;
  });
  Adesk::IntDbId owner = db().ownerOf(*entity);
  if (owner == 0) owner = spaceRecord(paper);
  auto handle = data.insert(data.begin() + 1, DataGroup{5, Value::of(idText(entity->id()))});
  if (owner != 0) data.insert(handle, DataGroup{330, Value::of(idText(AcDbObjectId().setFromOldId(owner)))});
  noteChange(entity);
  entity->text = madeTags(data);
}

ZQ_HOST_API AcDbObjectId addEntity(const std::vector<DataGroup>& data) {
  AcDbImpObject* entity = newEntity(data);
  if (entity == nullptr) return AcDbObjectId();
  entity->position = db().entityOrder.size();
  db().entityOrder.push_back(entity->handle);
  return entity->id();
}

namespace {

// A copy's data: the source's, without its handle, owner, reactors and
// extension dictionary. A hatch's copy has no link to the source's
// boundary objects, so it is not associative.
std::vector<DataGroup> cloneData(const AcDbImpObject* source) {
  std::vector<DataGroup> data;
  bool hatch = dataText(source, 0) == L"HATCH";
  for (DataGroup group : dataOf(source)) {
    if (group.code < 0 || group.code == 5 || group.code == 102 || group.code == 330 || group.code == 360) continue;
    if (hatch && (group.code == 71 || group.code == 97)) group.value = Value::of(0LL);
    data.push_back(std::move(group));
  }
  return data;
}

}  // namespace

ZQ_HOST_API AcDbObjectId cloneEntity(AcDbObjectId id) {
  AcDbImpObject* source = liveEntity(id);
  if (source == nullptr || source->subentity || isMadeType(dataText(source, 0))) return AcDbObjectId();
  std::vector<const AcDbImpObject*> parts = {source};
  const std::vector<Adesk::IntDbId>& order = db().entityOrder;
  for (std::size_t i = source->position + 1; db().ownerOf(*source) == 0 && i < order.size(); ++i) {
    const AcDbImpObject* part = db().find(order[i]);
    if (part == nullptr || !part->subentity) break;
    parts.push_back(part);
  }
  AcDbObjectId copy;
  for (const AcDbImpObject* part : parts) {
    AcDbImpObject* made = newEntity(cloneData(part));
    made->subentity = part != source;
    made->position = db().entityOrder.size();
    db().entityOrder.push_back(made->handle);
    if (copy.isNull()) copy = made->id();
  }
  return copy;
}

ZQ_HOST_API AcDbObjectId addEntity(const std::wstring& type, const std::wstring& layer) {
  return addEntity({DataGroup{0, Value::of(type)}, DataGroup{8, Value::of(layer)}});
}

ZQ_HOST_API std::vector<DataGroup> entityData(AcDbObjectId id) {
  AcDbImpObject* entity = findObject(id);
  if (entity == nullptr || entity->kind != ObjectKind::Entity) return {};
  return dataOf(entity);
}

// A SEQEND closes the subentities that follow the entity it ends: the
// nearest entity before it in the drawing's order that is none of them. A
// block definition's entities are not in that order; their SEQEND's owner
// (330) is the polyline or insert it ends.
ZQ_HOST_API AcDbObjectId sequenceStart(AcDbObjectId seqend) {
  AcDbImpObject* object = findObject(seqend);
  if (object == nullptr || dataText(object, 0) != L"SEQEND") return AcDbObjectId();
  const std::vector<Adesk::IntDbId>& order = db().entityOrder;
  if (object->kind == ObjectKind::Entity && object->position < order.size() &&
      order[object->position] == object->handle) {
    for (std::size_t i = object->position; i-- > 0;)
      if (AcDbImpObject* before = findObject(idOf(order[i])); before != nullptr && !before->subentity)
        return before->id();
    return AcDbObjectId();
  }
  AcDbImpObject* owner = findObject(objectByHandle(dataText(object, 330)));
  std::wstring type = owner != nullptr ? dataText(owner, 0) : std::wstring();
  return type == L"POLYLINE" || type == L"INSERT" ? owner->id() : AcDbObjectId();
}

namespace {

// An entity's subentities (an insert's attributes and their SEQEND, a
// polyline's vertices) go and come back with it.
void markWithParts(AcDbImpObject* entity, bool erased) {
  const std::vector<Adesk::IntDbId>& order = db().entityOrder;
  noteChange(entity);
  entity->erased = erased;
  for (std::size_t i = entity->position + 1; i < order.size(); ++i) {
    AcDbImpObject* part = findObject(idOf(order[i]));
    if (part == nullptr || !part->subentity) break;
    noteChange(part);
    part->erased = erased;
  }
}

}  // namespace

// Entities of a block definition are the block's, not the drawing's to
// delete; an insert's attributes are the insert's.
ZQ_HOST_API bool eraseEntity(AcDbObjectId id) {
  AcDbImpObject* entity = liveEntity(id);
  if (entity == nullptr || db().ownerOf(*entity) != 0 || entity->subentity) return false;
  markWithParts(entity, true);
  return true;
}

ZQ_HOST_API bool restoreEntity(AcDbObjectId id) {
  AcDbImpObject* entity = findObject(id);
  if (entity == nullptr || entity->kind != ObjectKind::Entity || !entity->erased || db().ownerOf(*entity) != 0 ||
      entity->subentity)
    return false;
  // One whose making UNDO took back is out of the drawing's order: gone for good.
  const std::vector<Adesk::IntDbId>& order = db().entityOrder;
  if (entity->position >= order.size() || order[entity->position] != entity->handle) return false;
  markWithParts(entity, false);
  return true;
}

ZQ_HOST_API bool entityInfo(AcDbObjectId id, EntityInfo& info) {
  AcDbImpObject* entity = findObject(id);
  if (entity == nullptr || entity->kind != ObjectKind::Entity) return false;
  info.id = id;
  info.handle = idText(id);
  info.type = dataText(entity, 0);
  info.layer = dataText(entity, 8);
  if (info.layer.empty()) info.layer = L"0";
  info.erased = entity->erased;
  return true;
}

ZQ_HOST_API std::vector<EntityInfo> entities() {
  std::vector<EntityInfo> out;
  for (Adesk::IntDbId raw : db().entityOrder) {
    EntityInfo info;
    if (AcDbImpObject* entity = liveEntity(AcDbObjectId().setFromOldId(raw)); entity && !entity->subentity) {
      entityInfo(entity->id(), info);
      out.push_back(info);
    }
  }
  return out;
}

ZQ_HOST_API std::vector<AcDbObjectId> entityIds() {
  std::vector<AcDbObjectId> ids;
  for (AcDbObjectId id = nextEntity(); !id.isNull(); id = nextEntity(id))
    if (!findObject(id)->subentity) ids.push_back(id);
  return ids;
}

ZQ_HOST_API AcDbObjectId nextEntity(AcDbObjectId after) {
  const std::vector<Adesk::IntDbId>& order = db().entityOrder;
  std::size_t i = 0;
  if (!after.isNull()) {
    AcDbImpObject* entity = findObject(after);
    if (entity == nullptr || entity->kind != ObjectKind::Entity) return AcDbObjectId();
    i = entity->position + 1;
  }
  for (; i < order.size(); ++i)
    if (AcDbImpObject* entity = liveEntity(AcDbObjectId().setFromOldId(order[i]))) return entity->id();
  return AcDbObjectId();
}

ZQ_HOST_API AcDbObjectId lastEntity() {
  const std::vector<Adesk::IntDbId>& order = db().entityOrder;
  for (std::size_t i = order.size(); i-- > 0;)
    if (AcDbImpObject* entity = liveEntity(AcDbObjectId().setFromOldId(order[i])); entity && !entity->subentity)
      return entity->id();
  return AcDbObjectId();
}

ZQ_HOST_API AcDbObjectId entityByHandle(const std::wstring& handle) {
  AcDbObjectId id = objectByHandle(handle);
  AcDbImpObject* entity = findObject(id);
  return entity != nullptr && entity->kind == ObjectKind::Entity ? id : AcDbObjectId();
}

ZQ_HOST_API AcDbObjectId objectByHandle(const std::wstring& handle) {
  unsigned long long value = 0;
  if (handle.empty() || handle.size() > 16) return AcDbObjectId();
  for (ACHAR c : handle) {
    ACHAR u = foldCase(c);
    int digit = u >= L'0' && u <= L'9' ? u - L'0' : u >= L'A' && u <= L'F' ? u - L'A' + 10 : -1;
    if (digit < 0) return AcDbObjectId();
    value = value * 16 + static_cast<unsigned long long>(digit);
  }
  AcDbObjectId id;
  id.setFromOldId(static_cast<Adesk::IntDbId>(value));
  return findObject(id) != nullptr ? id : AcDbObjectId();
}

ZQ_HOST_API AcDbObjectId entityByName(const ads_name name) {
  AcDbObjectId id = decodeName(name);
  AcDbImpObject* entity = findObject(id);
  return entity != nullptr && entity->kind == ObjectKind::Entity ? id : AcDbObjectId();
}

ZQ_HOST_API AcDbObjectId objectByName(const ads_name name) { return decodeName(name); }

ZQ_HOST_API void entityName(AcDbObjectId id, ads_name name) {
  AcDbImpObject* object = findObject(id);
  if (object == nullptr || object->unnameable) {
    ads_name_clear(name);
    return;
  }
  encodeName(id, name);
}

ZQ_HOST_API AcDbObjectId addGroup(const std::wstring& name, const std::vector<AcDbObjectId>& members, bool anonymous) {
  AcDbImpObject* group = addObject(ObjectKind::Group);
  if (addKey(group, name) != Acad::eOk) {
    db().remove(group->handle);
    return AcDbObjectId();
  }
  GroupState& state = *group->group;
  for (AcDbObjectId member : members) state.add(member.asOldId());
  state.anonymous = anonymous;
  return group->id();
}

ZQ_HOST_API AcDbObjectId addForeignEntry(const std::wstring& name) {
  AcDbImpObject* entry = addObject(ObjectKind::Foreign);
  if (addKey(entry, name) != Acad::eOk) {
    db().remove(entry->handle);
    return AcDbObjectId();
  }
  return entry->id();
}

ZQ_HOST_API std::vector<GroupInfo> groups() {
  std::vector<GroupInfo> out;
  for (const auto& entry : db().groupKeys) {
    AcDbImpObject* object = findObject(AcDbObjectId().setFromOldId(entry.second));
    if (object != nullptr && object->kind == ObjectKind::Group) out.push_back(infoOf(object));
  }
  return out;
}

ZQ_HOST_API bool groupInfo(const std::wstring& name, GroupInfo& info) {
  auto found = db().groupKeys.find(name);
  if (found == db().groupKeys.end()) return false;
  AcDbImpObject* object = findObject(AcDbObjectId().setFromOldId(found->second));
  if (object == nullptr || object->kind != ObjectKind::Group) return false;
  info = infoOf(object);
  return true;
}

ZQ_HOST_API bool groupInfo(AcDbObjectId id, GroupInfo& info) {
  AcDbImpObject* object = findObject(id);
  if (object == nullptr || object->kind != ObjectKind::Group || object->erased || keyOf(object).empty()) return false;
  info = infoOf(object);
  return true;
}

ZQ_HOST_API bool nextGroupKey(const std::wstring& after, std::wstring& key) {
  const auto& keys = db().groupKeys;
  for (auto it = after.empty() ? keys.begin() : keys.upper_bound(after); it != keys.end(); ++it)
    if (AcDbImpObject* entry = findObject(AcDbObjectId().setFromOldId(it->second));
        entry && entry->kind == ObjectKind::Group) {
      key = it->first;
      return true;
    }
  return false;
}

ZQ_HOST_API std::vector<std::wstring> dictionaryKeys() {
  std::vector<std::wstring> keys;
  for (const auto& entry : db().groupKeys) keys.push_back(entry.first);
  return keys;
}

ZQ_HOST_API AcDbObjectId groupDictionaryId() { return db().dictionary()->id(); }

ZQ_HOST_API void failOpenOf(AcDbObjectId id) {
  if (AcDbImpObject* object = findObject(id)) object->failOpen = true;
}

ZQ_HOST_API void makeUnnameable(AcDbObjectId id) {
  if (AcDbImpObject* object = findObject(id)) object->unnameable = true;
}

}  // namespace zqsim
