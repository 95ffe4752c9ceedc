// The drawing's objects as entget and the dictionary functions see them:
// entities and file objects by their tags, groups and the group dictionary
// by their state now, so that a module's changes show at once.
#include "database.h"

#include <set>

#include "symbol_tables.h"

namespace zqsim {

namespace {

DataGroup text(int code, const std::wstring& value) { return DataGroup{code, Value::of(value)}; }
DataGroup integer(int code, long long value) { return DataGroup{code, Value::of(value)}; }

Adesk::IntDbId rootHandle() {
  const drawing::DrawingFile* file = db().file.get();
  return file != nullptr && file->rootDictionary != drawing::kNone ? file->runs[file->rootDictionary].id : 0;
}

std::vector<DataGroup> groupData(const GroupState& group, AcDbObjectId id) {
  std::wstring dictionary = idText(db().dictionary()->id());
  std::vector<DataGroup> data = {text(0, L"GROUP"),
                                 text(5, idText(id)),
                                 text(102, L"{ACAD_REACTORS"),
                                 text(330, dictionary),
                                 text(102, L"}"),
                                 text(330, dictionary),
                                 text(100, L"AcDbGroup"),
                                 text(300, group.description),
                                 integer(70, group.anonymous ? 1 : 0),
                                 integer(71, group.selectable ? 1 : 0)};
  for (Adesk::IntDbId member : group.members)
    if (liveEntity(idOf(member)) != nullptr) data.push_back(text(340, idText(idOf(member))));
  return data;
}

std::vector<DataGroup> groupDictionaryData() {
  std::vector<DataGroup> data = {text(0, L"DICTIONARY"), text(5, idText(db().dictionary()->id()))};
  if (Adesk::IntDbId root = rootHandle()) data.push_back(text(330, idText(AcDbObjectId().setFromOldId(root))));
  data.push_back(text(100, L"AcDbDictionary"));
  data.push_back(integer(281, 1));
  for (const auto& [key, handle] : db().groupKeys) {
    data.push_back(text(3, key));
    data.push_back(text(350, idText(AcDbObjectId().setFromOldId(handle))));
  }
  return data;
}

// A file dictionary's entries, one for each key: a key the file lists
// again (as keys compare, ignoring case) is passed over, as a look-up finds
// the first, and so is an empty key, which names where a walk begins, so
// that a walk from key to key ends. The root's "ACAD_GROUP"
// is the group dictionary the drawing uses.
std::vector<DictionaryEntry> fileEntries(const AcDbImpObject* dictionary) {
  const drawing::DrawingFile& file = *db().file;
  bool root = dictionary->run == file.rootDictionary;
  std::vector<DictionaryEntry> entries;
  std::set<std::wstring, KeyLess> listed;
  bool groupsListed = false;
  for (const drawing::DictionaryEntry& entry : drawing::dictionaryEntries(file, dictionary->run)) {
    if (entry.key.empty() || !listed.insert(entry.key).second) continue;
    AcDbObjectId id = AcDbObjectId().setFromOldId(entry.handle);
    if (root && entry.key == L"ACAD_GROUP") {
      groupsListed = true;
      id = db().dictionary()->id();
    }
    entries.push_back(DictionaryEntry{entry.key, id});
  }
  if (root && !groupsListed) entries.push_back(DictionaryEntry{L"ACAD_GROUP", db().dictionary()->id()});
  return entries;
}

// A record the host made: handle and owner (its table) after its type, as
// a drawing file has them.
std::vector<DataGroup> recordData(const AcDbImpObject* record) {
  std::vector<DataGroup> data = dataOf(record);
  std::string type = toUtf8(data[0].value.text);
  const SymbolTable* table = type == "TABLE" ? nullptr : findTable(type);
  auto at = data.insert(data.begin() + 1, text(type == "DIMSTYLE" ? 105 : 5, idText(record->id())));
  if (table != nullptr) data.insert(at + 1, text(330, idText(AcDbObjectId().setFromOldId(table->head))));
  return data;
}

}  // namespace

ZQ_HOST_API std::vector<DataGroup> objectData(AcDbObjectId id) {
  AcDbImpObject* object = findObject(id);
  if (object == nullptr || object->erased) return {};
  if (object == db().groupDictionary) return groupDictionaryData();
  switch (object->kind) {
    case ObjectKind::Entity: return entityData(id);
    case ObjectKind::Group: return groupData(*object->group, id);
    default: break;
  }
  if (object->run != drawing::kNone) return dataOf(object);
  if (!object->text.empty()) return recordData(object);
  return {text(0, L"XRECORD"), text(5, idText(id))};
}

ZQ_HOST_API AcDbObjectId namedObjectsId() { return AcDbObjectId().setFromOldId(rootHandle()); }

ZQ_HOST_API bool dictionaryEntry(AcDbObjectId dictionary, const std::wstring& key, DictionaryEntry& entry) {
  AcDbImpObject* object = findObject(dictionary);
  if (object == nullptr) return false;
  if (object == db().groupDictionary) {
    auto found = db().groupKeys.find(key);
    if (found == db().groupKeys.end()) return false;
    entry = DictionaryEntry{found->first, AcDbObjectId().setFromOldId(found->second)};
    return true;
  }
  if (object->run == drawing::kNone) return false;
  for (const DictionaryEntry& candidate : fileEntries(object))
    if (sameTextIgnoringCase(candidate.key, key)) {
      entry = candidate;
      return true;
    }
  return false;
}

ZQ_HOST_API bool nextDictionaryEntry(AcDbObjectId dictionary, const std::wstring& after, DictionaryEntry& entry) {
  AcDbImpObject* object = findObject(dictionary);
  if (object == nullptr) return false;
  if (object == db().groupDictionary) {
    const auto& keys = db().groupKeys;
    auto next = after.empty() ? keys.begin() : keys.upper_bound(after);
    if (next == keys.end()) return false;
    entry = DictionaryEntry{next->first, AcDbObjectId().setFromOldId(next->second)};
    return true;
  }
  if (object->run == drawing::kNone) return false;
  std::vector<DictionaryEntry> entries = fileEntries(object);
  std::size_t i = 0;
  if (!after.empty()) {
    while (i < entries.size() && entries[i].key != after) ++i;
    ++i;
  }
  if (i >= entries.size()) return false;
  entry = entries[i];
  return true;
}

}  // namespace zqsim
