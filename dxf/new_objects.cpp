#include "new_objects.h"

#include <algorithm>
#include <cwchar>

#include "../drawing/codes.h"

namespace dxf {

namespace {

const char* subclassOf(const std::wstring& type) {
  if (type == L"LINE") return "AcDbLine";
  if (type == L"CIRCLE") return "AcDbCircle";
  if (type == L"POINT") return "AcDbPoint";
  if (type == L"TEXT") return "AcDbText";
  return nullptr;
}

// An object's tags as the host keeps them, read once, with its type.
struct KeptTags {
  drawing::TagText text;
  std::vector<drawing::Tag> tags;
  std::wstring type;  // "" when the tags do not begin with one

  explicit KeptTags(drawing::TagText kept) : text(kept) {
    drawing::TagReader reader(text.text, 0, text.text.size());
    for (drawing::Tag tag; reader.next(tag);) tags.push_back(tag);
    if (!tags.empty() && tags[0].code == 0) type = text.codec.decode(drawing::trimmed(tags[0].value));
  }
  bool has(int code, long long value) const {
    long long found = 0;
    return std::any_of(tags.begin(), tags.end(), [&](const drawing::Tag& tag) {
      return tag.code == code && drawing::parseInteger(tag.value, found) && found == value;
    });
  }
  bool hasMarkers() const {
    return std::any_of(tags.begin(), tags.end(), [](const drawing::Tag& tag) { return tag.code == 100; });
  }
};

// A kept tag as the file writes it: in the file's code page and units, a
// number in the file's form; what does not read as its code's type, as text.
void writeKeptTag(Saving& saving, const KeptTags& kept, const drawing::Tag& tag) {
  switch (drawing::valueTypeOf(tag.code)) {
    case drawing::ValueType::Real:
      if (double value = 0; drawing::parseReal(tag.value, value)) {
        saving.out.real(tag.code, kept.text.fileUnits ? value : drawing::toFileUnits(kept.type, tag.code, value));
        return;
      }
      break;
    case drawing::ValueType::Integer:
      if (long long value = 0; drawing::parseInteger(tag.value, value)) {
        saving.out.integer(tag.code, value);
        return;
      }
      break;
    case drawing::ValueType::Handle: saving.out.tag(tag.code, drawing::trimmed(tag.value)); return;
    case drawing::ValueType::Text: break;
  }
  std::string_view text = tag.code == 0 ? drawing::trimmed(tag.value) : tag.value;
  saving.out.tag(tag.code, saving.codec.encode(kept.text.codec.decode(text)));
}

}  // namespace

drawing::Object* Saving::find(drawing::Handle handle) const { return db.find(handle); }

std::vector<drawing::Handle> liveMembers(const Saving& saving, const drawing::Object& group) {
  std::vector<drawing::Handle> members;
  for (drawing::Handle handle : group.group->members) {
    drawing::Object* member = saving.find(handle);
    if (member != nullptr && member->kind == drawing::Kind::Entity && !member->erased) members.push_back(handle);
  }
  return members;
}

void findHolders(Saving& saving) {
  for (const auto& [handle, object] : saving.db.objects) {
    if (object->kind != drawing::Kind::Group || object->erased) continue;
    if (object->run == drawing::kNone && saving.db.keyOf(*object).empty()) continue;
    for (drawing::Handle member : liveMembers(saving, *object)) saving.holding[member].push_back(handle);
  }
  for (auto& entry : saving.holding) std::sort(entry.second.begin(), entry.second.end());
}

void writeReactors(Saving& saving, const std::vector<drawing::Handle>& reactors) {
  if (reactors.empty()) return;
  saving.out.tag(102, "{ACAD_REACTORS");
  for (drawing::Handle reactor : reactors) saving.out.handle(330, reactor);
  saving.out.tag(102, "}");
}

namespace {

// Tags that hold their own subclass markers are written in their order;
// the markers, and the layout's name, only where the release has them.
void writeOwnTags(Saving& saving, const KeptTags& kept) {
  for (const drawing::Tag& tag : kept.tags) {
    bool marker = tag.code == 100 || tag.code == 410;
    if ((drawing::isStructureCode(tag.code) && tag.code != 100) || (marker && !saving.subclassMarkers)) continue;
    writeKeptTag(saving, kept, tag);
  }
}

}  // namespace

void writeOwnedObject(Saving& saving, const drawing::Object& object, drawing::Handle owner) {
  KeptTags kept(saving.db.tagsOf(object));
  saving.out.tag(0, saving.codec.encode(kept.type));
  saving.out.handle(kept.type == L"DIMSTYLE" ? 105 : 5, object.handle);
  if (saving.subclassMarkers) saving.out.handle(330, owner);
  writeOwnTags(saving, kept);
}

void writeBlockDefinition(Saving& saving, const drawing::BlockDefinition& block) {
  writeOwnedObject(saving, *saving.find(block.begin), block.record);
  for (drawing::Handle entity : block.entities)
    if (const drawing::Object* made = saving.find(entity); !made->erased) writeMadeEntity(saving, *made);
  writeOwnedObject(saving, *saving.find(block.end), block.record);
}

void writeMadeEntity(Saving& saving, const drawing::Object& entity) {
  drawing::Output& out = saving.out;
  KeptTags kept(saving.db.tagsOf(entity));
  const std::wstring& type = kept.type;
  out.tag(0, saving.codec.encode(type));
  out.handle(5, entity.handle);
  auto holders = saving.holding.find(entity.handle);
  if (holders != saving.holding.end() && saving.subclassMarkers) writeReactors(saving, holders->second);
  drawing::Handle blockOwner = saving.db.ownerOf(entity);
  drawing::Handle owner = blockOwner != 0 ? blockOwner : kept.has(67, 1) ? saving.paperOwner : saving.owner;
  if (saving.subclassMarkers && owner != 0) out.handle(330, owner);
  if (kept.hasMarkers()) {
    writeOwnTags(saving, kept);
    return;
  }
  if (saving.subclassMarkers) out.tag(100, "AcDbEntity");
  for (const drawing::Tag& tag : kept.tags)
    if (drawing::isCommonEntityCode(tag.code)) writeKeptTag(saving, kept, tag);
  const char* subclass = subclassOf(type);
  if (saving.subclassMarkers && subclass != nullptr) out.tag(100, subclass);
  bool text = type == L"TEXT" && saving.subclassMarkers;
  bool secondText = false;
  for (const drawing::Tag& tag : kept.tags) {
    if (drawing::isCommonEntityCode(tag.code) || drawing::isStructureCode(tag.code)) continue;
    if (text && !secondText && (tag.code == 73 || tag.code == 74)) {
      out.tag(100, "AcDbText");
      secondText = true;
    }
    writeKeptTag(saving, kept, tag);
  }
  if (text && !secondText) out.tag(100, "AcDbText");
}

void writeNewGroup(Saving& saving, const drawing::Object& group, drawing::Handle dictionary) {
  drawing::Output& out = saving.out;
  out.tag(0, "GROUP");
  out.handle(5, group.handle);
  writeReactors(saving, {dictionary});
  out.handle(330, dictionary);
  out.tag(100, "AcDbGroup");
  out.tag(300, saving.codec.encode(group.group->description.str()));
  out.integer(70, group.group->anonymous ? 1 : 0);
  out.integer(71, group.group->selectable ? 1 : 0);
  for (drawing::Handle member : liveMembers(saving, group)) out.handle(340, member);
}

std::vector<Entry> groupEntries(const Saving& saving, const std::vector<drawing::DictionaryEntry>& fromFile) {
  std::unordered_map<drawing::Handle, int> codes;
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

void writeNewDictionary(Saving& saving, drawing::Handle handle, drawing::Handle owner,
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

void writeCurrentSetting(Saving& saving, const std::string& variable, const std::wstring& value) {
  for (const drawing::CurrentSetting& setting : drawing::kCurrentSettings) {
    if (variable != setting.variable) continue;
    if (drawing::valueTypeOf(setting.code) == drawing::ValueType::Integer)
      saving.out.integer(setting.code, std::wcstol(value.c_str(), nullptr, 10));
    else saving.out.tag(setting.code, saving.codec.encode(value));
  }
}

}  // namespace dxf
