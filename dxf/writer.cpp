// Saving a drawing that was opened from a file: every run of the file is
// written as it came, except those the drawing's changes touch: erased
// entities and groups are left out, changed groups and dictionaries and the
// reactor blocks of the entities whose groups changed are written anew, and
// new objects go where CAD programs put them.
#include <algorithm>
#include <functional>
#include <map>
#include <unordered_set>

#include "../drawing/tags.h"
#include "new_objects.h"
#include "save.h"

namespace dxf {
namespace {

class OpenedDrawingWriter {
 public:
  OpenedDrawingWriter(const drawing::DrawingFile& file, Saving& saving) : m_file(file), m_saving(saving) {}
  bool plan(std::string& error);
  void write();

 private:
  std::string_view bytesOf(std::size_t run, const drawing::Tag& tag) const {
    return m_file.run(run).substr(tag.begin, tag.end - tag.begin);
  }
  void planGroups();
  bool flagsChanged(const drawing::Object& group) const;
  void planNewGroups();
  void writeRun(std::size_t i);
  void writeEntity(const drawing::Object& entity);
  void writeGroup(const drawing::Object& group);
  void writeDictionary(std::size_t run, const std::vector<Entry>& entries);
  void writeMadeEntities();
  void writeTableHead(std::size_t run, const drawing::SymbolTable& table);
  void writeHeader(std::size_t i);

