// PURGE (-PURGE): the named objects nothing uses leave the drawing.
//   Enter type of unused objects to purge [Blocks/Dimstyles/Groups/LAyers/LTypes/textSTyles/Regapps/All]:
//   Enter name(s) to purge <*>:  Verify each name to be purged? [Yes/No] <Y>:
//   (Yes: Purge block "DOOR"? <N>:  for each)
// A block is used while an insert in the drawing or in a block definition
// names it; a layer, linetype or text style while an entity of either
// names it, a layer names the linetype, another object points to it (a
// dimension style to its arrow blocks, ...), or it is the current one; a
// dimension style while a dimension, leader or tolerance names it or one
// of its overrides (STYLE$2 is STYLE's for one kind of dimension), or it
// is current; a registered application while extended data names it.
// Layer 0 and DEFPOINTS, the linetypes ByBlock, ByLayer and Continuous,
// the styles Standard, the application ACAD and the blocks whose names
// begin with * are never purged. A group goes when none of its entities
// is left. A record without a name (a shape file's style) or with objects
// of its own (an extension dictionary) is kept too.
#include <algorithm>
#include <set>

#include "../../common/wildcard.h"
#include "../answers.h"
#include "../sysvars.h"
#include "../text.h"
#include "drawing.h"

namespace lisp::commands {
namespace {

struct Kind {
  const char* option;
  const wchar_t* table;  // null: no table's (groups)
  const char* singular;
  const char* plural;
  int usedBy;        // the group that names one
  const char* kept;  // the names never purged, as a wild-card pattern
};

const Kind kKinds[] = {
    {"Blocks", L"BLOCK", "block", "blocks", 2, "`**"},
    {"Dimstyles", L"DIMSTYLE", "dimension style", "dimension styles", 3, "STANDARD"},
    {"Groups", nullptr, "group", "groups", 0, ""},
    {"LAyers", L"LAYER", "layer", "layers", 8, "0,DEFPOINTS"},
    {"LTypes", L"LTYPE", "linetype", "linetypes", 6, "BYBLOCK,BYLAYER,CONTINUOUS"},
    {"textSTyles", L"STYLE", "text style", "text styles", 7, "STANDARD"},
    {"Regapps", L"APPID", "registered application", "registered applications", 1001, "ACAD"},
};

struct Candidate {
  const Kind* kind;
  std::string name;
};

bool live(AcDbObjectId id) {
  zqsim::EntityInfo info;
  return zqsim::entityInfo(id, info) && !info.erased;
}

// The names (upper case) each kind's table has in use.
class Uses {
 public:
  Uses() {
    for (AcDbObjectId id = zqsim::nextEntity(); !id.isNull(); id = zqsim::nextEntity(id)) note(entityData(id));
    for (AcDbObjectId block : zqsim::tableRecords(L"BLOCK"))
      for (const Data& data : zqsim::blockEntityData(nameOf(block))) note(data);
    for (AcDbObjectId layer : zqsim::tableRecords(L"LAYER")) add(6, zqsim::tableRecordData(layer));
    m_names[8].insert(upperAscii(as<String>(systemVariable("CLAYER")).text));
    m_names[6].insert(upperAscii(as<String>(systemVariable("CELTYPE")).text));
    m_names[7].insert(upperAscii(as<String>(systemVariable("TEXTSTYLE")).text));
    m_names[3].insert(styleFamily(as<String>(systemVariable("DIMSTYLE")).text));
    for (const std::wstring& application : zqsim::extendedDataApplications())
      m_names[1001].insert(upperAscii(toUtf8(application)));
    for (AcDbObjectId id : zqsim::pointedTo()) m_pointedTo.insert(id.asOldId());
  }

  bool used(const Kind& kind, AcDbObjectId record, const std::string& name) const {
    if (name.empty() || wildcard::matches(toWide(name), toWide(kind.kept), true) ||
        m_pointedTo.count(record.asOldId()) != 0 || ownsObjects(record))
      return true;
    auto names = m_names.find(kind.usedBy);
    std::string key = kind.usedBy == 3 ? styleFamily(name) : upperAscii(name);
    return names != m_names.end() && names->second.count(key) != 0;
  }

  // A record with objects of its own (an extension dictionary) is kept
  // with them, not left to orphan them.
  static bool ownsObjects(AcDbObjectId record) {
    Data data = zqsim::objectData(record);
    return std::any_of(data.begin(), data.end(), [](const zqsim::DataGroup& g) { return g.code == 360; });
  }

  static std::wstring nameOf(AcDbObjectId record) { return groupValue(zqsim::tableRecordData(record), 2).text; }

