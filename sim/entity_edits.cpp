// entmake and entmod in the host: data checked and completed by the table
// of entity types, then added, or merged into the entity it names. An
// entity read from a file keeps its tags: entmod rewrites the groups it
// changes and puts new ones where their subclass has them, so that the
// file saves with every other byte as it came.
#include <algorithm>
#include <map>

#include "database.h"
#include "entity_types.h"
#include "object_data.h"
#include "symbol_tables.h"

namespace zqsim {

namespace {

// An entity of a block definition has no space of its own.
std::vector<DataGroup> withoutSpace(std::vector<DataGroup> data) {
  data.erase(std::remove_if(data.begin(), data.end(), [](const DataGroup& g) { return g.code == 67 || g.code == 410; }),
             data.end());
  return data;
}

// A block definition under way is the host's until its ENDBLK: its BLOCK
// and entities are kept out of sight (erased, owned by the BLOCK), and
// given up whole when it is cancelled or anything of it is refused.
AcDbObjectId beginBlock(const std::vector<DataGroup>& data) {
  BlockDefinition& pending = db().pendingBlock;
  if (cancelBlock() || findTable("BLOCK_RECORD") == nullptr) return AcDbObjectId();
  AcDbImpObject* begin = addObject(ObjectKind::Foreign);
  begin->text = madeTags(withoutSpace(data));
  begin->erased = true;
  pending.begin = begin->handle;
  return begin->id();
}

AcDbObjectId addToBlock(const std::vector<DataGroup>& data) {
  AcDbImpObject* entity = newEntity(withoutSpace(data));
  entity->erased = true;
  db().setOwner(*entity, db().pendingBlock.begin);
  setMadeData(entity, dataOf(entity));
  db().pendingBlock.entities.push_back(entity->handle);
  return entity->id();
}

AcDbObjectId endBlock(const std::vector<DataGroup>& data, std::wstring& name) {
  AcDbImpDatabase& d = db();
  BlockDefinition block = d.pendingBlock;
  d.pendingBlock = BlockDefinition();
  AcDbImpObject* begin = findObject(AcDbObjectId().setFromOldId(block.begin));
  name = dataText(begin, 2);
  AcDbImpObject* record = addBlockRecord(name);
  AcDbImpObject* end = addObject(ObjectKind::Foreign);
  end->text = madeTags(withoutSpace(data));
  block.record = record->handle;
  block.end = end->handle;
  noteChange(begin);
  begin->erased = false;
  for (Adesk::IntDbId handle : block.entities) {
    AcDbImpObject* entity = findObject(AcDbObjectId().setFromOldId(handle));
    noteChange(entity);
    entity->erased = false;
    d.setOwner(*entity, block.record);
    setMadeData(entity, dataOf(entity));
  }
  d.blockBegins[name] = block.begin;
  d.madeBlocks.push_back(block);
  return end->id();
}

// An insert with attributes is the host's until its SEQEND, as a block
// definition is until its ENDBLK: the insert, its ATTRIBs and the SEQEND
// are kept out of sight (erased, out of the drawing's order) and enter it
// together, the ATTRIBs and SEQEND owned by the insert and following it as
// its subentities.
bool followedByAttributes(const std::vector<DataGroup>& data) {
  return std::any_of(data.begin(), data.end(), [](const DataGroup& g) { return g.code == 66 && g.value.integer == 1; });
}

AcDbObjectId beginInsert(const std::vector<DataGroup>& data) {
  AcDbImpObject* header = newEntity(data);
  header->erased = true;
  db().pendingInsert = PendingInsert{header->handle, {}};
  return header->id();
}

AcDbObjectId addToInsert(const std::vector<DataGroup>& data) {
  PendingInsert& pending = db().pendingInsert;
  AcDbImpObject* part = newEntity(data);
  part->erased = true;
  part->subentity = true;
  db().setOwner(*part, pending.header);
  setMadeData(part, dataOf(part));
  pending.parts.push_back(part->handle);
  return part->id();
}

AcDbObjectId endInsert(const std::vector<DataGroup>& data) {
  AcDbObjectId end = addToInsert(data);
  PendingInsert pending = db().pendingInsert;
  db().pendingInsert = PendingInsert();
  std::vector<Adesk::IntDbId>& order = db().entityOrder;
  pending.parts.insert(pending.parts.begin(), pending.header);
  for (Adesk::IntDbId handle : pending.parts) {
    AcDbImpObject* entity = findObject(idOf(handle));
    entity->erased = false;
    entity->position = order.size();
    order.push_back(handle);
  }
  return end;
}

// What was made of something given up never was in the drawing: it goes.
bool forget(Adesk::IntDbId first, const std::vector<Adesk::IntDbId>& rest) {
  if (first == 0) return false;
  db().remove(first);
  for (Adesk::IntDbId handle : rest) db().remove(handle);
  return true;
}

// Within an insert under way only its ATTRIBs and SEQEND are taken; an
// ATTRIB or SEQEND belongs to no other place. An insert with attributes is
// not made inside a block definition here.
bool fitsWhatIsUnderWay(const std::wstring& type, const std::vector<DataGroup>& data) {
  bool part = type == L"ATTRIB" || type == L"SEQEND";
  if (db().pendingInsert.header != 0) return part;
  if (part) return false;
  return !(type == L"INSERT" && followedByAttributes(data) && db().pendingBlock.begin != 0);
}

}  // namespace

ZQ_HOST_API AcDbObjectId makeEntity(const std::vector<DataGroup>& data, std::wstring* endedBlock) {
  std::vector<DataGroup> complete = data;
  bool pending = db().pendingBlock.begin != 0;
  if (!completeEntityData(complete) || !fitsWhatIsUnderWay(complete[0].value.text, complete)) {
    cancelBlock();  // what a definition under way is given must be right, or none of it is
    return AcDbObjectId();
  }
  const std::wstring& type = complete[0].value.text;
  if (type == L"ATTRIB") return addToInsert(complete);
  if (type == L"SEQEND") return endInsert(complete);
  if (isRecordType(type)) {
    AcDbImpObject* record = cancelBlock() ? nullptr : addRecord(toUtf8(type), complete);
    return record != nullptr ? record->id() : AcDbObjectId();
  }
  if (type == L"BLOCK") return beginBlock(complete);
  if (type == L"ENDBLK") {
    std::wstring name;
    if (!pending) return AcDbObjectId();
    AcDbObjectId end = endBlock(complete, name);
    if (endedBlock != nullptr) *endedBlock = name;
    return end;
  }
  if (pending) return addToBlock(complete);
  return followedByAttributes(complete) ? beginInsert(complete) : addEntity(complete);
}

// A block definition under way is given up, and so is an insert with
// attributes under way.
ZQ_HOST_API bool cancelBlock() {
  AcDbImpDatabase& d = db();
  PendingInsert insert = d.pendingInsert;
  BlockDefinition block = d.pendingBlock;
  d.pendingInsert = PendingInsert();
  d.pendingBlock = BlockDefinition();
  bool insertForgotten = forget(insert.header, insert.parts);
  return forget(block.begin, block.entities) || insertForgotten;
}

ZQ_HOST_API bool redefineBlock(const std::wstring& name, const Value& base,
                               const std::vector<std::vector<DataGroup>>& entities) {
  AcDbImpDatabase& d = db();
  auto begin = d.blockBegins.find(name);
  if (begin == d.blockBegins.end() || d.pendingBlock.begin != 0 || d.pendingInsert.header != 0) return false;
  auto block = std::find_if(d.madeBlocks.begin(), d.madeBlocks.end(),
                            [&](const BlockDefinition& made) { return made.begin == begin->second; });
  if (block == d.madeBlocks.end()) return false;
  std::vector<std::vector<DataGroup>> completed;
  for (std::vector<DataGroup> data : entities) {
    if (!completeEntityData(data)) return false;
    const std::wstring& type = data[0].value.text;
    bool plain = !isRecordType(type) && type != L"BLOCK" && type != L"ENDBLK" && type != L"ATTRIB" &&
                 type != L"SEQEND" && !followedByAttributes(data);
    if (!plain) return false;
    completed.push_back(std::move(data));
  }
  AcDbImpObject* blockBegin = findObject(idOf(block->begin));
  std::vector<DataGroup> beginData = dataOf(blockBegin);
  for (DataGroup& group : beginData)
    if (group.code == 10) group.value = base;
  noteChange(blockBegin);
  blockBegin->text = madeTags(beginData);
  for (Adesk::IntDbId old : block->entities) {
    AcDbImpObject* entity = findObject(idOf(old));
    noteChange(entity);
    entity->erased = true;
  }
  block->entities.clear();
  for (const std::vector<DataGroup>& data : completed) {
    AcDbImpObject* entity = newEntity(withoutSpace(data));
    d.setOwner(*entity, block->record);
    setMadeData(entity, dataOf(entity));
    block->entities.push_back(entity->handle);
  }
  noteEntityChange();
  return true;
}

namespace {

using Groups = std::vector<SourcedGroup>;

struct Change {
  DataGroup group;
  bool field;  // a field of the type; otherwise a group it must already hold as it is
};

SourcedGroup fresh(const DataGroup& group) { return SourcedGroup{group, drawing::kNone, drawing::kNone}; }

// The groups entmod changes: the entity's name, type and handle only name
// it (a different type or handle is refused); what the host keeps itself
// (structure, internal fields) is passed over; groups a made type does not have are left out, as
// entmake leaves them.
bool changesOf(const std::vector<DataGroup>& data, const std::wstring& type, AcDbObjectId id,
               std::vector<Change>& changes) {
  for (const DataGroup& given : data) {
    if (given.code == -1) continue;
    if (given.code == 0 || given.code == 5) {
      const std::wstring& own = given.code == 0 ? type : idText(id);
      if (given.value.kind != Value::Str || !sameTextIgnoringCase(given.value.text, own)) return false;
      continue;
    }
    if (given.code == -3) return false;
    if (isStructureCode(given.code) || given.code < 0 || isInternalField(type, given.code)) continue;
    DataGroup group = handlesForNames(given);
    GroupFit fit = completeGroup(type, group);
    if (fit == GroupFit::Refused) return false;
    if (fit == GroupFit::Other && isMadeType(type)) continue;
    changes.push_back(Change{group, fit == GroupFit::Field});
  }
  return true;
}

// Where a new field goes: within its subclass, after the last field that
// comes before it; at the subclass's start when none does. Data without
// markers (release 12) is one subclass after its leading structure.
std::size_t placeOf(const std::wstring& type, int code, const Groups& groups) {
  std::wstring marker = fieldSubclass(type, code);
  std::size_t start = groups.size();
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups[i].group.code == 100 && groups[i].group.value.text == marker) {
      start = i + 1;
      break;
    }
  if (start == groups.size()) {
    start = 1;
    while (start < groups.size() && isStructureCode(groups[start].group.code)) ++start;
  }
  int rank = fieldRank(type, code);
  std::size_t at = start;
  for (std::size_t i = start;
       i < groups.size() && groups[i].group.code != 100 && groups[i].group.code != 101 && groups[i].group.code < 1000;
       ++i) {
    int other = fieldRank(type, groups[i].group.code);
    if (other >= 0 && other < rank) at = i + 1;
  }
  return at;
}

// A list field given at all is given whole: its old groups go, the new
// ones stand where the first of the old stood. A new group equal to the
// old one in its place keeps the old one's text.
void replaceList(const std::wstring& type, const std::vector<int>& codes, const std::vector<Change>& changes,
                 Groups& groups) {
  auto inList = [&](int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
  auto first = std::find_if(groups.begin(), groups.end(), [&](const SourcedGroup& g) { return inList(g.group.code); });
  std::size_t at =
      first != groups.end() ? static_cast<std::size_t>(first - groups.begin()) : placeOf(type, codes[0], groups);
  Groups kept, old, list;
  for (const SourcedGroup& group : groups) (inList(group.group.code) ? old : kept).push_back(group);
  for (const Change& change : changes) {
    if (!inList(change.group.code)) continue;
    std::size_t i = list.size();
    bool same = i < old.size() && old[i].group.code == change.group.code && old[i].group.value == change.group.value;
    list.push_back(same ? old[i] : fresh(change.group));
  }
  kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), list.begin(), list.end());
  groups = std::move(kept);
}