  const drawing::DrawingFile& m_file;
  Saving& m_saving;
  drawing::Object* m_dictionary = nullptr;
  bool m_dictionaryChanged = false;
  bool m_dictionaryNew = false;
  std::vector<Entry> m_entries;  // the group dictionary's, when it is written anew
  std::unordered_set<drawing::Handle> m_changedGroups;
  std::unordered_set<drawing::Handle> m_touched;  // entities whose reactor blocks change
  std::vector<const drawing::Object*> m_madeEntities;
  std::map<std::size_t, std::vector<const drawing::Object*>> m_groupsBefore, m_groupsAfter;
  // Tables with new records, by their TABLE (whose count grows) and ENDTAB (before which they go).
  std::map<std::size_t, const drawing::SymbolTable*> m_tableHeads, m_tableEnds;
  bool m_newHandles = false;
};

// Loaded members as the file lists them, read as the loader read them.
std::vector<drawing::Handle> fileMembers(const Saving& saving, const drawing::DrawingFile& file,
                                         const drawing::Object& group) {
  std::vector<drawing::Handle> members;
  std::unordered_set<drawing::Handle> seen;
  for (drawing::Handle handle : drawing::groupRecord(file, group.run).members) {
    drawing::Object* member = saving.find(handle);
    if (member != nullptr && member->kind == drawing::Kind::Entity && seen.insert(handle).second)
      members.push_back(handle);
  }
  return members;
}

// The place of a run's handle among its tags, kNone for a run without one.
std::size_t handleTag(const std::vector<drawing::Tag>& tags) {
  for (std::size_t i = 0; i < tags.size(); ++i)
    if (tags[i].code == 5) return i;
  return drawing::kNone;
}

// Whether a group read from the file has a description or selectable
// flag other than the file's (the GROUP command changes them).
bool OpenedDrawingWriter::flagsChanged(const drawing::Object& group) const {
  if (group.run == drawing::kNone) return false;
  drawing::GroupRecord record = drawing::groupRecord(m_file, group.run);
  return group.group->description != record.description || record.selectable != group.group->selectable;
}

void OpenedDrawingWriter::planGroups() {
  for (const auto& [handle, object] : m_saving.db.objects) {
    if (object->kind != drawing::Kind::Group) continue;
    std::vector<drawing::Handle> before, after;
    if (object->run != drawing::kNone) before = fileMembers(m_saving, m_file, *object);
    bool written = !object->erased && (object->run != drawing::kNone || !m_saving.db.keyOf(*object).empty());
    if (written) after = liveMembers(m_saving, *object);
    if (before == after && !(written && flagsChanged(*object))) continue;
    if (object->run != drawing::kNone && written) m_changedGroups.insert(handle);
    std::unordered_set<drawing::Handle> kept(after.begin(), after.end());
    for (drawing::Handle member : before)
      if (kept.erase(member) == 0) m_touched.insert(member);
    for (drawing::Handle member : kept) m_touched.insert(member);
  }
  for (const auto& [handle, object] : m_saving.db.objects)
    if (object->kind == drawing::Kind::Group && object->erased && object->run != drawing::kNone)
      for (drawing::Handle member : fileMembers(m_saving, m_file, *object)) m_touched.insert(member);
}

// A new group goes after the group before it in key order, or before the
// first group when it comes first, or after the group dictionary.
void OpenedDrawingWriter::planNewGroups() {
  std::vector<const drawing::Object*> pending;
  std::size_t lastRun = drawing::kNone;
  for (const auto& [key, handle] : m_saving.db.groupKeys) {
    drawing::Object* group = m_saving.find(handle);
    if (group == nullptr || group->kind != drawing::Kind::Group) continue;
    if (group->run != drawing::kNone) {
      if (lastRun == drawing::kNone)
        for (const drawing::Object* first : pending) m_groupsBefore[group->run].push_back(first);
      pending.clear();
      lastRun = group->run;
      continue;
    }
    m_newHandles = true;
    if (lastRun != drawing::kNone) m_groupsAfter[lastRun].push_back(group);
    else pending.push_back(group);
  }
  std::size_t anchor = m_dictionaryNew ? m_file.rootDictionary : m_dictionary->run;
  for (const drawing::Object* group : pending) m_groupsAfter[anchor].push_back(group);
}

bool OpenedDrawingWriter::plan(std::string& error) {
  m_dictionary = m_saving.db.groupDictionary;
  const auto& keys = m_saving.db.groupKeys;
  if (m_file.groupDictionaryInFile) {
    std::vector<drawing::DictionaryEntry> fromFile = drawing::dictionaryEntries(m_file, m_dictionary->run);
    std::vector<bool> unheld(fromFile.size());
    for (std::size_t i : m_file.unheldGroupEntries) unheld[i] = true;
    std::map<std::wstring, drawing::Handle, drawing::KeyLess> before;
    for (std::size_t i = 0; i < fromFile.size(); ++i)
      if (!unheld[i]) before.emplace(fromFile[i].key, fromFile[i].handle);
    m_dictionaryChanged = before != std::map<std::wstring, drawing::Handle, drawing::KeyLess>(keys.begin(), keys.end());
    if (m_dictionaryChanged) m_entries = groupEntries(m_saving, fromFile);
    // An entry the drawing did not hold goes back in its key's place, but
    // for a second key of a group since erased.
    for (std::size_t i : m_dictionaryChanged ? m_file.unheldGroupEntries : std::vector<std::size_t>()) {
      const drawing::DictionaryEntry& entry = fromFile[i];
      if (drawing::Object* object = m_saving.find(entry.handle); object != nullptr && object->erased) continue;
      Entry kept{entry.key, entry.handle, entry.code};
      auto at = std::upper_bound(m_entries.begin(), m_entries.end(), kept,
                                 [](const Entry& a, const Entry& b) { return drawing::KeyLess()(a.key, b.key); });
      m_entries.insert(at, kept);
    }
  } else if (!keys.empty()) {
    if (m_file.objectsBegin == drawing::kNone || m_file.rootDictionary == drawing::kNone) {
      error = "a drawing without an OBJECTS section (release 12) cannot hold groups: nothing was written";
      return false;
    }
    m_dictionaryNew = true;
    m_newHandles = true;
    m_entries = groupEntries(m_saving, {});
  }
  planGroups();
  planNewGroups();
  // An entity the file gave no handle is written with the one it was given
  // when its groups change, so that they still name it.
  for (drawing::Handle touched : m_touched)
    if (const drawing::Object* entity = m_saving.find(touched))
      if (entity->run != drawing::kNone && handleTag(drawing::tagsOf(m_file, entity->run)) == drawing::kNone)
        m_newHandles = true;
  for (drawing::Handle raw : m_saving.db.entityOrder) {
    drawing::Object* entity = m_saving.find(raw);
    if (entity->run == drawing::kNone && !entity->erased) m_madeEntities.push_back(entity);
  }
  if (!m_madeEntities.empty() || !m_saving.db.madeBlocks.empty()) m_newHandles = true;
  if (!m_saving.db.madeBlocks.empty() && m_file.blocksEnd == drawing::kNone) {
    error = "a drawing without a BLOCKS section cannot hold the new block definitions: nothing was written";
    return false;
  }
  for (const auto& [name, table] : m_saving.db.tables)
    for (drawing::Handle handle : table.records)
      if (m_saving.find(handle)->run == drawing::kNone && table.endRun != drawing::kNone) {
        m_tableEnds[table.endRun] = &table;
        if (drawing::Object* head = m_saving.find(table.head); head != nullptr && head->run != drawing::kNone)
          m_tableHeads[head->run] = &table;
        m_newHandles = true;
      }
  m_saving.owner = m_file.modelSpace;
  m_saving.paperOwner = m_saving.db.spaceRecord(true);
  m_saving.subclassMarkers = m_file.version >= "AC1012";
  findHolders(m_saving);
  return true;
}

// A changed reactor block names exactly the groups that hold the entity:
// the entity's other reactors stay, groups that let it go leave, new
// holders follow; an emptied block goes, a new one follows the handle,
// which an entity the file gave none is written with.
void OpenedDrawingWriter::writeEntity(const drawing::Object& entity) {
  std::vector<drawing::Tag> tags = drawing::tagsOf(m_file, entity.run);
  const std::size_t handle = handleTag(tags);
  std::size_t open = drawing::kNone, close = drawing::kNone;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (tags[i].code == 102 && open == drawing::kNone && drawing::trimmed(tags[i].value) == "{ACAD_REACTORS") open = i;
    else if (tags[i].code == 102 && open != drawing::kNone && close == drawing::kNone &&
             drawing::trimmed(tags[i].value) == "}")
      close = i;
  }
  if (open != drawing::kNone && close == drawing::kNone) open = drawing::kNone;  // a block left open is kept as it is
  auto holders = m_saving.holding.find(entity.handle);
  std::vector<drawing::Handle> holding =
      holders == m_saving.holding.end() ? std::vector<drawing::Handle>() : holders->second;
  std::vector<const drawing::Tag*> kept;
  std::unordered_set<drawing::Handle> named;
  if (open != drawing::kNone)
    for (std::size_t i = open + 1; i < close; ++i) {
      drawing::Handle reactor = 0;
      drawing::parseHandle(tags[i].value, reactor);
      drawing::Object* object = m_saving.find(reactor);
      bool isGroup = tags[i].code == 330 && object != nullptr && object->kind == drawing::Kind::Group;
      if (isGroup && std::find(holding.begin(), holding.end(), reactor) == holding.end()) continue;
      kept.push_back(&tags[i]);
      named.insert(reactor);
    }
  std::vector<drawing::Handle> added;
  for (drawing::Handle group : holding)
    if (named.count(group) == 0) added.push_back(group);
  std::size_t insertAfter = open != drawing::kNone ? open : handle != drawing::kNone ? handle : 0;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (open != drawing::kNone && i >= open && i <= close) {
      if (i != open) continue;
      if (kept.empty() && added.empty()) continue;
      m_saving.out.bytes(bytesOf(entity.run, tags[open]));
      for (const drawing::Tag* tag : kept) m_saving.out.bytes(bytesOf(entity.run, *tag));
      for (drawing::Handle group : added) m_saving.out.handle(330, group);
      m_saving.out.bytes(bytesOf(entity.run, tags[close]));
      continue;
    }
    m_saving.out.bytes(bytesOf(entity.run, tags[i]));
    if (i == 0 && handle == drawing::kNone) m_saving.out.handle(5, entity.handle);
    if (open == drawing::kNone && i == insertAfter) writeReactors(m_saving, added);
  }
}

