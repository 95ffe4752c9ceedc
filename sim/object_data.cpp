// The drawing's objects as entget and the dictionary functions see them:
// entities and file objects by their tags, groups and the group dictionary
// by their state now, so that a module's changes show at once.
#include "database.h"

#include <algorithm>
#include <set>
#include <unordered_map>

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
                                 text(300, group.description.str()),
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

// Which groups of the dictionary hold each entity, by handle, as the saved
// drawing's reactors will name them. A walk of every group is too much for
// each entget of a loop, so the answer is kept until the groups may have
// changed: in another drawing, after a host operation (every change the
// module makes is one) or when noteGroupsChanged says so (the host's own
// edits, a key added or taken away, a step undone).
struct Holders {
  Adesk::Int64 drawing = 0;
  long long operations = -1;
  unsigned long long edits = 0;
  std::unordered_map<Adesk::IntDbId, std::vector<Adesk::IntDbId>> holding;
};

unsigned long long g_groupEdits = 0;

const std::vector<Adesk::IntDbId>& groupsHolding(AcDbObjectId entity) {
  static Holders holders;
  if (holders.drawing != db().nameTag || holders.operations != hostOperations() || holders.edits != g_groupEdits) {
    holders = Holders{db().nameTag, hostOperations(), g_groupEdits, {}};
    for (const auto& [key, handle] : db().groupKeys) {
      AcDbImpObject* group = db().find(handle);
      if (group == nullptr || group->erased || !group->group) continue;
      for (Adesk::IntDbId member : group->group->members) holders.holding[member].push_back(handle);
    }
    for (auto& [member, groups] : holders.holding) std::sort(groups.begin(), groups.end());
  }
  static const std::vector<Adesk::IntDbId> none;
  auto found = holders.holding.find(entity.asOldId());
  return found == holders.holding.end() ? none : found->second;
}

bool isStructureText(const DataGroup& group, const wchar_t* text) {
  return group.code == 102 && group.value.kind == Value::Str && group.value.text == text;
}

// An entity's reactor block names the groups that hold it now, so that a
// script finds an entity's groups through its reactors during the session
// as after a save: its other reactors stay, groups that let it go leave,
// new holders follow; a block left empty goes, a new one follows the handle.
std::vector<DataGroup> entityDataNow(AcDbObjectId id) {
  std::vector<DataGroup> data = entityData(id);
  if (data.empty()) return data;
  std::vector<Adesk::IntDbId> holders = groupsHolding(id);  // a copy: found ones are taken out
  auto open =
      std::find_if(data.begin(), data.end(), [](const DataGroup& g) { return isStructureText(g, L"{ACAD_REACTORS"); });
  auto close = std::find_if(open, data.end(), [](const DataGroup& g) { return isStructureText(g, L"}"); });
  std::vector<DataGroup> reactors;
  if (open != data.end() && close != data.end()) {
    for (auto it = open + 1; it != close; ++it) {
      AcDbImpObject* reactor = it->code == 330 ? findObject(objectByHandle(it->value.text)) : nullptr;
      bool isGroup = reactor != nullptr && reactor->kind == ObjectKind::Group;
      if (isGroup && !std::binary_search(holders.begin(), holders.end(), reactor->handle)) continue;
      if (isGroup) holders.erase(std::lower_bound(holders.begin(), holders.end(), reactor->handle));
      reactors.push_back(*it);
    }
    open = data.erase(open, close + 1);
  } else {
    open = std::find_if(data.begin(), data.end(), [](const DataGroup& g) { return g.code == 5; });
    open = open == data.end() ? data.begin() + 1 : open + 1;
  }
  if (reactors.empty() && holders.empty()) return data;
  for (Adesk::IntDbId group : holders) reactors.push_back(text(330, idText(AcDbObjectId().setFromOldId(group))));
  reactors.insert(reactors.begin(), text(102, L"{ACAD_REACTORS"));
  reactors.push_back(text(102, L"}"));
  data.insert(open, reactors.begin(), reactors.end());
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

void noteGroupsChanged() { ++g_groupEdits; }

ZQ_HOST_API std::vector<DataGroup> objectData(AcDbObjectId id) {
  AcDbImpObject* object = findObject(id);
  if (object == nullptr || object->erased) return {};
  if (object == db().groupDictionary) return groupDictionaryData();
  switch (object->kind) {
    case ObjectKind::Entity: return entityDataNow(id);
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