// New vertices are counted anew, unless the data gives the count itself
// (which must then be theirs).
void recount(const std::wstring& type, const std::vector<Change>& changes, Groups& groups) {
  if (std::any_of(changes.begin(), changes.end(), [&](const Change& c) { return isVertexCount(type, c.group.code); }))
    return;
  long long vertices =
      std::count_if(groups.begin(), groups.end(), [](const SourcedGroup& g) { return g.group.code == 10; });
  for (SourcedGroup& group : groups)
    if (isVertexCount(type, group.group.code) && !(group.group.value == Value::of(vertices)))
      group = fresh(DataGroup{group.group.code, Value::of(vertices)});
}

// A new value for a group of a type the host does not model, in the
// shape of the one the entity holds (a real for a real, a point of as
// many coordinates, all reals), so that its file's tags stay as the type
// has them; false when it has another shape.
bool heldShape(const Value& held, Value& given) {
  auto number = [](const Value& v) { return v.kind == Value::Int || v.kind == Value::Real; };
  if (held.kind == Value::Real && given.kind == Value::Int) given = Value::ofReal(static_cast<double>(given.integer));
  if (held.kind != given.kind) return false;
  if (held.kind != Value::List) return true;
  if (held.items.size() != given.items.size() || !std::all_of(given.items.begin(), given.items.end(), number))
    return false;
  for (Value& item : given.items)
    if (item.kind == Value::Int) item = Value::ofReal(static_cast<double>(item.integer));
  return true;
}

