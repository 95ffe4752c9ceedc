// UNDO's history. The history keeps an image of every object and of the
// drawing's own records as they stood at the last checkpoint; a checkpoint
// compares the drawing with it and keeps, as the step, the images of what
// differs. A step costs what changed; a checkpoint reads the drawing once.
// Objects made since are not removed when undone but erased, as nothing
// names them any more: their handles are not used again.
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
  std::string text;
  std::optional<GroupState> group;
};

bool sameGroup(const GroupState& a, const GroupState& b) {
  return a.members == b.members && a.anonymous == b.anonymous && a.selectable == b.selectable &&
         a.description == b.description;
}

bool operator==(const ObjectImage& a, const ObjectImage& b) {
  if (a.present != b.present || a.erased != b.erased || a.subentity != b.subentity || a.position != b.position ||
      a.owner != b.owner || a.text != b.text || a.group.has_value() != b.group.has_value())
    return false;
  return !a.group || sameGroup(*a.group, *b.group);
}

ObjectImage imageOf(const AcDbImpObject& object) {
  ObjectImage image;
  image.present = true;
  image.erased = object.erased;
  image.subentity = object.subentity;
  image.position = object.position;
  image.owner = object.owner;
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
  object.owner = image.owner;
  object.text = image.text;
  if (object.group && image.group) {
    *object.group = *image.group;
    object.group->memberSet.clear();
    for (AcDbObjectId member : object.group->members) object.group->memberSet.insert(member.asOldId());
  }
}

// The drawing's records beside its objects. Where tblnext stands is not
// part of the drawing.
struct RecordsImage {
  std::vector<Adesk::IntDbId> entityOrder;
  GroupKeys groupKeys;
  std::unordered_map<Adesk::IntDbId, std::wstring> entryKeys;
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

bool operator==(const RecordsImage& a, const RecordsImage& b) {
  if (a.entityOrder != b.entityOrder || a.groupKeys != b.groupKeys || a.entryKeys != b.entryKeys ||
      a.blockBegins != b.blockBegins || a.changedRuns != b.changedRuns || a.tables.size() != b.tables.size() ||
      a.madeBlocks.size() != b.madeBlocks.size())
    return false;
  for (auto x = a.tables.begin(), y = b.tables.begin(); x != a.tables.end(); ++x, ++y)
    if (x->first != y->first || !sameTable(x->second, y->second)) return false;
  for (std::size_t i = 0; i < a.madeBlocks.size(); ++i)
    if (!sameBlock(a.madeBlocks[i], b.madeBlocks[i])) return false;
  return true;
}

RecordsImage recordsOf(const AcDbImpDatabase& d) {
  RecordsImage image{d.entityOrder, d.groupKeys, d.entryKeys, d.tables, d.blockBegins, d.madeBlocks, {}};
  if (d.file) image.changedRuns = d.file->changedRuns;
  return image;
}

void restoreRecords(AcDbImpDatabase& d, const RecordsImage& image) {
  d.entityOrder = image.entityOrder;
  d.groupKeys = image.groupKeys;
  d.entryKeys = image.entryKeys;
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
  std::unordered_map<Adesk::IntDbId, ObjectImage> baseline;
  RecordsImage records;
  std::vector<Step> steps;
};

namespace {

UndoHistory& history() {
  AcDbImpDatabase& d = db();
  if (!d.undo) {
    d.undo = std::make_shared<UndoHistory>();
    for (const auto& [handle, object] : d.objects) d.undo->baseline.emplace(handle, imageOf(*object));
    d.undo->records = recordsOf(d);
  }
  return *d.undo;
}

// What changed since the baseline, with the baseline brought up to now.
Step changesSinceBaseline(UndoHistory& h) {
  AcDbImpDatabase& d = db();
  Step step;
  for (const auto& [handle, object] : d.objects) {
    ObjectImage now = imageOf(*object);
    auto before = h.baseline.find(handle);
    if (before == h.baseline.end()) {
      step.objects.emplace_back(handle, ObjectImage());
      h.baseline.emplace(handle, std::move(now));
    } else if (!(before->second == now)) {
      step.objects.emplace_back(handle, std::move(before->second));
      before->second = std::move(now);
    }
  }
  // An object gone from the drawing (a block definition given up) was never in it.
  for (auto it = h.baseline.begin(); it != h.baseline.end();)
    it = d.objects.count(it->first) != 0 ? std::next(it) : h.baseline.erase(it);
  RecordsImage now = recordsOf(d);
  if (!(now == h.records)) {
    step.records = std::move(h.records);
    h.records = std::move(now);
  }
  return step;
}

}  // namespace

ZQ_HOST_API std::size_t undoCheckpoint() {
  UndoHistory& h = history();
  Step step = changesSinceBaseline(h);
  if (!step.objects.empty() || step.records) h.steps.push_back(std::move(step));
  return h.steps.size();
}

ZQ_HOST_API bool undoBackTo(std::size_t steps) {
  if (steps > undoCheckpoint()) return false;
  UndoHistory& h = history();
  AcDbImpDatabase& d = db();
  invalidateIterators();
  while (h.steps.size() > steps) {
    Step& step = h.steps.back();
    for (const auto& [handle, image] : step.objects) {
      auto found = d.objects.find(handle);
      if (found != d.objects.end()) restoreObject(*found->second, image);
    }
    if (step.records) restoreRecords(d, *step.records);
    h.steps.pop_back();
  }
  changesSinceBaseline(h);
  return true;
}

}  // namespace zqsim
