#include "tests/common/call_checks.h"

#include <algorithm>

#include "tests/common/module_messages.h"

namespace checks {

namespace {

const std::vector<std::wstring> kWalkMessages = {printed::kNoDictionary, printed::kNoIterator,
                                                 printed::kUnreadableEntry, printed::kNotAGroup};

bool contains(const std::vector<AcDbObjectId>& ids, AcDbObjectId id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// `after` is `before` less some of `removable`, in the same order.
bool lessSomeOf(const std::vector<AcDbObjectId>& before, const std::vector<AcDbObjectId>& after,
                const std::vector<AcDbObjectId>& removable) {
  std::size_t j = 0;
  for (AcDbObjectId id : before) {
    if (j < after.size() && after[j] == id) ++j;
    else if (!contains(removable, id)) return false;
  }
  return j == after.size();
}

AcDbObjectId idOfName(const zqsim::Value& value) {
  return value.kind == zqsim::Value::Ename ? zqsim::entityByName(value.name) : AcDbObjectId();
}

// The entity's name as LISP receives it; cleared for one the host cannot name.
zqsim::Value nameOf(AcDbObjectId id) {
  ads_name name;
  zqsim::entityName(id, name);
  return zqsim::Value::ename(name);
}
bool nameable(AcDbObjectId id) {
  const zqsim::Value name = nameOf(id);
  return name.name[0] != 0 || name.name[1] != 0;
}

// The key of the group dictionary that `text` names, as the dictionary
// compares keys; "" for none.
std::wstring keyNamed(const std::wstring& text) {
  zqsim::DictionaryEntry entry;
  return zqsim::dictionaryEntry(zqsim::groupDictionaryId(), text, entry) ? entry.key : std::wstring();
}

// Whether the transcript is made only of the given messages.
bool onlyMessages(std::wstring text, const std::vector<std::wstring>& allowed) {
  while (!text.empty()) {
    bool cut = false;
    for (const std::wstring& message : allowed)
      if (text.compare(0, message.size(), message) == 0) {
        text.erase(0, message.size());
        cut = true;
        break;
      }
    if (!cut) return false;
  }
  return true;
}

std::vector<std::wstring> messagesOf(int code, const Handed& handed) {
  if (code == kGrpenamlistfrom || code == kExplodegroupall) return kWalkMessages;
  if (code != kGetGroupEnts) return {};
  const std::wstring& name = handed.text[0];
  return {printed::groupEntsArgument(), printed::groupEntsNotFound(name), printed::groupEntsNoInformation(name)};
}

// ---- What a call leaves when nothing fails ----

struct Expected {
  bool setsResult = true;         // false: the handler sets no result at all
  zqsim::Value answer;            // what LISP receives
  bool isVoid = false;            // no value
  bool answersSelection = false;  // a new set of the selection's entities
  bool answersNewGroup = false;   // the name of the one new group
  State after;
  std::wstring transcript;
};

// The records zq_grpenamlistfrom answers: each group, in the dictionary's
// order, that holds a selected entity the host can name, with all its
// members.
std::vector<zqsim::Value> recordsOf(const Handed& handed, const State& before) {
  std::vector<zqsim::Value> records;
  for (const std::wstring& key : before.order) {
    const Entry& entry = before.entries.at(key);
    if (!entry.isGroup) continue;
    bool holds = false;
    for (AcDbObjectId member : entry.members) holds = holds || (contains(handed.selected, member) && nameable(member));
    if (!holds) continue;
    std::vector<zqsim::Value> members;
    for (AcDbObjectId member : entry.members) members.push_back(nameOf(member));
    records.push_back(zqsim::Value::list({zqsim::Value::of(key), zqsim::Value::list(members)}));
  }
  return records;
}

std::vector<AcDbObjectId> nameableMembers(const Entry& group) {
  std::vector<AcDbObjectId> members;
  for (AcDbObjectId member : group.members)
    if (nameable(member)) members.push_back(member);
  return members;
}

zqsim::Value namesOf(const std::vector<AcDbObjectId>& ids) {
  if (ids.empty()) return zqsim::Value::nil();
  std::vector<zqsim::Value> names;
  for (AcDbObjectId id : ids) names.push_back(nameOf(id));
  return zqsim::Value::list(names);
}

// What `walks` walks of the dictionary print: a message for each entry
// that is not a group.
std::wstring walkMessages(const State& state, int walks) {
  std::wstring text;
  for (int i = 0; i < walks; ++i)
    for (const auto& [key, entry] : state.entries)
      if (!entry.isGroup) text += printed::kNotAGroup;
  return text;
}

bool isErased(AcDbObjectId id) {
  zqsim::EntityInfo info;
  return !zqsim::entityInfo(id, info) || info.erased;
}

void editOne(int code, const Handed& handed, const State& before, Expected& expected) {
  if (handed.type[0] != RTENAME || handed.type[1] != RTSTR) return;
  const auto group = before.entries.find(handed.key[1]);
  if (handed.key[1].empty() || group == before.entries.end() || !group->second.isGroup) {
    expected.setsResult = false;  // a group that cannot be opened
    return;
  }
  std::vector<AcDbObjectId>& members = expected.after.entries[handed.key[1]].members;
  const bool member = contains(members, handed.entity);
  if (code == kRegentitytogrp) {
    if (member || handed.entity.isNull() || isErased(handed.entity)) return;
    members.push_back(handed.entity);
  } else {
    if (!member) return;
    members.erase(std::find(members.begin(), members.end(), handed.entity));
  }
  expected.isVoid = true;
}

void releaseAll(const Handed& handed, const State& before, Expected& expected) {
  if (handed.type[0] != RTPICKS || !handed.liveSet) return;
  expected.answer = zqsim::Value::t();
  expected.transcript = walkMessages(before, 4);
  State& after = expected.after;
  for (const std::wstring& key : before.order) {
    Entry& entry = after.entries[key];
    if (!entry.isGroup) continue;
    std::vector<AcDbObjectId>& members = entry.members;
    for (AcDbObjectId id : handed.selected)
      members.erase(std::remove(members.begin(), members.end(), id), members.end());
    if (!members.empty()) continue;
    after.entries.erase(key);
    after.order.erase(std::find(after.order.begin(), after.order.end(), key));
  }
}

Expected expectedOf(int code, const Handed& handed, const Run& run, const State& before) {
  Expected expected;
  expected.after = before;
  switch (code) {
    case kPssget:
    case kPssgetf: {
      const bool asks = code == kPssget || (handed.type[0] == RTSTR && handed.type[1] == RTLB);
      const bool answers = asks && run.selection != nullptr && (code == kPssget || !run.selection->empty());
      expected.answersSelection = answers;
      expected.after.liveSets += answers ? 1 : 0;
      break;
    }
    case kSsfree:
      if (handed.type[0] != RTPICKS || !handed.liveSet) break;
      expected.answer = zqsim::Value::t();
      --expected.after.liveSets;
      break;
    case kGrpenamlistfrom: {
      if (handed.type[0] != RTPICKS || !handed.liveSet) break;
      expected.transcript = walkMessages(before, 1);
      const std::vector<zqsim::Value> records = recordsOf(handed, before);
      if (!records.empty()) expected.answer = zqsim::Value::list(records);
      break;
    }
    case kGetGroupEnts: {
      const auto group = before.entries.find(handed.key[0]);
      if (handed.type[0] != RTSTR) expected.transcript = printed::groupEntsArgument();
      else if (group == before.entries.end()) expected.transcript = printed::groupEntsNotFound(handed.text[0]);
      else if (!group->second.isGroup) expected.transcript = printed::groupEntsNoInformation(handed.text[0]);
      else expected.answer = namesOf(nameableMembers(group->second));
      break;
    }
    case kMakeunnamedgrp: expected.answersNewGroup = true; break;
    case kRegentitytogrp:
    case kUnRegEntityFromGrp: editOne(code, handed, before, expected); break;
    case kExplodegroupall: releaseAll(handed, before, expected); break;
  }
  return expected;
}

// The one group a call made, added to what the drawing is expected to be;
// "" when it made just one, new, empty and anonymous, and answered its name.
std::string takeNewGroup(const zqsim::Value& answer, const State& after, State& expected) {
  std::vector<std::wstring> made;
  for (const auto& [key, entry] : after.entries)
    if (expected.entries.count(key) == 0) made.push_back(key);
  if (made.size() != 1) return "not one new group";
  const Entry& entry = after.entries.at(made[0]);
  if (!entry.isGroup || !entry.anonymous || !entry.members.empty()) return "the new group is not empty and anonymous";
  if (!(answer == zqsim::Value::of(made[0]))) return "the answer does not name the new group";
  expected.entries[made[0]] = entry;
  std::vector<std::wstring> order = after.order;
  order.erase(std::find(order.begin(), order.end(), made[0]));
  if (order == expected.order) expected.order = after.order;
  return "";
}

std::string judgeExact(int code, const Handed& handed, const Run& run, const zqsim::CallResult& result,
                       const State& before, const State& after) {
  Expected expected = expectedOf(code, handed, run, before);
  if (result.resultsSet != (expected.setsResult ? 1 : 0))
    return expected.setsResult ? "no result set, or more than one" : "a result set where the call sets none";
  if (result.isVoid != expected.isVoid) return expected.isVoid ? "no value is the answer" : "no value answered";
  if (expected.answersSelection) {
    std::vector<AcDbObjectId> members;
    if (result.value.kind != zqsim::Value::Pickset || !zqsim::selectionMembers(result.value.name, members))
      return "the selection is not answered";
    if (members != *run.selection) return "the set answered is not the selection";
  } else if (expected.answersNewGroup) {
    const std::string wrong = takeNewGroup(result.value, after, expected.after);
    if (!wrong.empty()) return wrong;
  } else if (!(result.value == expected.answer)) {
    return "answer is not " + narrow(zqsim::print(expected.answer));
  }
  if (!(after == expected.after)) return "the drawing is not as the call leaves it";
  if (zqsim::transcript() != expected.transcript) return "printed other than its messages";
  return "";
}

// The members that a group's record or contents may list: its own, in its
// order, each possibly as the cleared name of one the host could not name.
// Answers how many of `members` the list leaves out, or -1 when it lists
// another.
int leftOut(const zqsim::Value& list, const std::vector<AcDbObjectId>& members, bool all) {
  if (list.kind != zqsim::Value::List) return -1;
  std::size_t j = 0;
  for (const zqsim::Value& item : list.items) {
    if (item.kind != zqsim::Value::Ename) return -1;
    const bool cleared = item.name[0] == 0 && item.name[1] == 0;
    if (all) {
      if (j >= members.size() || (!cleared && idOfName(item) != members[j])) return -1;
      ++j;
      continue;
    }
    while (j < members.size() && members[j] != idOfName(item)) ++j;
    if (j++ == members.size()) return -1;
  }
  if (all && j != members.size()) return -1;
  return static_cast<int>(members.size() - list.items.size());
}

// A report under faults: the records of a clean run, less some that a
// fault hid, each record whole. Answers how many it left out, or -1.
int recordsLeftOut(const zqsim::Value& answer, const Handed& handed, const State& before) {
  if (answer.kind != zqsim::Value::List) return -1;
  const std::vector<zqsim::Value> records = recordsOf(handed, before);
  std::size_t j = 0;
  for (const zqsim::Value& record : answer.items) {
    if (record.kind != zqsim::Value::List || record.items.size() != 2 || record.items[0].kind != zqsim::Value::Str)
      return -1;
    while (j < records.size() && !(records[j].items[0] == record.items[0])) ++j;
    if (j == records.size()) return -1;
    if (leftOut(record.items[1], before.entries.at(records[j++].items[0].text).members, true) != 0) return -1;
  }
  return static_cast<int>(records.size() - answer.items.size());
}

bool failedAny(const Run& run, const std::vector<std::string>& operations) {
  for (const std::string& operation : operations)
    if (std::find(run.failed.begin(), run.failed.end(), operation) != run.failed.end()) return true;
  return false;
}

std::string judgeAnswer(int code, const Handed& handed, const Run& run, const zqsim::CallResult& result,
                        const State& before, const State& after) {
  const zqsim::Value& answer = result.value;
  const bool nil = answer.kind == zqsim::Value::Nil && !result.isVoid;
  switch (code) {
    case kPssget:
    case kPssgetf: {
      if (nil) break;
      std::vector<AcDbObjectId> members;
      if (answer.kind != zqsim::Value::Pickset || !zqsim::selectionMembers(answer.name, members))
        return "answer is neither nil nor a live set";
      if (code == kPssgetf && members.empty()) return "an empty set answered";
      // Without its arguments the call selects without the filter it was given.
      if (run.faultsFired == kAnyFaults || failedAny(run, {"acedGetArgs"})) break;
      if (run.selection == nullptr || members != *run.selection) return "the set answered is not the selection";
      break;
    }
    case kSsfree:
      if (nil) break;
      if (answer.kind != zqsim::Value::T) return "answer is neither T nor nil";
      if (zqsim::isLiveSelectionSet(handed.set)) return "T answered, yet the set is live";
      break;
    case kExplodegroupall:
      if (nil) break;
      if (answer.kind != zqsim::Value::T) return "answer is neither T nor nil";
      if (run.faultsFired == kAnyFaults || failedAny(run, {"done", "next", "numEntities"})) break;
      for (const auto& [key, entry] : after.entries)
        for (AcDbObjectId member : entry.members)
          if (contains(handed.selected, member)) return "T answered, yet a selected entity is in a group";
      break;
    case kGrpenamlistfrom: {
      if (nil) break;
      const int missing = recordsLeftOut(answer, handed, before);
      if (missing < 0) return "a record is not a group of the selection with its members";
      if (missing > run.faultsFired) return "the report leaves out more groups than faults fired";
      break;
    }
    case kGetGroupEnts: {
      if (nil) break;
      const auto group = before.entries.find(handed.key[0]);
      const int missing = group == before.entries.end() ? -1 : leftOut(answer, group->second.members, false);
      if (missing < 0) return "answer lists what the group does not hold";
      if (missing >
          run.faultsFired + static_cast<int>(group->second.members.size() - nameableMembers(group->second).size()))
        return "answer leaves out more members than faults fired";
      break;
    }
    case kMakeunnamedgrp:
      if (!nil && answer.kind != zqsim::Value::Str) return "answer is neither nil nor a name";
      break;
    case kRegentitytogrp:
    case kUnRegEntityFromGrp:
      if (!nil && !result.isVoid) return "answer is neither nil nor no value";
      break;
  }
  return "";
}

std::string judgeDrawing(int code, const Handed& handed, const Run& run, const zqsim::CallResult& result,
                         const State& before, const State& after) {
  const zqsim::Value& answer = result.value;
  if (run.faultsFired != kAnyFaults && !failedAny(run, {"acedSSFree"}) &&
      after.liveSets > before.liveSets + (answer.kind == zqsim::Value::Pickset ? 1 : 0))
    return "a selection set is left live that no one holds";
  switch (code) {
    case kMakeunnamedgrp: {
      int made = 0;
      for (const auto& [key, entry] : after.entries) {
        const auto old = before.entries.find(key);
        if (old != before.entries.end()) {
          if (!(old->second == entry)) return "an entry changed";
          continue;
        }
        if (++made > 1 || !entry.isGroup || !entry.members.empty()) return "more than one new empty group";
        if (answer.kind == zqsim::Value::Str && answer.text != key) return "the answer does not name the new group";
      }
      if (after.entries.size() < before.entries.size()) return "an entry is gone";
      if (answer.kind == zqsim::Value::Str && made == 0) return "a name answered with no new group";
      break;
    }
    case kRegentitytogrp:
    case kUnRegEntityFromGrp: {
      const std::wstring& named = handed.key[1];
      if (after.entries.size() != before.entries.size()) return "an entry came or went";
      for (const auto& [key, entry] : before.entries) {
        const auto now = after.entries.find(key);
        if (now == after.entries.end()) return "an entry is gone";
        if (now->second == entry) {
          if (key == named && result.isVoid) return "no value answered, yet the group is unchanged";
          continue;
        }
        if (key != named) return "a group not named changed";
        std::vector<AcDbObjectId> expected = entry.members;
        if (code == kRegentitytogrp) expected.push_back(handed.entity);
        else expected.erase(std::remove(expected.begin(), expected.end(), handed.entity), expected.end());
        if (now->second.members != expected || now->second.anonymous != entry.anonymous)
          return "the named group changed otherwise than by the entity";
      }
      break;
    }
    case kExplodegroupall: {
      for (const auto& [key, entry] : after.entries)
        if (before.entries.count(key) == 0) return "an entry appeared";
      for (const auto& [key, entry] : before.entries) {
        const auto now = after.entries.find(key);
        if (now == after.entries.end()) {
          if (!entry.isGroup) return "an entry of another class was erased";
          for (AcDbObjectId member : entry.members)
            if (!contains(handed.selected, member)) return "a group that still holds an entity was erased";
          continue;
        }
        if (now->second.isGroup != entry.isGroup || now->second.anonymous != entry.anonymous)
          return "an entry changed its kind";
        if (!lessSomeOf(entry.members, now->second.members, handed.selected))
          return "an entity left a group, not selected";
      }
      break;
    }
    default:
      if (!(after.entries == before.entries)) return "a read-only function changed the drawing";
  }
  return "";
}

}  // namespace

const std::vector<Drawing>& drawings() {
  typedef std::vector<AcDbObjectId> E;
  static const std::vector<Drawing> all = {
      {"no groups", [](const E&) {}},
      {"one group",
       [](const E& e) {
         zqsim::addGroup(L"G", {e[0], e[1]});
       }},
      {"an entity in two groups",
       [](const E& e) {
         zqsim::addGroup(L"A", {e[0], e[1]});
         zqsim::addGroup(L"B", {e[0], e[2]});
       }},
      {"an empty group",
       [](const E& e) {
         zqsim::addGroup(L"G", {e[0]});
         zqsim::addGroup(L"Empty", {});
       }},
      {"a non-group entry",
       [](const E& e) {
         zqsim::addGroup(L"G", {e[0]});
         zqsim::addForeignEntry(L"Foreign");
       }},
      {"an unnameable member",
       [](const E& e) {
         zqsim::addGroup(L"G", {e[0], e[1]});
         zqsim::makeUnnameable(e[1]);
       }},
      {"an erased member",
       [](const E& e) {
         zqsim::addGroup(L"G", {e[0], e[1]});
         zqsim::eraseEntity(e[1]);
       }},
  };
  return all;
}

State stateNow(const std::vector<AcDbObjectId>& entities) {
  State state;
  state.order = zqsim::dictionaryKeys();
  state.liveSets = zqsim::liveSelectionSets();
  for (const std::wstring& key : state.order) {
    Entry& entry = state.entries[key];
    zqsim::GroupInfo group;
    if (!zqsim::groupInfo(key, group)) continue;
    entry.isGroup = true;
    entry.anonymous = group.anonymous;
    entry.members = group.members;
  }
  for (AcDbObjectId id : entities) {
    zqsim::EntityInfo info;
    state.erased.push_back(!zqsim::entityInfo(id, info) || info.erased);
  }
  return state;
}

Handed::Handed(const resbuf* args) {
  const resbuf* node = args;
  for (int i = 0; i < 2 && node != nullptr; ++i, node = node->rbnext) {
    type[i] = node->restype;
    if (node->restype == RTSTR && node->resval.rstring != nullptr) {
      text[i] = node->resval.rstring;
      key[i] = keyNamed(text[i]);
    }
    if (i > 0) continue;
    if (node->restype == RTENAME) entity = zqsim::entityByName(node->resval.rlname);
    if (node->restype != RTPICKS) continue;
    ads_name_set(node->resval.rlname, set);
    liveSet = zqsim::selectionMembers(set, selected);
  }
}

std::string judge(int code, const Handed& handed, const Run& run, const zqsim::CallResult& result, const State& before,
                  const State& after) {
  if (run.faultsFired == 0) return judgeExact(code, handed, run, result, before, after);
  if (after.erased != before.erased) return "an entity was erased or restored";
  std::string wrong = judgeAnswer(code, handed, run, result, before, after);
  if (wrong.empty()) wrong = judgeDrawing(code, handed, run, result, before, after);
  if (wrong.empty() && !onlyMessages(zqsim::transcript(), messagesOf(code, handed)))
    wrong = "printed a message not its own";
  return wrong;
}

std::string narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

std::string functionName(int code) {
  return code >= 0 && code < kFunctionCount ? narrow(kFunctionNames[code]) : "(no function)";
}

}  // namespace checks
