// Selection sets, named by ads_name and held in a table, and the host's
// selection (acedSSGet, and ssget's own) by mode, with the scripted user
// and the filter language.
#include <algorithm>
#include <optional>

#include "database.h"
#include "filter.h"
#include "pick_area.h"
#include "symbol_tables.h"

namespace zqsim {

namespace {

const Adesk::Int64 kSetNameTag = 0x5353000000000000;  // "SS"

SelectionSet* findSet(const ads_name name) {
  if (name == nullptr || name[1] != kSetNameTag) return nullptr;
  auto found = selections().sets.find(name[0]);
  return found == selections().sets.end() ? nullptr : &found->second;
}

// A new set of the members, each once, in their order.
const SelectionSet& makeSet(const std::vector<AcDbObjectId>& members, ads_name name) {
  Selections& selection = selections();
  Adesk::Int64 number = selection.nextSet++;  // never reused, so a freed name stays dead
  SelectionSet& set = selection.sets[number];
  for (AcDbObjectId id : members)
    if (set.index.insert(id.asOldId()).second) set.members.push_back(id);
  name[0] = number;
  name[1] = kSetNameTag;
  return set;
}

std::vector<AcDbObjectId> previousSelection() {
  const Selections& selection = selections();
  return selection.previousDrawing == db().nameTag ? selection.previous : std::vector<AcDbObjectId>();
}

// The scripted user: the next queued answer, else the prompter, else a
// cancel.
UserAnswer askUser(const std::wstring& prompt) {
  Selections& selection = selections();
  UserAnswer answer;
  answer.status = RTCAN;
  if (!selection.answers.empty()) {
    answer = selection.answers.front();
    selection.answers.pop_front();
  } else if (selection.prompter) {
    answer = selection.prompter(prompt);
  }
  return answer;
}

const ACHAR* const kDefaultPrompt = L"\nSelect objects: ";

std::wstring promptOf(const void* pt1) {
  if (pt1 == nullptr) return kDefaultPrompt;
  const ACHAR* const* pair = static_cast<const ACHAR* const*>(pt1);
  return pair[0] ? pair[0] : L"";
}

std::optional<PickArea> areaOf(SelectionMode mode) {
  switch (mode) {
    case SelectionMode::Window:
    case SelectionMode::WindowPolygon: return PickArea::Inside;
    case SelectionMode::Crossing:
    case SelectionMode::CrossingPolygon: return PickArea::InsideOrCrossing;
    case SelectionMode::Fence: return PickArea::Fence;
    default: return std::nullopt;
  }
}

// The rectangle of two corners (ads_point), or the points of a chain.
bool outlineOf(SelectionMode mode, const void* pt1, const void* pt2, std::vector<PlanePoint>& outline) {
  if (mode == SelectionMode::Window || mode == SelectionMode::Crossing) {
    if (pt1 == nullptr || pt2 == nullptr) return false;
    const double* a = static_cast<const double*>(pt1);
    const double* b = static_cast<const double*>(pt2);
    outline = {{a[0], a[1]}, {b[0], a[1]}, {b[0], b[1]}, {a[0], b[1]}};
    return true;
  }
  for (const resbuf* node = static_cast<const resbuf*>(pt1); node != nullptr; node = node->rbnext) {
    if (node->restype != RTPOINT && node->restype != RT3DPOINT) return false;
    outline.push_back({node->resval.rpoint[0], node->resval.rpoint[1]});
  }
  return outline.size() >= (mode == SelectionMode::Fence ? 2u : 3u);
}

// The candidates that are live entities and pass the area, if any, and
// the filter, in the candidates' order.
std::vector<AcDbObjectId> kept(const std::vector<AcDbObjectId>& candidates, const SelectionFilter& filter,
                               std::optional<PickArea> area, const std::vector<PlanePoint>& outline) {
  std::vector<AcDbObjectId> members;
  for (AcDbObjectId id : candidates) {
    if (liveEntity(id) == nullptr) continue;
    if (!area && filter.passesAll()) {
      members.push_back(id);
      continue;
    }
    std::vector<DataGroup> data = entityData(id);
    if ((!area || pickedBy(data, *area, outline)) && filter.passes(data)) members.push_back(id);
  }
  return members;
}

bool onLockedLayer(AcDbObjectId id) {
  AcDbImpObject* layer = findRecord("LAYER", dataText(liveEntity(id), 8));
  if (layer == nullptr) return false;
  for (const DataGroup& group : dataOf(layer))
    if (group.code == 70 && group.value.kind == Value::Int) return (group.value.integer & 4) != 0;
  return false;
}

bool leavesLockedOut(const ACHAR* modeText) {
  std::wstring mode = modeText != nullptr ? modeText : L"";
  for (ACHAR& c : mode) c = foldCase(c);
  return mode.find(L":L") != std::wstring::npos;
}

// The selection behind acedSSGet and ssget. The filter is read before
// anyone is asked, so an ill-formed one costs the user no answer.
int selectByMode(const ACHAR* modeText, const void* pt1, const void* pt2, const resbuf* filterChain, ads_name set,
                 bool emptyPickMakesASet) {
  SelectionMode mode = selectionMode(modeText != nullptr ? modeText : L"");
  SelectionFilter filter;
  if (mode == SelectionMode::Unknown || !filter.read(filterChain)) return RTERROR;
  std::vector<AcDbObjectId> candidates;
  std::vector<PlanePoint> outline;
  switch (mode) {
    case SelectionMode::User:
    case SelectionMode::OnePick:
    case SelectionMode::Prompted: {
      UserAnswer answer = askUser(mode == SelectionMode::Prompted ? promptOf(pt1) : kDefaultPrompt);
      if (answer.status != RTNORM) return answer.status;
      if (answer.picks.empty() && emptyPickMakesASet) {
        makeSet({}, set);
        return RTNORM;
      }
      candidates = std::move(answer.picks);
      break;
    }
    case SelectionMode::Drawing:
    case SelectionMode::All: candidates = entityIds(); break;
    case SelectionMode::Last:
      if (AcDbObjectId last = lastEntity(); !last.isNull()) candidates.push_back(last);
      break;
    case SelectionMode::Previous: candidates = previousSelection(); break;
    case SelectionMode::Implied: break;  // nothing is selected before a call here
    default:
      if (!outlineOf(mode, pt1, pt2, outline)) return RTERROR;
      candidates = entityIds();
      break;
  }
  std::vector<AcDbObjectId> members = kept(candidates, filter, areaOf(mode), outline);
  if (leavesLockedOut(modeText))
    members.erase(std::remove_if(members.begin(), members.end(), onLockedLayer), members.end());
  if (members.empty()) return RTERROR;
  Selections& selection = selections();
  selection.previous = makeSet(members, set).members;
  selection.previousDrawing = db().nameTag;
  return RTNORM;
}

}  // namespace

ZQ_HOST_API SelectionMode selectionMode(const std::wstring& text) {
  std::wstring mode = text.empty() || text[0] != L'_' ? text : text.substr(1);
  for (ACHAR& c : mode) c = foldCase(c);
  static const std::pair<const wchar_t*, SelectionMode> kNamed[] = {
      {L"", SelectionMode::User},
      {L"X", SelectionMode::Drawing},
      {L"A", SelectionMode::All},
      {L"L", SelectionMode::Last},
      {L"P", SelectionMode::Previous},
      {L"I", SelectionMode::Implied},
      {L"W", SelectionMode::Window},
      {L"C", SelectionMode::Crossing},
      {L"WP", SelectionMode::WindowPolygon},
      {L"CP", SelectionMode::CrossingPolygon},
      {L"F", SelectionMode::Fence},
  };
  for (const auto& [name, named] : kNamed)
    if (mode == name) return named;
  // Options of a pick, in any order: ":S" ":E" "+." (one pick), ":$"
  // (prompts supplied), ":L" (locked layers left out), and ":N" ":U" ":V"
  // ":D", which change nothing where entities are not nested or
  // subentities and a set holds each entity once.
  bool prompted = false, single = false;
  for (std::size_t i = 0; i < mode.size(); i += 2) {
    std::wstring option = mode.substr(i, 2);
    if (option == L":$") prompted = true;
    else if (option == L":S" || option == L":E" || option == L"+.") single = true;
    else if (option != L":L" && option != L":N" && option != L":U" && option != L":V" && option != L":D")
      return SelectionMode::Unknown;
  }
  return prompted ? SelectionMode::Prompted : single ? SelectionMode::OnePick : SelectionMode::User;
}

extern "C" {

ZQ_HOST_API int acedSSGet(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name set) {
  SSGetCall call;
  call.mode = mode ? mode : L"";
  call.hasPromptPair = call.mode.find(L'$') != std::wstring::npos && pt1 != nullptr;
  if (call.hasPromptPair) {
    const ACHAR* const* pair = static_cast<const ACHAR* const*>(pt1);
    call.prompt = pair[0] ? pair[0] : L"";
    call.removalPrompt = pair[1] ? pair[1] : L"";
  }
  call.secondPointNull = pt2 == nullptr;
  if (hostRecords().recording) {
    call.filter = describeChain(filter);
    selections().ssgets.push_back(call);
  }
  record("acedSSGet", [&] { return CallText{call.mode, call.prompt, call.removalPrompt, fromUtf8(call.filter)}; });
  if (faultNow("acedSSGet")) return faultStatus(RTERROR);
  const int status = selectByMode(mode, pt1, pt2, filter, set, true);
  if (status == RTNORM) noteSetMade(set);
  return status;
}

ZQ_HOST_API int acedSSLength(const ads_name set, Adesk::Int32* length) {
  record("acedSSLength", [&] { return CallText{nameText(set)}; });
  SelectionSet* found = findSet(set);
  if (faultNow("acedSSLength") || found == nullptr || length == nullptr) return RTERROR;
  *length = static_cast<Adesk::Int32>(found->members.size());
  return RTNORM;
}

ZQ_HOST_API int acedSSName(const ads_name set, Adesk::Int32 index, ads_name entity) {
  record("acedSSName", [&] { return CallText{nameText(set), decimal(index)}; });
  SelectionSet* found = findSet(set);
  if (faultNow("acedSSName") || found == nullptr || index < 0 ||
      index >= static_cast<Adesk::Int32>(found->members.size()))
    return RTERROR;
  encodeName(found->members[static_cast<std::size_t>(index)], entity);
  return RTNORM;
}

ZQ_HOST_API int acedSSMemb(const ads_name entity, const ads_name set) {
  record("acedSSMemb", [&] { return CallText{nameText(entity), nameText(set)}; });
  SelectionSet* found = findSet(set);
  if (faultNow("acedSSMemb") || found == nullptr) return RTERROR;
  AcDbObjectId id = decodeName(entity);
  return !id.isNull() && found->index.count(id.asOldId()) != 0 ? RTNORM : RTERROR;
}

ZQ_HOST_API int acedSSFree(const ads_name set) {
  record("acedSSFree", [&] { return CallText{nameText(set)}; });
  if (set != nullptr) noteSetFreed(set);
  if (faultNow("acedSSFree")) return faultStatus(RTERROR);
  return releaseSelectionSet(set) ? RTNORM : RTERROR;
}

}  // extern "C"

ZQ_HOST_API int selectEntities(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filter,
                               ads_name set) {
  return selectByMode(mode, pt1, pt2, filter, set, false);
}

ZQ_HOST_API void newSelectionSet(const std::vector<AcDbObjectId>& members, ads_name set) { makeSet(members, set); }

ZQ_HOST_API bool selectionMembers(const ads_name set, std::vector<AcDbObjectId>& members) {
  SelectionSet* found = findSet(set);
  if (found == nullptr) return false;
  members = found->members;
  return true;
}

ZQ_HOST_API bool selectionSetLength(const ads_name set, std::size_t& length) {
  SelectionSet* found = findSet(set);
  if (found == nullptr) return false;
  length = found->members.size();
  return true;
}

ZQ_HOST_API bool selectionSetMember(const ads_name set, std::size_t index, AcDbObjectId& id) {
  SelectionSet* found = findSet(set);
  if (found == nullptr || index >= found->members.size()) return false;
  id = found->members[index];
  return true;
}

ZQ_HOST_API bool selectionSetHas(const ads_name set, AcDbObjectId id) {
  SelectionSet* found = findSet(set);
  return found != nullptr && found->index.count(id.asOldId()) != 0;
}

ZQ_HOST_API bool selectionSetAdd(const ads_name set, AcDbObjectId id) {
  SelectionSet* found = findSet(set);
  if (found == nullptr) return false;
  if (found->index.insert(id.asOldId()).second) found->members.push_back(id);
  return true;
}

ZQ_HOST_API bool selectionSetDel(const ads_name set, AcDbObjectId id) {
  SelectionSet* found = findSet(set);
  if (found == nullptr || found->index.erase(id.asOldId()) == 0) return false;
  for (auto it = found->members.begin(); it != found->members.end(); ++it)
    if (*it == id) {
      found->members.erase(it);
      break;
    }
  return true;
}

ZQ_HOST_API bool releaseSelectionSet(const ads_name set) {
  if (findSet(set) == nullptr) return false;
  selections().sets.erase(set[0]);
  return true;
}

ZQ_HOST_API bool isLiveSelectionSet(const ads_name set) { return findSet(set) != nullptr; }
ZQ_HOST_API std::size_t liveSelectionSets() { return selections().sets.size(); }

ZQ_HOST_API void queueUserAnswer(int status, const std::vector<AcDbObjectId>& picks) {
  selections().answers.push_back(UserAnswer{status, picks});
}

ZQ_HOST_API void setUserPrompter(std::function<UserAnswer(const std::wstring& prompt)> prompter) {
  selections().prompter = std::move(prompter);
}

ZQ_HOST_API std::vector<SSGetCall> ssgetCalls() { return selections().ssgets; }

}  // namespace zqsim