// A changed group keeps its tags, with the description and selectable
// flag where they changed; its members are written anew where the first
// of them stood, or, in a group that had none, before its XDATA.
void OpenedDrawingWriter::writeGroup(const drawing::Object& group) {
  std::vector<drawing::Tag> tags = drawing::tagsOf(m_file, group.run);
  drawing::GroupRecord record = drawing::groupRecord(m_file, group.run);
  bool written = false;
  auto members = [&] {
    for (drawing::Handle member : liveMembers(m_saving, group)) m_saving.out.handle(340, member);
    written = true;
  };
  for (const drawing::Tag& tag : tags) {
    if (tag.code == 1001 && !written) members();
    if (tag.code == 340) {
      if (!written) members();
      continue;
    }
    if (tag.code == 300 && group.group->description != record.description)
      m_saving.out.tag(300, m_saving.codec.encode(group.group->description.str()));
    else if (tag.code == 71 && record.selectable != group.group->selectable)
      m_saving.out.integer(71, group.group->selectable ? 1 : 0);
    else m_saving.out.bytes(bytesOf(group.run, tag));
  }
  if (!written) members();
}

// A changed dictionary keeps its tags; its entries are written anew where
// the first of them stood, or, in a dictionary that had none, before its
// XDATA: readers end an object's own data at the first 1001.
void OpenedDrawingWriter::writeDictionary(std::size_t run, const std::vector<Entry>& entries) {
  std::vector<drawing::Tag> tags = drawing::tagsOf(m_file, run);
  bool written = false;
  bool afterKey = false;
  for (const drawing::Tag& tag : tags) {
    if (tag.code == 1001 && !written) {
      writeEntries(m_saving, entries);
      written = true;
    }
    if (tag.code == 3 || (afterKey && (tag.code == 350 || tag.code == 360))) {
      afterKey = tag.code == 3;
      if (!written) writeEntries(m_saving, entries);
      written = true;
      continue;
    }
    afterKey = false;
    m_saving.out.bytes(bytesOf(run, tag));
  }
  if (!written) writeEntries(m_saving, entries);
}

