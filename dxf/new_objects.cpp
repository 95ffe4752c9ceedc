#include "new_objects.h"

#include <algorithm>

#include "../sim/entity_types.h"
#include "../sim/object_data.h"

namespace dxf {

namespace {

const char* subclassOf(const std::wstring& type) {
  if (type == L"LINE") return "AcDbLine";
  if (type == L"CIRCLE") return "AcDbCircle";
  if (type == L"POINT") return "AcDbPoint";
  if (type == L"TEXT") return "AcDbText";
  return nullptr;
}

// A value of an object of the type, in the file's units.
void writeValue(Saving& saving, const std::wstring& type, int code, const zqsim::Value& value) {
  zqsim::writeValue(saving.out, saving.codec, code, zqsim::toFileUnits(type, code, value));
}

}  // namespace

drawing::Object* Saving::find(Adesk::IntDbId handle) const { return db.find(handle); }

std::vector<Adesk::IntDbId> liveMembers(const Saving& saving, const drawing::Object& group) {
  std::vector<Adesk::IntDbId> members;
  for (drawing::Handle handle : group.group->members) {
    drawing::Object* member = saving.find(handle);
    if (member != nullptr && member->kind == drawing::Kind::Entity && !member->erased) members.push_back(handle);
  }
  return members;
}

void findHolders(Saving& saving) {
  for (const auto& [handle, object] : saving.db.objects) {
    if (object->kind != drawing::Kind::Group || object->erased) continue;
    if (object->run == drawing::kNone && zqsim::keyOf(object.get()).empty()) continue;
    for (Adesk::IntDbId member : liveMembers(saving, *object)) saving.holding[member].push_back(handle);
  }
  for (auto& entry : saving.holding) std::sort(entry.second.begin(), entry.second.end());
}

void writeReactors(Saving& saving, const std::vector<Adesk::IntDbId>& reactors) {
  if (reactors.empty()) return;
  saving.out.tag(102, "{ACAD_REACTORS");
  for (Adesk::IntDbId reactor : reactors) saving.out.handle(330, reactor);
  saving.out.tag(102, "}");
}

namespace {

// Data that holds its own subclass markers is written in its order; the
// markers, and the layout's name, only where the release has them.
void writeOwnData(Saving& saving, const std::vector<zqsim::DataGroup>& data) {
  for (const zqsim::DataGroup& group : data) {
    bool marker = group.code == 100 || group.code == 410;
    if ((zqsim::isStructureCode(group.code) && group.code != 100) || (marker && !saving.subclassMarkers)) continue;
    writeValue(saving, data[0].value.text, group.code, group.value);
  }
}

bool hasOwnMarkers(const std::vector<zqsim::DataGroup>& data) {
  return std::any_of(data.begin(), data.end(), [](const zqsim::DataGroup& g) { return g.code == 100; });
}

bool inPaperSpace(const std::vector<zqsim::DataGroup>& data) {
  return std::any_of(data.begin(), data.end(), [](const zqsim::DataGroup& g) {
    return g.code == 67 && g.value.kind == zqsim::Value::Int && g.value.integer == 1;
  });
}

}  // namespace

void writeOwnedObject(Saving& saving, const drawing::Object& object, Adesk::IntDbId owner) {
  std::vector<zqsim::DataGroup> data = zqsim::dataOf(&object);
  std::wstring type = data[0].value.text;
  saving.out.tag(0, saving.codec.encode(type));
  saving.out.handle(type == L"DIMSTYLE" ? 105 : 5, object.handle);
  if (saving.subclassMarkers) saving.out.handle(330, owner);
  writeOwnData(saving, data);
}

void writeBlockDefinition(Saving& saving, const drawing::BlockDefinition& block) {
  writeOwnedObject(saving, *saving.find(block.begin), block.record);
  for (Adesk::IntDbId entity : block.entities)
    if (const drawing::Object* made = saving.find(entity); !made->erased) writeMadeEntity(saving, *made);
  writeOwnedObject(saving, *saving.find(block.end), block.record);
}

void writeMadeEntity(Saving& saving, const drawing::Object& entity) {
  drawing::Output& out = saving.out;
  std::vector<zqsim::DataGroup> data = zqsim::dataOf(&entity);
  std::wstring type = data.empty() ? L"" : data[0].value.text;
  out.tag(0, saving.codec.encode(type));
  out.handle(5, entity.handle);
  auto holders = saving.holding.find(entity.handle);
  if (holders != saving.holding.end() && saving.subclassMarkers) writeReactors(saving, holders->second);
  Adesk::IntDbId owner = entity.owner != 0 ? entity.owner : inPaperSpace(data) ? saving.paperOwner : saving.owner;
  if (saving.subclassMarkers && owner != 0) out.handle(330, owner);
  if (hasOwnMarkers(data)) {
    writeOwnData(saving, data);
    return;
  }
  if (saving.subclassMarkers) out.tag(100, "AcDbEntity");
  for (const zqsim::DataGroup& group : data)
    if (zqsim::isCommonEntityCode(group.code)) writeValue(saving, type, group.code, group.value);
  const char* subclass = subclassOf(type);
  if (saving.subclassMarkers && subclass != nullptr) out.tag(100, subclass);
  bool text = type == L"TEXT" && saving.subclassMarkers;
  bool secondText = false;
  for (const zqsim::DataGroup& group : data) {
    if (zqsim::isCommonEntityCode(group.code) || zqsim::isStructureCode(group.code)) continue;
    if (text && !secondText && (group.code == 73 || group.code == 74)) {
      out.tag(100, "AcDbText");
      secondText = true;
    }
    writeValue(saving, type, group.code, group.value);
  }
  if (text && !secondText) out.tag(100, "AcDbText");
}

void writeNewGroup(Saving& saving, const drawing::Object& group, Adesk::IntDbId dictionary) {
  drawing::Output& out = saving.out;
  out.tag(0, "GROUP");
  out.handle(5, group.handle);
  writeReactors(saving, {dictionary});
  out.handle(330, dictionary);
  out.tag(100, "AcDbGroup");
  out.tag(300, saving.codec.encode(group.group->description));
  out.integer(70, group.group->anonymous ? 1 : 0);
  out.integer(71, group.group->selectable ? 1 : 0);
  for (Adesk::IntDbId member : liveMembers(saving, group)) out.handle(340, member);
}

std::vector<Entry> groupEntries(const Saving& saving, const std::vector<drawing::DictionaryEntry>& fromFile) {
  std::unordered_map<Adesk::IntDbId, int> codes;
  for (const drawing::DictionaryEntry& entry : fromFile) codes.emplace(entry.handle, entry.code);
  std::vector<Entry> entries;
  for (const auto& [key, handle] : saving.db.groupKeys) {
    auto code = codes.find(handle);
    entries.push_back(Entry{key, handle, code == codes.end() ? 350 : code->second});
  }
  return entries;
}

void writeEntries(Saving& saving, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    saving.out.tag(3, saving.codec.encode(entry.key));
    saving.out.handle(entry.code, entry.handle);
  }
}

void writeNewDictionary(Saving& saving, Adesk::IntDbId handle, Adesk::IntDbId owner,
                        const std::vector<Entry>& entries) {
  drawing::Output& out = saving.out;
  out.tag(0, "DICTIONARY");
  out.handle(5, handle);
  writeReactors(saving, {owner});
  out.handle(330, owner);
  out.tag(100, "AcDbDictionary");
  out.integer(281, 1);
  writeEntries(saving, entries);
}

}  // namespace dxf
