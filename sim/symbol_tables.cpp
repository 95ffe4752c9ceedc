// Symbol tables: those of a new drawing, look-ups by name, added records,
// and tblsearch's view of a record.
#include "symbol_tables.h"

#include <algorithm>

#include "entity_types.h"
#include "object_data.h"

namespace zqsim {

namespace {

DataGroup text(int code, const std::wstring& value) { return DataGroup{code, Value::of(value)}; }
DataGroup integer(int code, long long value) { return DataGroup{code, Value::of(value)}; }
DataGroup real(int code, double value) { return DataGroup{code, Value::ofReal(value)}; }
DataGroup point(int code, double x, double y) {
  return DataGroup{code, Value::list({Value::ofReal(x), Value::ofReal(y)})};
}

const wchar_t* subclassOf(const std::string& table) {
  static const std::map<std::string, const wchar_t*> subclasses = {
      {"VPORT", L"AcDbViewportTableRecord"},    {"LTYPE", L"AcDbLinetypeTableRecord"},
      {"LAYER", L"AcDbLayerTableRecord"},       {"STYLE", L"AcDbTextStyleTableRecord"},
      {"VIEW", L"AcDbViewTableRecord"},         {"UCS", L"AcDbUCSTableRecord"},
      {"APPID", L"AcDbRegAppTableRecord"},      {"DIMSTYLE", L"AcDbDimStyleTableRecord"},
      {"BLOCK_RECORD", L"AcDbBlockTableRecord"}};
  return subclasses.at(table);
}

// A record's data: its type, the markers, its name and flags, then `fields`.
std::vector<DataGroup> recordData(const std::string& table, const std::wstring& name, std::vector<DataGroup> fields) {
  std::vector<DataGroup> data = {text(0, std::wstring(table.begin(), table.end())), text(100, L"AcDbSymbolTableRecord"),
                                 text(100, subclassOf(table)), text(2, name)};
  if (table != "BLOCK_RECORD") data.push_back(integer(70, 0));
  data.insert(data.end(), fields.begin(), fields.end());
  return data;
}

void addDefault(Adesk::IntDbId handle, const std::string& table, const std::wstring& name,
                std::vector<DataGroup> fields = {}) {
  AcDbImpObject* record = addObject(ObjectKind::Foreign, handle);
  record->text = madeTags(recordData(table, name, std::move(fields)));
  SymbolTable& t = db().tables[table];
  t.records.push_back(handle);
  t.byName[name] = handle;
}

}  // namespace

void addDefaultTables() {
  const Adesk::IntDbId heads[] = {8, 5, 2, 3, 6, 7, 9, 0xA, 1};  // in the order of kTableNames
  for (std::size_t i = 0; i < 9; ++i) {
    AcDbImpObject* head = addObject(ObjectKind::Foreign, heads[i]);
    head->text = madeTags({text(0, L"TABLE"), text(2, fromUtf8(kTableNames[i]))});
    db().tables[kTableNames[i]].head = heads[i];
  }
  addDefault(0x10, "LAYER", L"0", {integer(62, 7), text(6, L"Continuous"), integer(370, -3)});
  addDefault(0x11, "STYLE", L"Standard",
             {real(40, 0), real(41, 1), real(50, 0), integer(71, 0), real(42, 2.5), text(3, L"txt"), text(4, L"")});
  addDefault(0x12, "APPID", L"ACAD");
  for (auto [handle, name, description] :
       {std::make_tuple(0x14, L"ByBlock", L""), std::make_tuple(0x15, L"ByLayer", L""),
        std::make_tuple(0x16, L"Continuous", L"Solid line")})
    addDefault(handle, "LTYPE", name, {text(3, description), integer(72, 65), integer(73, 0), real(40, 0)});
  addDefault(0x17, "DIMSTYLE", L"Standard");
  addDefault(0x18, "VPORT", L"*Active", {point(10, 0, 0), point(11, 1, 1), point(12, 0, 0), real(40, 10), real(41, 1)});
  addDefault(0x1F, "BLOCK_RECORD", L"*Model_Space");
  addDefault(0x1B, "BLOCK_RECORD", L"*Paper_Space");
}

SymbolTable* findTable(const std::string& name) {
  auto found = db().tables.find(name);
  return found == db().tables.end() ? nullptr : &found->second;
}

AcDbImpObject* findRecord(const std::string& table, const std::wstring& name) {
  SymbolTable* t = findTable(table);
  if (t == nullptr) return nullptr;
  auto found = t->byName.find(name);
  return found == t->byName.end() ? nullptr : findObject(AcDbObjectId().setFromOldId(found->second));
}

std::wstring recordName(const AcDbImpObject* record) { return dataText(record, 2); }

Adesk::IntDbId spaceRecord(bool paper) { return db().spaceRecord(paper); }

AcDbImpObject* addRecord(const std::string& table, std::vector<DataGroup> data) {
  SymbolTable* t = findTable(table);
  std::wstring name;
  for (const DataGroup& group : data)
    if (group.code == 2 && group.value.kind == Value::Str) name = group.value.text;
  if (t == nullptr || t->byName.count(name) != 0) return nullptr;
  AcDbImpObject* record = addObject(ObjectKind::Foreign);
  record->text = madeTags(data);
  t->records.push_back(record->handle);
  t->byName[name] = record->handle;
  return record;
}

AcDbImpObject* addBlockRecord(const std::wstring& name) {
  return addRecord("BLOCK_RECORD", recordData("BLOCK_RECORD", name, {}));
}

AcDbImpObject* addLayer(const std::wstring& name) {
  std::vector<DataGroup> data = {text(0, L"LAYER"), text(100, L"AcDbSymbolTableRecord"),
                                 text(100, L"AcDbLayerTableRecord"), text(2, name)};
  return completeEntityData(data) ? addRecord("LAYER", data) : nullptr;
}

bool isLayoutBlock(const std::wstring& name) {
  std::wstring upper;
  for (ACHAR c : name) upper += foldCase(c);
  return upper.rfind(L"*MODEL_SPACE", 0) == 0 || upper.rfind(L"*PAPER_SPACE", 0) == 0;
}

bool isValidSymbolName(const std::wstring& name) {
  if (name.empty() || name.size() > 255) return false;
  return name.find_first_of(L"<>/\\\":;?*|,=`") == std::wstring::npos;
}

// ---- tblsearch and tblnext ----

namespace {

// The table a name given to tblsearch means: its own, or BLOCK_RECORD for BLOCK.
std::string tableOf(const std::wstring& name) {
  std::string table;
  for (ACHAR c : name) table += static_cast<char>(c >= L'a' && c <= L'z' ? c - 32 : c);
  if (table == "BLOCK") return "BLOCK_RECORD";
  if (table == "BLOCK_RECORD" ||
      std::find(std::begin(kTableNames), std::end(kTableNames), table) == std::end(kTableNames))
    return "";
  return table;
}

bool listed(const std::string& table, AcDbImpObject* record) {
  return record != nullptr && !record->erased && (table != "BLOCK_RECORD" || !isLayoutBlock(recordName(record)));
}

// The fields of release 12's records, which tblsearch answers.
bool isRelease12Field(const std::string& type, int code) {
  if (code == 2 || code == 70) return true;
  if (type == "LAYER") return code == 62 || code == 6;
  if (type == "LTYPE") return code == 3 || code == 72 || code == 73 || code == 40 || code == 49;
  if (type == "STYLE")
    return code == 40 || code == 41 || code == 50 || code == 71 || code == 42 || code == 3 || code == 4;
  if (type == "VIEW") return (code >= 10 && code <= 12) || (code >= 40 && code <= 44) || code == 50 || code == 71;
  if (type == "UCS") return code >= 10 && code <= 12;
  if (type == "VPORT")
    return (code >= 10 && code <= 17) || (code >= 40 && code <= 44) || code == 50 || code == 51 ||
           (code >= 71 && code <= 78);
  if (type == "DIMSTYLE")
    return code == 3 || code == 4 || (code >= 40 && code <= 49) || (code >= 140 && code <= 149) ||
           (code >= 71 && code <= 79) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289);
  if (type == "BLOCK") return code == 10;
  return false;
}

std::vector<DataGroup> release12View(const std::string& type, const std::vector<DataGroup>& data) {
  std::vector<DataGroup> view = {text(0, std::wstring(type.begin(), type.end()))};
  for (const DataGroup& group : data)
    if (isRelease12Field(type, group.code)) view.push_back(group);
  return view;
}

// A block's entities: those after its BLOCK entity, up to its ENDBLK.
std::vector<AcDbObjectId> entitiesOf(const AcDbImpObject* begin) {
  std::vector<AcDbObjectId> ids;
  for (const BlockDefinition& made : db().madeBlocks)
    if (made.begin == begin->handle) {
      for (Adesk::IntDbId handle : made.entities) ids.push_back(AcDbObjectId().setFromOldId(handle));
      return ids;
    }
  const drawing::DrawingFile* file = db().file.get();
  if (file == nullptr || begin->run == drawing::kNone) return ids;
  for (std::size_t next = begin->run + 1; next < file->runs.size() && drawing::runType(*file, next) != "ENDBLK"; ++next)
    if (file->runs[next].id != 0) ids.push_back(AcDbObjectId().setFromOldId(file->runs[next].id));
  return ids;
}

}  // namespace