// A table that gained records counts them.
void OpenedDrawingWriter::writeTableHead(std::size_t run, const drawing::SymbolTable& table) {
  bool counted = false;
  for (const drawing::Tag& tag : drawing::tagsOf(m_file, run)) {
    if (tag.code == 70 && !counted) {
      m_saving.out.integer(70, static_cast<long long>(table.records.size()));
      counted = true;
      continue;
    }
    m_saving.out.bytes(bytesOf(run, tag));
  }
}

void OpenedDrawingWriter::writeMadeEntities() {
  for (const drawing::Object* entity : m_madeEntities) writeMadeEntity(m_saving, *entity);
}

// The header as it came but for $HANDSEED, when new objects took handles,
// and the settings scripts made current: each in its tag's place, or at
// the header's end for a variable it lacks.
void OpenedDrawingWriter::writeHeader(std::size_t i) {
  std::string_view run = m_file.run(i);
  std::size_t begin = m_file.runs[i].begin, end = m_file.runs[i].end;
  struct Replaced {
    std::size_t begin, end;
    std::function<void()> write;
  };
  std::vector<Replaced> replaced;
  if (m_newHandles && m_file.handseedBegin != drawing::kNone && m_file.handseedBegin >= begin &&
      m_file.handseedBegin < end)
    replaced.push_back(
        {m_file.handseedBegin, m_file.handseedEnd, [this] { m_saving.out.handle(5, m_saving.db.nextHandle); }});
  if (i == m_file.header) {
    for (const auto& [variable, value] : m_saving.db.currentSettings) {
      auto write = [this, variable = variable, value = value] { writeCurrentSetting(m_saving, variable, value); };
      auto kept = m_file.currentSettings.find(variable);
      if (kept != m_file.currentSettings.end() && kept->second.begin >= begin && kept->second.end <= end) {
        replaced.push_back({kept->second.begin, kept->second.end, write});
        continue;
      }
      replaced.push_back({end, end, [this, variable = variable, write] {
                            m_saving.out.tag(9, "$" + variable);
                            write();
                          }});
    }
  }
  std::stable_sort(replaced.begin(), replaced.end(),
                   [](const Replaced& a, const Replaced& b) { return a.begin < b.begin; });
  std::size_t at = begin;
  for (const Replaced& part : replaced) {
    m_saving.out.bytes(run.substr(at - begin, part.begin - at));
    part.write();
    at = part.end;
  }
  m_saving.out.bytes(run.substr(at - begin));
}