// The color is one property kept in two groups: a color index (62) given
// without a true color (420) makes the color that index, as the host's
// entmod sets it.
void dropReplacedTrueColor(const std::vector<Change>& changes, Groups& groups) {
  auto given = [&](int code) {
    return std::any_of(changes.begin(), changes.end(), [&](const Change& c) { return c.group.code == code; });
  };
  if (!given(62) || given(420)) return;
  groups.erase(std::remove_if(groups.begin(), groups.end(), [](const SourcedGroup& g) { return g.group.code == 420; }),
               groups.end());
}

// The n-th group given of a code stands for the entity's n-th of it, as
// entget listed them (an MTEXT's embedded object repeats its codes); more
// than the entity has of a field stand for its last, so that the last
// value given wins. A field the entity lacks is added where it belongs. A
// group of a type the host does not model must be one the entity holds:
// it may take a new value of the same shape in its place.
bool merge(const std::wstring& type, const std::vector<Change>& changes, Groups& groups) {
  dropReplacedTrueColor(changes, groups);
  std::vector<int> vertexCodes, listCodes;
  for (const Change& change : changes) {
    int code = change.group.code;
    if (!change.field || !isListField(type, code)) continue;
    std::vector<int>& codes = isVertexCode(type, code) ? vertexCodes : listCodes;
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  for (int code : listCodes) replaceList(type, {code}, changes, groups);
  if (!vertexCodes.empty()) {
    if (std::find(vertexCodes.begin(), vertexCodes.end(), 10) == vertexCodes.end()) return false;
    std::vector<int> all = vertexCodes;  // and those only the old vertices have
    for (const SourcedGroup& group : groups)
      if (isVertexCode(type, group.group.code) && std::find(all.begin(), all.end(), group.group.code) == all.end())
        all.push_back(group.group.code);
    replaceList(type, all, changes, groups);
    recount(type, changes, groups);
  }
  std::map<int, std::size_t> seen;  // the groups given of each code so far
  for (const Change& change : changes) {
    const DataGroup& group = change.group;
    if (change.field && isListField(type, group.code)) continue;
    std::size_t occurrence = seen[group.code]++;
    std::size_t held =
        std::count_if(groups.begin(), groups.end(), [&](const SourcedGroup& g) { return g.group.code == group.code; });
    if (change.field && held > 0 && occurrence >= held) occurrence = held - 1;
    auto at = groups.begin();
    for (std::size_t n = 0; at != groups.end(); ++at)
      if (at->group.code == group.code && n++ == occurrence) break;
    if (!change.field) {
      DataGroup given = group;
      if (at == groups.end() || !heldShape(at->group.value, given.value)) return false;
      if (!(at->group.value == given.value)) *at = fresh(given);
      continue;
    }
    if (at == groups.end()) {
      groups.insert(groups.begin() + static_cast<std::ptrdiff_t>(placeOf(type, group.code, groups)), fresh(group));
    } else if (!(at->group.value == group.value)) {
      *at = fresh(group);
    }
  }
  return true;
}

// What entmod may change: an entity in the drawing, or a record of a table
// whose records entmake makes.
AcDbImpObject* modifiable(const std::vector<DataGroup>& data) {
  auto named = std::find_if(data.begin(), data.end(), [](const DataGroup& g) { return g.code == -1; });
  if (named == data.end() || named->value.kind != Value::Ename) return nullptr;
  AcDbImpObject* object = findObject(decodeName(named->value.name));
  if (object == nullptr || object->erased) return nullptr;
  if (object->kind == ObjectKind::Entity) return object;
  std::wstring type = dataText(object, 0);
  bool record = object->kind == ObjectKind::Foreign && isRecordType(type) &&
                findRecord(toUtf8(type), recordName(object)) == object;
  return record ? object : nullptr;
}

}  // namespace

