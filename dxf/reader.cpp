// Reading a drawing file into an empty drawing, through its builder: one
// pass over the tags that cuts the file into runs and makes an object of
// each run with a handle, then the group dictionary and its groups.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>

#include "../common/utf8.h"
#include "../drawing/output.h"
#include "../drawing/tags.h"
#include "binary.h"
#include "files.h"

namespace dxf {
namespace {

// Any tag before the header's first variable names none.
bool isCurrentSetting(std::string_view variable, int code) {
  if (variable.empty()) return false;  // a value before any variable, or a variable without its name
  for (const drawing::CurrentSetting& setting : drawing::kCurrentSettings)
    if (variable.substr(1) == setting.variable && code == setting.code) return true;
  return false;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// What a file that is not a DXF drawing looks like, said plainly.
std::string notDxf(const std::string& bytes) {
  if (bytes.empty()) return "the file is empty";
  if (bytes.size() >= 6 && startsWith(bytes, "AC1") && std::isdigit(static_cast<unsigned char>(bytes[3])))
    return "this is a DWG drawing, not DXF: save it as ASCII DXF";
  if (bytes.find('\0', 0) != std::string::npos) return "not a DXF drawing: the file holds binary data";
  return "";
}

class Loader {
 public:
  Loader(drawing::DrawingFile& file, drawing::Drawing& d) : m_file(file), m_db(d) {}
  bool load(std::string& error);

 private:
  bool scan(std::string& error);
  void noteHeaderVariable(const drawing::Tag& tag);
  void closeRun(std::size_t end);
  void noteTableRun(std::size_t index);
  bool makeObject(std::string& error);
  void indexTables();
  void findGroupDictionary();
  bool holdsGroups(std::size_t run) const;
  void loadGroups();
  drawing::Object* object(drawing::Handle handle) const { return m_db.find(handle); }

  drawing::DrawingFile& m_file;
  drawing::Drawing& m_db;

  // The run being read.
  bool m_inRun = false;
  std::size_t m_runBegin = 0;
  std::size_t m_runLine = 0;
  std::string_view m_runType;
  drawing::Handle m_runHandle = 0;
  bool m_runIsModelSpace = false;
  std::string_view m_section;
  bool m_expectSectionName = false;
  std::string_view m_headerVariable;
  std::string m_codePage;
  // The header's current settings by variable, decoded once the code page is known.
  std::vector<std::pair<std::string, drawing::Tag>> m_currentSettings;
  drawing::Handle m_highest = 0;
  std::vector<std::size_t> m_unhandledEntities;  // entity runs without a handle
  // The table being read, and each table's record runs in order.
  std::string m_table;
  std::map<std::string, std::vector<std::size_t>> m_recordRuns;
  std::vector<std::size_t> m_blockRuns;  // the BLOCK entities of BLOCKS
  // The entities of the paper space layouts BLOCKS holds (every layout but
  // the active one), which follow ENTITIES' in the drawing's order.
  bool m_inLayoutBlock = false;
  std::vector<std::pair<drawing::Object*, bool>> m_layoutEntities;  // with whether a subentity
  // Each group's record is read as the scan passes it. Its members wait in
  // the group's list as the record names them, unchecked (no index yet),
  // until every object is made and loadGroups keeps those that are
  // entities; a description waits as the file's text for the code page.
  std::vector<drawing::Object*> m_groups;
  std::vector<std::pair<drawing::Object*, std::string_view>> m_descriptions;
  bool m_runIsGroup = false;
  std::vector<drawing::Handle> m_runMembers;
  drawing::GroupFlags m_runGroupFlags;
  std::string m_error;
};

bool Loader::scan(std::string& error) {
  const std::string& bytes = m_file.bytes;
  // A byte-order mark some writers put first stays with the file's first run.
  std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  drawing::TagReader reader(bytes, start, bytes.size());
  m_db.reserve(bytes.size() / 256);
  drawing::Tag tag;
  bool first = true;  // before the first SECTION
  bool ended = false;
  std::size_t lineEnd = bytes.find('\n');
  m_file.newline = lineEnd != std::string::npos && lineEnd > 0 && bytes[lineEnd - 1] == '\r' ? "\r\n" : "\n";
  while (!ended && reader.next(tag)) {
    // Comments and, as some release-12 writers put them, header variables
    // may come before the first SECTION; they stay in the file's first run.
    if (first && tag.code != 999) {
      bool section = tag.code == 0 && drawing::trimmed(tag.value) == "SECTION";
      if (!section && (tag.code == 0 || (tag.code != 9 && m_headerVariable.empty()))) {
        error = "not a DXF drawing: it begins with group code " + std::to_string(tag.code) + " \"" +
                utf8::shown(tag.value) + "\" at line " + std::to_string(tag.line) + ", not a SECTION";
        return false;
      }
      first = !section;
      if (first) {
        noteHeaderVariable(tag);
        continue;
      }
      m_headerVariable = {};
    }
    if (tag.code == 0) {
      if (!m_section.empty() && (drawing::trimmed(tag.value) == "SECTION" || drawing::trimmed(tag.value) == "EOF")) {
        error = m_file.where(tag.line) + ": the " + std::string(m_section) + " section has no ENDSEC before this " +
                std::string(drawing::trimmed(tag.value));
        return false;
      }
      closeRun(tag.begin);
      if (!m_error.empty()) break;
      m_inRun = true;
      m_runBegin = tag.begin;
      m_runLine = tag.line;
      m_runType = drawing::trimmed(tag.value);
      m_runHandle = 0;
      m_runIsModelSpace = false;
      m_runIsGroup = m_runType == "GROUP";
      m_runMembers.clear();
      m_runGroupFlags = drawing::GroupFlags();
      if (m_runType == "SECTION") m_expectSectionName = true;
      if (m_runType == "ENDSEC" && m_section == "ENTITIES") m_file.entitiesEnd = m_file.runs.size();
      if (m_runType == "ENDSEC" && m_section == "BLOCKS") m_file.blocksEnd = m_file.runs.size();
      if (m_runType == "ENDSEC") m_section = {};
      if (m_runType == "EOF") {
        m_file.eof = m_file.runs.size();
        ended = true;
      }
      continue;
    }
    if (m_runIsGroup) drawing::readGroupTag(tag, m_runGroupFlags, m_runMembers);
    if (m_expectSectionName && tag.code == 2) {
      m_expectSectionName = false;
      m_section = drawing::trimmed(tag.value);
      if (m_section == "OBJECTS") m_file.objectsBegin = m_file.runs.size();
      if (m_section == "HEADER") m_file.header = m_file.runs.size();
      continue;
    }
    if (m_section == "HEADER") {
      noteHeaderVariable(tag);
      continue;
    }
    // A DIMSTYLE's handle is its 105: its 5 is $DIMBLK, a block's name, in
    // release 12 to 14, where "FACE" would read as a handle.
    if (tag.code == 5 && m_runType == "DIMSTYLE") continue;
    // A handle the file refers to is taken, whether an object has it or
    // not: a new object given it would be mistaken for the one meant.
    if (drawing::valueTypeOf(tag.code) == drawing::ValueType::Handle) {
      drawing::Handle referred = 0;
      if (drawing::parseHandle(tag.value, referred) && referred > m_highest) m_highest = referred;
    }
    if ((tag.code == 5 || tag.code == 105) && m_runHandle == 0 && m_runType != "SECTION") {
      if (!drawing::parseHandle(tag.value, m_runHandle) || m_runHandle == 0) {
        error = m_file.where(tag.line) + ": not a handle: \"" + utf8::shown(tag.value) + "\"";
        return false;
      }
      continue;
    }
    if (tag.code == 2 && m_runType == "BLOCK_RECORD" &&
        drawing::sameIgnoringCase(drawing::trimmed(tag.value), "*Model_Space"))
      m_runIsModelSpace = true;
    if (tag.code == 2 && m_runType == "TABLE" && m_table.empty()) m_table = std::string(drawing::trimmed(tag.value));
  }
  if (!reader.error().empty()) {
    error = (first ? "not a DXF drawing: " : "") + reader.error();
    return false;
  }
  if (!m_error.empty()) {
    error = m_error;
    return false;
  }
  if (first) {
    error = "not a DXF drawing: it holds no tags";
    return false;
  }
  if (!ended) {
    error = m_file.where(reader.line() - 1) + ": the file ends before its EOF: it is truncated";
    return false;
  }
  closeRun(bytes.size());
  return m_error.empty() || (error = m_error, false);
}

void Loader::noteHeaderVariable(const drawing::Tag& tag) {
  if (tag.code == 9) m_headerVariable = drawing::trimmed(tag.value);
  else if (m_headerVariable == "$ACADVER" && tag.code == 1) m_file.version = std::string(drawing::trimmed(tag.value));
  else if (m_headerVariable == "$DWGCODEPAGE" && tag.code == 3) m_codePage = std::string(drawing::trimmed(tag.value));
  else if (m_headerVariable == "$HANDSEED" && tag.code == 5 && drawing::parseHandle(tag.value, m_file.handseed)) {
    m_file.handseedBegin = tag.begin;
    m_file.handseedEnd = tag.end;
  } else if (isCurrentSetting(m_headerVariable, tag.code)) {
    m_currentSettings.emplace_back(m_headerVariable.substr(1), tag);
  }
}

namespace {
bool isPaperSpaceName(const std::wstring& name) {
  const std::wstring prefix = L"*PAPER_SPACE";
  if (name.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (drawing::KeyLess::fold(name[i]) != prefix[i]) return false;
  return true;
}
}  // namespace

// A run ends where the next begins; the file's first run may be comments
// before the first SECTION, and the EOF run takes whatever follows it.
void Loader::closeRun(std::size_t end) {
  if (!m_inRun) {
    if (end > 0) m_file.runs.push_back(drawing::Run{0, end, 0});
    return;
  }
  m_inRun = false;
  std::size_t index = m_file.runs.size();
  m_file.runs.push_back(drawing::Run{m_runBegin, end, m_runHandle});
  // GROUP names no entity: a group even where a file's sections go wrong.
  bool entity = m_section == "ENTITIES" && m_runType != "SECTION" && m_runType != "ENDSEC" && m_runType != "GROUP";
  bool layoutEntity = m_section == "BLOCKS" && m_inLayoutBlock && m_runType != "ENDBLK";
  if (m_section == "BLOCKS" && m_runType == "BLOCK")
    m_inLayoutBlock = isPaperSpaceName(drawing::objectText(drawing::runText(m_file, index), 2));
  if (m_runType == "ENDBLK") m_inLayoutBlock = false;
  if (m_section == "TABLES") noteTableRun(index);
  if (m_section == "BLOCKS" && m_runType == "BLOCK" && m_runHandle != 0) m_blockRuns.push_back(index);
  if (m_runHandle == 0) {
    if (entity) m_unhandledEntities.push_back(index);
    return;
  }
  if (m_runHandle > m_highest) m_highest = m_runHandle;
  // GROUP in whatever section the file has it: new groups are saved beside it.
  drawing::Kind kind = entity || layoutEntity ? drawing::Kind::Entity
                       : m_runType == "GROUP" ? drawing::Kind::Group
                                              : drawing::Kind::Foreign;
  drawing::Object* made = m_db.addRun(kind, m_runHandle, index);
  if (made == nullptr) {
    m_error =
        m_file.where(m_runLine) + ": handle " + drawing::handleText(m_runHandle) + " is used by an earlier object too";
    return;
  }
  bool subentity = m_runType == "VERTEX" || m_runType == "SEQEND" || m_runType == "ATTRIB";
  if (entity) {
    m_db.appendEntity(made, subentity);
  } else if (layoutEntity) {
    m_layoutEntities.emplace_back(made, subentity);
  } else if (kind == drawing::Kind::Group) {
    drawing::GroupState& state = *made->group;
    state.members.assign(m_runMembers.begin(), m_runMembers.end());
    state.anonymous = m_runGroupFlags.anonymous;
    state.selectable = m_runGroupFlags.selectable;
    if (!m_runGroupFlags.description.empty()) m_descriptions.emplace_back(made, m_runGroupFlags.description);
    m_groups.push_back(made);
  }
  if (m_section == "OBJECTS" && m_file.rootDictionary == drawing::kNone && m_runType == "DICTIONARY")
    m_file.rootDictionary = index;
  if (m_runIsModelSpace) m_file.modelSpace = m_runHandle;
}

// Records are the runs between a TABLE and its ENDTAB.
void Loader::noteTableRun(std::size_t index) {
  if (m_runType == "ENDTAB") {
    if (!m_table.empty()) m_db.setTableEnd(m_table, index);
    m_table.clear();
  } else if (m_runType == "TABLE") {
    if (!m_table.empty()) m_db.setTableHead(m_table, m_runHandle);
  } else if (!m_table.empty() && m_runType != "SECTION") {
    m_recordRuns[m_table].push_back(index);
  }
}

// Each table's records by name; a record without a handle (release 12)
// gets one, as an entity without one does, so that scripts can name it.
void Loader::indexTables() {
  for (const auto& [table, runs] : m_recordRuns) {
    for (std::size_t run : runs) {
      if (m_file.runs[run].id == 0) {
        m_file.runs[run].id = m_db.addRun(drawing::Kind::Foreign, 0, run)->handle;
      }
      m_db.addRecord(table, drawing::objectText(drawing::runText(m_file, run), 2), m_file.runs[run].id);
    }
  }
  for (std::size_t run : m_blockRuns)
    m_db.addBlockBegin(drawing::objectText(drawing::runText(m_file, run), 2), m_file.runs[run].id);
}

// Whether an entry of the dictionary (a key, 3, then its handle, 350 or
// 360) names a group: read up to the first that does, its keys not
// decoded, as the group dictionary's entries are read whole once more.
bool Loader::holdsGroups(std::size_t run) const {
  std::string_view text = m_file.run(run);
  drawing::TagReader reader(text, 0, text.size());
  drawing::Tag tag;
  bool haveKey = false;
  while (reader.next(tag)) {
    if (tag.code == 3) {
      haveKey = true;
    } else if (haveKey && (tag.code == 350 || tag.code == 360)) {
      drawing::Handle handle = 0;
      drawing::Object* entry = drawing::parseHandle(tag.value, handle) ? object(handle) : nullptr;
      if (entry != nullptr && entry->kind == drawing::Kind::Group) return true;
      haveKey = false;
    }
  }
  return false;
}

// The root dictionary's "ACAD_GROUP": when it is there twice, the one that
// holds groups, as CAD programs choose; both stay in the file.
void Loader::findGroupDictionary() {
  if (m_file.rootDictionary == drawing::kNone) return;
  drawing::Object* chosen = nullptr;
  for (const drawing::DictionaryEntry& entry : drawing::dictionaryEntries(m_file, m_file.rootDictionary)) {
    drawing::Object* candidate = object(entry.handle);
    if (entry.key != L"ACAD_GROUP" || candidate == nullptr || drawing::runType(m_file, candidate->run) != "DICTIONARY")
      continue;
    if (chosen == nullptr) chosen = candidate;
    if (holdsGroups(candidate->run)) {
      chosen = candidate;
      break;
    }
  }
  if (chosen == nullptr) return;
  chosen->kind = drawing::Kind::Dictionary;
  m_db.setGroupDictionary(chosen);
  m_file.groupDictionaryInFile = true;
}

void Loader::loadGroups() {
  if (m_db.groupDictionary != nullptr) {
    std::size_t i = 0;
    drawing::forEachDictionaryEntry(m_file, m_db.groupDictionary->run, [&](drawing::DictionaryEntry& entry) {
      if (!m_db.addGroupKey(std::move(entry.key), entry.handle)) m_file.unheldGroupEntries.push_back(i);
      ++i;
    });
  }
  // A member that names no entity is left out, as CAD programs leave it.
  for (const auto& [group, text] : m_descriptions) group->group->description = m_file.codec.decode(text);
  for (drawing::Object* group : m_groups) {
    drawing::GroupState& state = *group->group;
    std::vector<drawing::Handle> listed;
    listed.swap(state.members);
    state.members.reserve(listed.size());
    for (drawing::Handle handle : listed) {
      drawing::Object* member = object(handle);
      if (member != nullptr && member->kind == drawing::Kind::Entity) m_db.addMember(*group, handle);
    }
  }
}

bool Loader::load(std::string& error) {
  if (!scan(error)) return false;
  m_file.codec.choose(m_file.version, m_codePage.empty() ? m_file.assumedCodePage : m_codePage);
  for (const auto& [variable, tag] : m_currentSettings)
    m_file.currentSettings[variable] = {m_file.codec.decode(tag.value), tag.begin, tag.end};
  m_db.takeHandlesFrom(std::max<drawing::Handle>(std::max<drawing::Handle>(m_file.handseed, m_highest + 1), 1));
  for (std::size_t run : m_unhandledEntities) {
    drawing::Object* made = m_db.addRun(drawing::Kind::Entity, 0, run);
    m_file.runs[run].id = made->handle;
    m_db.appendEntity(made);
  }
  for (const auto& [entity, subentity] : m_layoutEntities) m_db.appendEntity(entity, subentity);
  indexTables();
  findGroupDictionary();
  loadGroups();
  return true;
}

bool readWhole(const std::string& path, std::string& bytes, std::string& error) {
  std::error_code failed;
  if (std::filesystem::is_directory(std::filesystem::u8path(path), failed)) {
    error = "is a folder, not a drawing file";
    return false;
  }
  errno = 0;
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary | std::ios::ate);
  std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size >= 0) {
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size == 0 || in.read(&bytes[0], size)) return true;
  }
  // The stream keeps no reason; the C library's open and read under it do.
  error = std::string("cannot be read: ") + (errno != 0 ? std::strerror(errno) : "an input error");
  return false;
}

}  // namespace

bool readDrawing(const std::string& path, drawing::Drawing& d, std::string& error, const std::string& codePage) {
  auto file = std::make_unique<drawing::DrawingFile>();
  file->path = path;
  if (!codePage.empty()) file->assumedCodePage = codePage;
  std::string why;
  bool read = readWhole(path, file->bytes, why);
  if (read && isBinaryDxf(file->bytes)) {
    std::string text;
    read = readBinary(file->bytes, file->assumedCodePage, text, file->binaryForm, why);
    file->bytes.swap(text);
    file->binary = true;
  }
  if (read) why = notDxf(file->bytes);
  if (!read || !why.empty() || !Loader(*file, d).load(why)) {
    error = path + ": " + why;
    return false;
  }
  d.setSource(std::move(file));
  return true;
}

}  // namespace dxf