 private:
  void add(int code, const Data& data) {
    zqsim::Value value = groupValue(data, code);
    if (value.kind == zqsim::Value::Str) m_names[code].insert(upperAscii(toUtf8(value.text)));
  }
  void note(const Data& data) {
    add(8, data);
    add(6, data);
    add(7, data);
    std::string type = toUtf8(groupValue(data, 0).text);
    if (type == "INSERT") add(2, data);
    if (type == "DIMENSION" || type == "ARC_DIMENSION" || type == "LARGE_RADIAL_DIMENSION" || type == "LEADER" ||
        type == "TOLERANCE")
      if (zqsim::Value style = groupValue(data, 3); style.kind == zqsim::Value::Str)
        m_names[3].insert(styleFamily(toUtf8(style.text)));
  }

  // A dimension style and its overrides for one kind of dimension (its
  // name, $ and a digit) are used together: one in use keeps them all.
  static std::string styleFamily(const std::string& name) {
    std::size_t dollar = name.rfind('$');
    bool kindOverride =
        dollar != std::string::npos && dollar + 2 == name.size() && name.back() >= '0' && name.back() <= '9';
    return upperAscii(kindOverride ? name.substr(0, dollar) : name);
  }

  std::map<int, std::set<std::string>> m_names;
  std::set<Adesk::IntDbId> m_pointedTo;
};

class Purge : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::Type: {
        Ask ask{"Enter type of unused objects to purge [Blocks/Dimstyles/Groups/LAyers/LTypes/textSTyles/Regapps/All]",
                0,
                {}};
        for (const Kind& kind : kKinds) ask.options.push_back(kind.option);
        ask.options.push_back("All");
        return ask;
      }
      case Stage::Names: return Ask{"Enter name(s) to purge <*>", kText | kEnter, {}};
      case Stage::Verify: return Ask{"Verify each name to be purged? [Yes/No] <Y>", kEnter, {"Yes", "No"}};
      case Stage::Each: {
        const Candidate& candidate = m_candidates[m_next];
        return Ask{std::string("Purge ") + candidate.kind->singular + " \"" + candidate.name + "\"? <N>",
                   kEnter,
                   {"Yes", "No"}};
      }
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::Type:
        m_type = input.text;
        m_stage = Stage::Names;
        return Outcome::More;
      case Stage::Names:
        m_pattern = toWide(input.kind == Input::Enter ? "*" : trimmed(input.text));
        m_stage = Stage::Verify;
        return Outcome::More;
      case Stage::Verify:
        findCandidates();
        if (input.text == "No") {
          for (const Candidate& candidate : m_candidates) purge(candidate);
          return finish();
        }
        m_stage = Stage::Each;
        return m_candidates.empty() ? finish() : Outcome::More;
      case Stage::Each:
        if (input.text == "Yes") purge(m_candidates[m_next]);
        return ++m_next == m_candidates.size() ? finish() : Outcome::More;
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Type, Names, Verify, Each };

  bool chosen(const Kind& kind) const { return m_type == "All" || m_type == kind.option; }

  void findCandidates() {
    Uses uses;
    for (const Kind& kind : kKinds) {
      if (!chosen(kind) || kind.table == nullptr) continue;
      for (AcDbObjectId record : zqsim::tableRecords(kind.table)) {
        std::string name = toUtf8(Uses::nameOf(record));
        if (!uses.used(kind, record, name) && wildcard::matches(toWide(name), m_pattern, true))
          m_candidates.push_back(Candidate{&kind, name});
      }
    }
  }

  void purge(const Candidate& candidate) {
    if (!zqsim::purgeRecord(candidate.kind->table, toWide(candidate.name))) return;
    say(std::string("Deleting ") + candidate.kind->singular + " \"" + candidate.name + "\".");
    ++m_purged[candidate.kind];
  }

  // Groups go without asking; then each kind chosen says what went.
  Outcome finish() {
    const Kind& groups = kKinds[2];
    if (chosen(groups))
      for (const zqsim::GroupInfo& group : zqsim::groups())
        if (std::none_of(group.members.begin(), group.members.end(), live) &&
            wildcard::matches(group.name, m_pattern, true) && zqsim::eraseGroup(group.id))
          ++m_purged[&groups];
    for (const Kind& kind : kKinds) {
      if (!chosen(kind)) continue;
      int count = m_purged[&kind];
      say(count == 0 ? std::string("No unreferenced ") + kind.plural + " found."
                     : std::to_string(count) + " " + (count == 1 ? kind.singular : kind.plural) + " deleted.");
    }
    return Outcome::Done;
  }

  Stage m_stage = Stage::Type;
  std::string m_type;
  std::wstring m_pattern;
  std::vector<Candidate> m_candidates;
  std::size_t m_next = 0;
  std::map<const Kind*, int> m_purged;
};

}  // namespace

std::unique_ptr<Command> makePurge() { return std::make_unique<Purge>(); }

}  // namespace lisp::commands
