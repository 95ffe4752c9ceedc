// What -LAYER changes that entmod cannot.
//
// Rename: the layer's record takes the new name, and every entity on it
// names it so. The drawing's entities name their layer by its name (8), so
// each one on the layer is rewritten: in model and paper space and in
// block definitions, erased ones too, since an erased entity can come back.
//
// Extended data: the host keeps a layer's description and transparency
// there, each under an application of its own, which the APPID table must
// hold.
//
// Each object is rewritten where it is kept (its run of an opened file, or
// the text kept for a made object), as entmod rewrites it, so that UNDO
// takes the change back as it takes back any.
#include <algorithm>

#include "object_data.h"
#include "symbol_tables.h"

namespace zqsim {

namespace {

bool sameName(const std::wstring& a, const std::wstring& b) {
  drawing::KeyLess less;
  return !less(a, b) && !less(b, a);
}

// The object's group under `code` set to `name`.
void rewrite(AcDbImpObject* object, int code, const std::wstring& name) {
  if (object->run != drawing::kNone) {
    std::vector<SourcedGroup> groups = sourcedData(tagsOf(object));
    for (SourcedGroup& g : groups)
      if (g.group.code == code) g.group.value = Value::of(name), g.begin = g.end = drawing::kNone;
    db().file->changedRuns[object->run] = rewrittenRun(*db().file, object->run, groups);
    return;
  }
  std::vector<DataGroup> data = objectData(tagsOf(object));
  for (DataGroup& g : data)
    if (g.code == code) g.value = Value::of(name);
  noteChange(object);
  object->text = madeTags(data);
}

const DataGroup& groupOf(const DataGroup& g) { return g; }
const DataGroup& groupOf(const SourcedGroup& g) { return g.group; }

// The groups without the application's extended data: from its 1001 to
// the next application's, or the end.
template <class Group>
void dropApplication(std::vector<Group>& groups, const std::wstring& application) {
  auto start = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
    return groupOf(g).code == 1001 && groupOf(g).value.kind == Value::Str && groupOf(g).value.text == application;
  });
  if (start == groups.end()) return;
  auto end = std::find_if(start + 1, groups.end(), [](const Group& g) { return groupOf(g).code == 1001; });
  groups.erase(start, end);
}

bool registerApplication(const std::wstring& application) {
  if (findRecord("APPID", application) != nullptr) return true;
  std::vector<DataGroup> data = {{0, Value::of(L"APPID")},
                                 {100, Value::of(L"AcDbSymbolTableRecord")},
                                 {100, Value::of(L"AcDbRegAppTableRecord")},
                                 {2, Value::of(application)},
                                 {70, Value::of(0LL)}};
  return !makeEntity(data).isNull();
}

}  // namespace

ZQ_HOST_API bool setLayerExtendedData(const std::wstring& layer, const std::wstring& application,
                                      const std::vector<DataGroup>& data) {
  AcDbImpObject* record = findRecord("LAYER", layer);
  if (record == nullptr || record->erased || application.empty() || !registerApplication(application)) return false;
  std::vector<DataGroup> added;
  if (!data.empty()) added.push_back({1001, Value::of(application)});
  added.insert(added.end(), data.begin(), data.end());
  if (record->run != drawing::kNone) {
    std::vector<SourcedGroup> groups = sourcedData(tagsOf(record));
    dropApplication(groups, application);
    for (const DataGroup& g : added) groups.push_back(SourcedGroup{g});
    db().file->changedRuns[record->run] = rewrittenRun(*db().file, record->run, groups);
  } else {
    std::vector<DataGroup> groups = objectData(tagsOf(record));
    dropApplication(groups, application);
    groups.insert(groups.end(), added.begin(), added.end());
    noteChange(record);
    record->text = madeTags(groups);
  }
  noteEntityChange();
  return true;
}

ZQ_HOST_API bool renameLayer(const std::wstring& from, const std::wstring& to) {
  AcDbImpObject* record = findRecord("LAYER", from);
  if (record == nullptr || record->erased || sameName(recordName(record), L"0") || !isValidSymbolName(to)) return false;
  AcDbImpObject* taken = findRecord("LAYER", to);
  if (taken != nullptr && taken != record) return false;
  std::wstring old = recordName(record);
  SymbolTable& table = *findTable("LAYER");
  table.byName.erase(old);
  table.byName[to] = record->handle;
  rewrite(record, 2, to);
  for (auto& [handle, object] : db().objects) {
    auto* entity = static_cast<AcDbImpObject*>(object);
    if (entity->kind == ObjectKind::Entity && sameName(dataText(entity, 8), old)) rewrite(entity, 8, to);
  }
  noteEntityChange();
  return true;
}

}  // namespace zqsim