// A record keeps its name: the drawing's entities name their layers and
// styles by it.
ZQ_HOST_API bool modifyEntity(const std::vector<DataGroup>& data) {
  AcDbImpObject* object = modifiable(data);
  if (object == nullptr) return false;
  std::wstring type = dataText(object, 0);
  std::vector<Change> changes;
  if (!changesOf(data, type, object->id(), changes)) return false;
  Groups groups = sourcedData(tagsOf(object));
  if (!merge(type, changes, groups)) return false;
  std::vector<DataGroup> merged;
  for (const SourcedGroup& group : groups) merged.push_back(group.group);
  // A record keeps its extended data (a layer's transparency, its
  // description), which is no field of its type.
  auto extendedStart =
      std::find_if(merged.begin(), merged.end(), [](const DataGroup& g) { return g.code == 1001; });
  std::vector<DataGroup> extended(extendedStart, merged.end());
  if (isMadeType(type) && !completeEntityData(merged)) return false;
  if (db().ownerOf(*object) != 0 && !object->subentity) merged = withoutSpace(merged);
  if (object->kind != ObjectKind::Entity) {
    auto name = std::find_if(merged.begin(), merged.end(), [](const DataGroup& g) { return g.code == 2; });
    if (name == merged.end() || name->value.text != recordName(object)) return false;
  }
  addMissingLayer(merged);
  noteEntityChange();
  if (object->run != drawing::kNone)
    db().file->changedRuns[object->run] = rewrittenRun(*db().file, object->run, groups);
  else if (object->kind == ObjectKind::Entity) setMadeData(object, std::move(merged));
  else {
    noteChange(object);
    merged.insert(merged.end(), extended.begin(), extended.end());
    object->text = madeTags(merged);
  }
  return true;
}

}  // namespace zqsim