void OpenedDrawingWriter::writeRun(std::size_t i) {
  const drawing::Run& run = m_file.runs[i];
  if (auto before = m_groupsBefore.find(i); before != m_groupsBefore.end())
    for (const drawing::Object* group : before->second) writeNewGroup(m_saving, *group, m_dictionary->handle);
  if (i == m_file.entitiesEnd) writeMadeEntities();
  if (i == m_file.blocksEnd)
    for (const drawing::BlockDefinition& block : m_saving.db.madeBlocks) writeBlockDefinition(m_saving, block);
  if (auto table = m_tableEnds.find(i); table != m_tableEnds.end())
    for (drawing::Handle handle : table->second->records)
      if (const drawing::Object* record = m_saving.find(handle); record->run == drawing::kNone)
        writeOwnedObject(m_saving, *record, table->second->head);
  bool noEntitiesSection = m_file.entitiesEnd == drawing::kNone && !m_madeEntities.empty();
  if (noEntitiesSection && (i == m_file.objectsBegin || (m_file.objectsBegin == drawing::kNone && i == m_file.eof))) {
    m_saving.out.tag(0, "SECTION");
    m_saving.out.tag(2, "ENTITIES");
    writeMadeEntities();
    m_saving.out.tag(0, "ENDSEC");
  }
  drawing::Object* object = run.id != 0 ? m_saving.find(run.id) : nullptr;
  if (auto head = m_tableHeads.find(i); head != m_tableHeads.end()) {
    writeTableHead(i, *head->second);
  } else if (object == nullptr || object->run != i) {
    writeHeader(i);
  } else if (object->kind == drawing::Kind::Entity) {
    if (!object->erased) m_touched.count(run.id) ? writeEntity(*object) : m_saving.out.bytes(m_file.run(i));
  } else if (object->kind == drawing::Kind::Group) {
    if (!object->erased) m_changedGroups.count(run.id) ? writeGroup(*object) : m_saving.out.bytes(m_file.run(i));
  } else if (object == m_dictionary && m_dictionaryChanged) {
    writeDictionary(i, m_entries);
  } else if (i == m_file.rootDictionary && m_dictionaryNew) {
    std::vector<Entry> entries;
    for (const drawing::DictionaryEntry& entry : drawing::dictionaryEntries(m_file, i))
      entries.push_back(Entry{entry.key, entry.handle, entry.code});
    Entry group{L"ACAD_GROUP", m_dictionary->handle, 350};
    auto at = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return drawing::KeyLess()(group.key, e.key); });
    entries.insert(at, group);
    writeDictionary(i, entries);
  } else if (!object->erased) {  // an erased one is a purged record, or a purged block's BLOCK or ENDBLK
    m_saving.out.bytes(m_file.run(i));
  }
  if (i == m_file.rootDictionary && m_dictionaryNew)
    writeNewDictionary(m_saving, m_dictionary->handle, run.id, m_entries);
  if (auto after = m_groupsAfter.find(i); after != m_groupsAfter.end())
    for (const drawing::Object* group : after->second) writeNewGroup(m_saving, *group, m_dictionary->handle);
}

void OpenedDrawingWriter::write() {
  for (std::size_t i = 0; i < m_file.runs.size(); ++i) writeRun(i);
}

}  // namespace

bool writeOpenedDrawing(const drawing::Drawing& d, drawing::Output& out, std::string& error) {
  Saving saving(d, d.file->codec, out);
  OpenedDrawingWriter writer(*d.file, saving);
  if (!writer.plan(error)) return false;
  writer.write();
  return !out.failed();
}

}  // namespace dxf