ZQ_HOST_API bool isSymbolTable(const std::wstring& table) { return !tableOf(table).empty(); }

ZQ_HOST_API AcDbObjectId tableRecord(const std::wstring& table, const std::wstring& name, bool setNext) {
  std::string t = tableOf(table);
  AcDbImpObject* record = t.empty() ? nullptr : findRecord(t, name);
  if (!listed(t, record)) return AcDbObjectId();
  if (setNext) {
    std::vector<Adesk::IntDbId>& records = db().tables[t].records;
    db().tables[t].cursor = std::find(records.begin(), records.end(), record->handle) - records.begin() + 1;
  }
  return record->id();
}

ZQ_HOST_API AcDbObjectId nextTableRecord(const std::wstring& table, bool rewind) {
  SymbolTable* t = findTable(tableOf(table));
  if (t == nullptr) return AcDbObjectId();
  if (rewind) t->cursor = 0;
  while (t->cursor < t->records.size()) {
    AcDbImpObject* record = findObject(AcDbObjectId().setFromOldId(t->records[t->cursor++]));
    if (listed(tableOf(table), record)) return record->id();
  }
  return AcDbObjectId();
}

ZQ_HOST_API std::vector<AcDbObjectId> tableRecords(const std::wstring& table) {
  std::vector<AcDbObjectId> ids;
  SymbolTable* t = findTable(tableOf(table));
  if (t == nullptr) return ids;
  for (Adesk::IntDbId handle : t->records)
    if (AcDbImpObject* record = findObject(AcDbObjectId().setFromOldId(handle)); listed(tableOf(table), record))
      ids.push_back(record->id());
  return ids;
}

