// UNDO's history. Between two checkpoints the host keeps the image of
// each object as it was before its first change (noteChange) and knows
// the objects made since by their handles, above the last one the drawing
// had; the drawing's own records (entity order, group keys, tables, block
// definitions) are compared with their image at the last checkpoint. A
// step costs what changed. Objects made since are not removed when undone
// but erased, as nothing names them any more: their handles are not used
// again.
#include <optional>

#include "database.h"

namespace zqsim {

namespace {

struct ObjectImage {
  bool present = false;  // false: the object was not made yet
  bool erased = false;
  bool subentity = false;
  std::size_t position = 0;
  Adesk::IntDbId owner = 0;
  drawing::OwnText text;
  std::optional<GroupState> group;
};

bool sameGroup(const GroupState& a, const GroupState& b) {
  return a.members == b.members && a.anonymous == b.anonymous && a.selectable == b.selectable &&
         a.description == b.description;
}

// Whether the object stands as its image has it, read in place: a
// checkpoint copies only what changed.
bool standsAs(const AcDbImpObject& object, const ObjectImage& image) {
  if (!image.present || image.erased != object.erased || image.subentity != object.subentity ||
      image.position != object.position || image.owner != db().ownerOf(object) || image.text != object.text ||
      image.group.has_value() != (object.group != nullptr))
    return false;
  return !image.group || sameGroup(*image.group, *object.group);
}

ObjectImage imageOf(const AcDbImpObject& object) {
  ObjectImage image;
  image.present = true;
  image.erased = object.erased;
  image.subentity = object.subentity;
  image.position = object.position;
  image.owner = db().ownerOf(object);
  image.text = object.text;
  if (object.group) image.group = *object.group;
  return image;
}

void restoreObject(AcDbImpObject& object, const ObjectImage& image) {
  if (!image.present) {
    object.erased = true;
    return;
  }
  object.erased = image.erased;
  object.subentity = image.subentity;
  object.position = image.position;
  db().setOwner(object, image.owner);
  object.text = image.text;
  if (object.group && image.group) *object.group = *image.group;
}

// The drawing's records beside its objects. Where tblnext stands is not
// part of the drawing. The entity order only grows while a drawing is
// open: its length is its image.
struct RecordsImage {
  std::size_t entities = 0;
  GroupKeys groupKeys;
  drawing::EntryKeys::Copy entryKeys;
  std::map<std::string, SymbolTable> tables;
  std::map<std::wstring, Adesk::IntDbId, KeyLess> blockBegins;
  std::vector<BlockDefinition> madeBlocks;
  std::unordered_map<std::size_t, std::string> changedRuns;  // of an opened drawing's file
};

bool sameTable(const SymbolTable& a, const SymbolTable& b) {
  return a.head == b.head && a.records == b.records && a.byName == b.byName && a.endRun == b.endRun;
}

bool sameBlock(const BlockDefinition& a, const BlockDefinition& b) {
  return a.record == b.record && a.begin == b.begin && a.end == b.end && a.entities == b.entities;
}

// Whether the drawing's records stand as the image has them, read in place.
bool recordsStandAs(const AcDbImpDatabase& d, const RecordsImage& image) {
  if (d.entityOrder.size() != image.entities || d.groupKeys != image.groupKeys || d.entryKeys != image.entryKeys ||
      d.blockBegins != image.blockBegins || d.tables.size() != image.tables.size() ||
      d.madeBlocks.size() != image.madeBlocks.size())
    return false;
  if (d.file && d.file->changedRuns != image.changedRuns) return false;
  for (auto x = d.tables.begin(), y = image.tables.begin(); x != d.tables.end(); ++x, ++y)
    if (x->first != y->first || !sameTable(x->second, y->second)) return false;
  for (std::size_t i = 0; i < d.madeBlocks.size(); ++i)
    if (!sameBlock(d.madeBlocks[i], image.madeBlocks[i])) return false;
  return true;
}

RecordsImage recordsOf(const AcDbImpDatabase& d) {
  RecordsImage image{d.entityOrder.size(), d.groupKeys, d.entryKeys.copy(), d.tables, d.blockBegins, d.madeBlocks, {}};
  if (d.file) image.changedRuns = d.file->changedRuns;
  return image;
}

void restoreRecords(AcDbImpDatabase& d, const RecordsImage& image) {
  d.entityOrder.resize(image.entities);
  d.groupKeys = image.groupKeys;
  d.entryKeys.restore(image.entryKeys, d.groupKeys);
  for (auto& [name, table] : image.tables) {
    std::size_t cursor = d.tables[name].cursor;
    d.tables[name] = table;
    d.tables[name].cursor = std::min(cursor, table.records.size());
  }
  d.blockBegins = image.blockBegins;
  d.madeBlocks = image.madeBlocks;
  if (d.file) d.file->changedRuns = image.changedRuns;
}

struct Step {
  std::vector<std::pair<Adesk::IntDbId, ObjectImage>> objects;  // as they were before it
  std::optional<RecordsImage> records;
};

}  // namespace

struct UndoHistory {
  std::unordered_map<Adesk::IntDbId, ObjectImage> before;  // the step under way: images before its changes
  Adesk::IntDbId firstMade = 0;                            // objects from this handle on were made in it
  RecordsImage records;                                    // as at the last checkpoint
  std::vector<Step> steps;
};

namespace {

UndoHistory& history() {
  AcDbImpDatabase& d = db();
  if (!d.undo) {
    d.undo = std::make_shared<UndoHistory>();
    d.undo->firstMade = d.nextHandle;
    d.undo->records = recordsOf(d);
  }
  return *d.undo;
}

// What changed since the last checkpoint; the next step begins.
Step changesSinceCheckpoint(UndoHistory& h) {
  AcDbImpDatabase& d = db();
  Step step;
  for (auto& [handle, image] : h.before) {
    const AcDbImpObject* object = d.find(handle);
    if (object != nullptr && !standsAs(*object, image)) step.objects.emplace_back(handle, std::move(image));
  }
  for (Adesk::IntDbId handle = h.firstMade; handle < d.nextHandle; ++handle)
    if (d.find(handle) != nullptr) step.objects.emplace_back(handle, ObjectImage());
  h.before.clear();
  h.firstMade = d.nextHandle;
  if (!recordsStandAs(d, h.records)) {
    step.records = std::move(h.records);
    h.records = recordsOf(d);
  }
  return step;
}

}  // namespace

void noteChange(AcDbImpObject* object) {
  noteEntityChange();
  AcDbImpDatabase& d = db();
  if (object->kind == ObjectKind::Group) noteGroupsChanged();
  if (!d.undo || object->handle >= d.undo->firstMade) return;
  d.undo->before.emplace(object->handle, imageOf(*object));
}

ZQ_HOST_API std::size_t undoCheckpoint() {
  UndoHistory& h = history();
  Step step = changesSinceCheckpoint(h);
  if (!step.objects.empty() || step.records) h.steps.push_back(std::move(step));
  return h.steps.size();
}

ZQ_HOST_API bool undoBackTo(std::size_t steps) {
  if (steps > undoCheckpoint()) return false;
  UndoHistory& h = history();
  AcDbImpDatabase& d = db();
  invalidateIterators();
  noteGroupsChanged();
  while (h.steps.size() > steps) {
    Step& step = h.steps.back();
    for (const auto& [handle, image] : step.objects) {
      if (AcDbImpObject* found = d.find(handle)) restoreObject(*found, image);
    }
    if (step.records) restoreRecords(d, *step.records);
    h.steps.pop_back();
  }
  noteEntityChange();
  changesSinceCheckpoint(h);  // what the undoing changed is no step
  return true;
}

ZQ_HOST_API void undoForget() { db().undo.reset(); }

}  // namespace zqsim
