// LAYER's Rename: the layer's record takes the new name, and every entity
// on it names it so. The drawing's entities name their layer by its name
// (8), so each one on the layer is rewritten: in model and paper space and
// in block definitions, erased ones too, since an erased entity can come
// back. Each is rewritten where it is kept (its run of an opened file, or
// the text kept for a made object), as entmod rewrites it, and UNDO takes
// the rename back as it takes back any change.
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

}  // namespace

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
    auto* entity = static_cast<AcDbImpObject*>(object.get());
    if (entity->kind == ObjectKind::Entity && sameName(dataText(entity, 8), old)) rewrite(entity, 8, to);
  }
  noteEntityChange();
  return true;
}

}  // namespace zqsim