ZQ_HOST_API std::vector<AcDbObjectId> blockEntities(const std::wstring& name) {
  auto begin = db().blockBegins.find(name);
  AcDbImpObject* block =
      begin == db().blockBegins.end() ? nullptr : findObject(AcDbObjectId().setFromOldId(begin->second));
  return block != nullptr ? entitiesOf(block) : std::vector<AcDbObjectId>();
}

namespace {

void eraseObject(Adesk::IntDbId handle) {
  AcDbImpObject* object = findObject(idOf(handle));
  if (object == nullptr) return;
  noteChange(object);
  object->erased = true;
}

// A block's BLOCK, entities and ENDBLK leave with its record; false, and
// nothing erased, for a definition whose parts the drawing cannot name
// (a file's without handles).
bool eraseDefinition(const std::wstring& name) {
  AcDbImpDatabase& d = db();
  auto begin = d.blockBegins.find(name);
  if (begin == d.blockBegins.end()) return false;
  AcDbImpObject* block = findObject(idOf(begin->second));
  auto made = std::find_if(d.madeBlocks.begin(), d.madeBlocks.end(),
                           [&](const BlockDefinition& b) { return b.begin == begin->second; });
  Adesk::IntDbId end = made != d.madeBlocks.end() ? made->end : 0;
  if (const drawing::DrawingFile* file = d.file.get(); end == 0 && file != nullptr && block->run != drawing::kNone) {
    std::size_t run = block->run + 1;
    while (run < file->runs.size() && drawing::runType(*file, run) != "ENDBLK") ++run;
    if (run < file->runs.size()) end = file->runs[run].id;
  }
  if (end == 0) return false;
  for (AcDbObjectId entity : entitiesOf(block)) eraseObject(entity.asOldId());
  if (made != d.madeBlocks.end()) d.madeBlocks.erase(made);
  eraseObject(end);
  eraseObject(begin->second);
  d.blockBegins.erase(begin);
  return true;
}

}  // namespace

// Pointers, soft and hard (340 to 369): a dimension style's arrow blocks
// and text style, a layout's block, and the like; and the handles of
// extended data (1005), as a dimension's style override names its arrow
// blocks. An owner (330) is not one: a block's own entities name its
// record so.
ZQ_HOST_API std::vector<AcDbObjectId> pointedTo() {
  std::vector<AcDbObjectId> ids;
  for (const auto& [handle, object] : db().objects) {
    if (object->erased) continue;
    for (const DataGroup& group : dataOf(object))
      if (((group.code >= 340 && group.code <= 369) || group.code == 1005) && group.value.kind == Value::Str)
        if (AcDbObjectId id = objectByHandle(group.value.text); !id.isNull()) ids.push_back(id);
  }
  return ids;
}

