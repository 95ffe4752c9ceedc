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

// The members that a group's record or contents may list: its own, in its
// order, each possibly as the cleared name of one the host could not name.
bool listsMembers(const zqsim::Value& list, const std::vector<AcDbObjectId>& members, bool all) {
  if (list.kind != zqsim::Value::List) return false;
  std::size_t j = 0;
  for (const zqsim::Value& item : list.items) {
    if (item.kind != zqsim::Value::Ename) return false;
    const bool cleared = item.name[0] == 0 && item.name[1] == 0;
    if (all) {
      if (j >= members.size() || (!cleared && idOfName(item) != members[j])) return false;
      ++j;
      continue;
    }
    while (j < members.size() && members[j] != idOfName(item)) ++j;
    if (j++ == members.size()) return false;
  }
  return !all || j == members.size();
}

std::string judgeAnswer(int code, const Handed& handed, const zqsim::CallResult& result, const State& before) {
  const zqsim::Value& answer = result.value;
  const bool nil = answer.kind == zqsim::Value::Nil && !result.isVoid;
  switch (code) {
    case kPssget:
    case kPssgetf:
      if (!nil && !(answer.kind == zqsim::Value::Pickset && zqsim::isLiveSelectionSet(answer.name)))
        return "answer is neither nil nor a live set";
      if (code == kPssgetf && !nil) {
        std::size_t length = 0;
        zqsim::selectionSetLength(answer.name, length);
        if (length == 0) return "an empty set answered";
      }
      break;
    case kSsfree:
    case kExplodegroupall:
      if (!nil && answer.kind != zqsim::Value::T) return "answer is neither T nor nil";
      break;
    case kGrpenamlistfrom:
      if (nil) break;
      if (answer.kind != zqsim::Value::List) return "answer is not a list";
      for (const zqsim::Value& record : answer.items) {
        if (record.kind != zqsim::Value::List || record.items.size() != 2 || record.items[0].kind != zqsim::Value::Str)
          return "a record is not (name (members))";
        const auto group = before.entries.find(record.items[0].text);
        if (group == before.entries.end() || !group->second.isGroup) return "a record names no group";
        if (!listsMembers(record.items[1], group->second.members, true)) return "a record's members are wrong";
      }
      break;
    case kGetGroupEnts: {
      if (nil) break;
      const auto group = before.entries.find(handed.key[0]);
      if (group == before.entries.end() || !listsMembers(answer, group->second.members, false))
        return "answer lists what the group does not hold";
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

std::string judgeDrawing(int code, const Handed& handed, const zqsim::CallResult& result, const State& before,
                         const State& after) {
  const zqsim::Value& answer = result.value;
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
  for (const std::wstring& key : zqsim::dictionaryKeys()) {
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
    if (node->restype == RTSTR && node->resval.rstring != nullptr) {
      text[i] = node->resval.rstring;
      key[i] = keyNamed(text[i]);
    }
    if (i > 0) continue;
    if (node->restype == RTENAME) entity = zqsim::entityByName(node->resval.rlname);
    if (node->restype == RTPICKS) zqsim::selectionMembers(node->resval.rlname, selected);
  }
}

std::string judge(int code, const Handed& handed, const zqsim::CallResult& result, const State& before,
                  const State& after) {
  if (after.erased != before.erased) return "an entity was erased or restored";
  std::string wrong = judgeAnswer(code, handed, result, before);
  if (wrong.empty()) wrong = judgeDrawing(code, handed, result, before, after);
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