// Every live object's, and those of a file's objects that have no handle
// (a release 12 block's entities), which are not objects of their own.
ZQ_HOST_API std::vector<std::wstring> extendedDataApplications() {
  std::vector<std::wstring> names;
  auto note = [&names](const std::vector<DataGroup>& data) {
    for (const DataGroup& group : data)
      if (group.code == 1001 && group.value.kind == Value::Str) names.push_back(group.value.text);
  };
  for (const auto& [handle, object] : db().objects)
    if (!object->erased) note(dataOf(object));
  if (const drawing::DrawingFile* file = db().file.get())
    for (std::size_t run = 0; run < file->runs.size(); ++run)
      if (file->runs[run].id == 0) note(objectData(drawing::runText(*file, run)));
  return names;
}

ZQ_HOST_API bool purgeRecord(const std::wstring& table, const std::wstring& name) {
  std::string t = tableOf(table);
  AcDbImpObject* record = t.empty() ? nullptr : findRecord(t, name);
  if (!listed(t, record)) return false;
  std::wstring spelt = recordName(record);
  if (t == "BLOCK_RECORD" && !eraseDefinition(spelt)) return false;
  SymbolTable& records = db().tables[t];
  records.records.erase(std::find(records.records.begin(), records.records.end(), record->handle));
  records.byName.erase(spelt);
  records.cursor = 0;
  eraseObject(record->handle);
  noteEntityChange();
  return true;
}

ZQ_HOST_API AcDbObjectId newLayer(const std::wstring& name) {
  if (!isValidSymbolName(name) || findRecord("LAYER", name) != nullptr) return AcDbObjectId();
  AcDbImpObject* layer = addLayer(name);
  return layer != nullptr ? layer->id() : AcDbObjectId();
}

ZQ_HOST_API std::vector<DataGroup> tableRecordData(AcDbObjectId id) {
  AcDbImpObject* record = findObject(id);
  if (record == nullptr || record->erased) return {};
  std::string type = toUtf8(dataText(record, 0));
  if (type != "BLOCK_RECORD") return release12View(type, objectData(id));
  auto begin = db().blockBegins.find(recordName(record));
  if (begin == db().blockBegins.end()) return {text(0, L"BLOCK"), text(2, recordName(record)), integer(70, 0)};
  AcDbImpObject* block = findObject(AcDbObjectId().setFromOldId(begin->second));
  std::vector<DataGroup> view = release12View("BLOCK", objectData(block->id()));
  if (std::vector<AcDbObjectId> entities = entitiesOf(block); !entities.empty()) {
    ads_name name;
    encodeName(entities.front(), name);
    view.push_back(DataGroup{-2, Value::ename(name)});
  }
  return view;
}

// Entities of a file's block have no handle in a drawing of release 12:
// they are read from the file's runs, not looked up as objects.
ZQ_HOST_API std::vector<std::vector<DataGroup>> blockEntityData(const std::wstring& block) {
  std::vector<std::vector<DataGroup>> data;
  auto begin = db().blockBegins.find(block);
  if (begin == db().blockBegins.end()) return data;
  for (const BlockDefinition& made : db().madeBlocks)
    if (made.begin == begin->second) {
      for (Adesk::IntDbId entity : made.entities)
        data.push_back(dataOf(findObject(AcDbObjectId().setFromOldId(entity))));
      return data;
    }
  const AcDbImpObject* first = findObject(AcDbObjectId().setFromOldId(begin->second));
  const drawing::DrawingFile* file = db().file.get();
  if (first == nullptr || file == nullptr || first->run == drawing::kNone) return data;
  // A file cut short of its ENDBLK ends the block where its section or the next block begins.
  for (std::size_t run = first->run + 1; run < file->runs.size(); ++run) {
    std::string_view type = drawing::runType(*file, run);
    if (type == "ENDBLK" || type == "ENDSEC" || type == "BLOCK") break;
    data.push_back(objectData(drawing::runText(*file, run)));
  }
  return data;
}

ZQ_HOST_API std::wstring headerSetting(const std::string& variable) {
  const drawing::DrawingFile* file = db().file.get();
  if (file == nullptr) return L"";
  auto found = file->currentSettings.find(variable);
  return found == file->currentSettings.end() ? L"" : found->second.text;
}

ZQ_HOST_API void setCurrentSetting(const std::string& variable, const std::wstring& value) {
  db().currentSettings[variable] = value;
}

}  // namespace zqsim
