#include "group_probes.h"

#include "tests/common/function_names.h"

namespace {

using Args = std::vector<zqsim::Value>;

// Calls that touch one group go round the groups in a scattered order.
long groupOf(const GroupDrawing& drawing, long call) { return call * 7919 % drawing.size.groups; }

// The group's first member, and a line just past its members (in no group
// with it).
AcDbObjectId memberOf(const GroupDrawing& drawing, long group) { return drawing.lines[drawing.firstLineOf(group)]; }
AcDbObjectId outsiderOf(const GroupDrawing& drawing, long group) {
  const long line = (drawing.firstLineOf(group) + drawing.size.members) % static_cast<long>(drawing.lines.size());
  return drawing.lines[line];
}

// Undoing, through the host's interface outside any LISP call.
template <class Edit>
void editGroup(AcDbObjectId groupId, Edit edit) {
  AcDbObject* opened = nullptr;
  if (acdbOpenAcDbObject(opened, groupId, AcDb::kForWrite, AcDbGroup::desc(), false) != Acad::eOk) return;
  edit(*static_cast<AcDbGroup*>(opened));
  opened->close();
}

// ---- Host operations the documented work needs ----
// The frame's acedGetFunCode, the handler's acedGetArgs and its one result.
const long long kCall = 3;
// Opening the working drawing's group dictionary: the services, the
// drawing, the dictionary.
const long long kOpenDictionary = 3;
// A walk of K entries: the dictionary opened, an iterator, for each entry
// done, getObject, close and next, then the last done, the iterator
// deleted and the dictionary closed.
long long walk(long groups) { return kOpenDictionary + 1 + 4LL * groups + 3; }
// A purge pass over K groups of which Z are empty: the walk, each group's
// count, and for each empty one upgradeOpen, allEntityIds and erase.
long long purge(long groups, long empty) { return walk(groups) + groups + 3LL * empty; }

long long bareWalkOperations(const DrawingFigures& f) { return walk(f.groups) + f.groups + 1; }

// The set's length; the walk reading each group's members; two conversions
// (acdbGetAdsName, acedSSMemb) for each id tested; for each group reported
// upgradeOpen and its key, three pieces of list structure and two
// operations per name; the chain released.
long long reportOperations(const DrawingFigures& f) {
  long long operations = kCall + 1 + walk(f.groups) + f.groups + 2LL * f.tested;
  if (f.hits == 0) return operations;
  return operations + 5LL * f.hits + 2LL * f.hits * f.members + 1;
}

// The dictionary opened, has, getAt, closed; the group's members, the group
// closed; a conversion and a node for each member; the chain released.
long long contentsOperations(const DrawingFigures& f) { return kCall + kOpenDictionary + 5 + 2LL * f.members + 1; }

// acedGetFunCode; the dictionary opened for write; new, setAt, nameAt,
// setAnonymous, the string answered and freed, two closes.
long long makeGroupOperations(const DrawingFigures&) { return 1 + kOpenDictionary + 8; }

// lookupGroupId (the dictionary opened, getAt, closed), the group opened,
// the entity converted, the edit, the group closed.
long long editOperations(const DrawingFigures&) { return kCall + kOpenDictionary + 2 + 4; }

// The set's length; each selected entity named and converted once; the
// walk reading each group's members; upgradeOpen and remove for each
// removal; three purge passes, of which the last two see only the groups
// the first left.
long long releaseOperations(const DrawingFigures& f) {
  const long kept = f.groups - f.emptied;
  return kCall + 1 + 2LL * f.selected + walk(f.groups) + f.groups + 2LL * f.removals + purge(f.groups, f.emptied) +
         2 * purge(kept, 0);
}

// ---- Arguments and undoing ----

Args noArguments(const GroupDrawing&, long) { return {}; }
Args selection(const GroupDrawing& drawing, long) { return {drawing.selection}; }
Args groupName(const GroupDrawing& drawing, long call) {
  return {zqsim::Value::of(drawing.groupNames[groupOf(drawing, call)])};
}
Args outsiderAndGroup(const GroupDrawing& drawing, long call) {
  const long group = groupOf(drawing, call);
  return {enameOf(outsiderOf(drawing, group)), zqsim::Value::of(drawing.groupNames[group])};
}
Args memberAndGroup(const GroupDrawing& drawing, long call) {
  const long group = groupOf(drawing, call);
  return {enameOf(memberOf(drawing, group)), zqsim::Value::of(drawing.groupNames[group])};
}

void eraseNewGroup(const GroupDrawing&, long, const zqsim::CallResult& result) {
  zqsim::GroupInfo made;
  if (!zqsim::groupInfo(result.value.text, made)) return;
  editGroup(made.id, [](AcDbGroup& group) { group.erase(true); });
}
void takeOutsiderOut(const GroupDrawing& drawing, long call, const zqsim::CallResult&) {
  const long group = groupOf(drawing, call);
  editGroup(drawing.groupIds[group], [&](AcDbGroup& g) { g.remove(outsiderOf(drawing, group)); });
}
void putMemberBack(const GroupDrawing& drawing, long call, const zqsim::CallResult&) {
  const long group = groupOf(drawing, call);
  editGroup(drawing.groupIds[group], [&](AcDbGroup& g) { g.append(memberOf(drawing, group)); });
}

}  // namespace

const GroupProbe kGroupProbes[] = {
    {-1, false, false, noArguments, nullptr, bareWalkOperations},
    {kGrpenamlistfrom, false, false, selection, nullptr, reportOperations},
    {kGetGroupEnts, false, true, groupName, nullptr, contentsOperations},
    {kMakeunnamedgrp, false, true, noArguments, eraseNewGroup, makeGroupOperations},
    {kRegentitytogrp, false, true, outsiderAndGroup, takeOutsiderOut, editOperations},
    {kUnRegEntityFromGrp, false, true, memberAndGroup, putMemberBack, editOperations},
    {kExplodegroupall, true, false, selection, nullptr, releaseOperations},
};
const int kGroupProbeCount = sizeof kGroupProbes / sizeof *kGroupProbes;

std::string probeName(const GroupProbe& probe) {
  if (probe.code < 0) return "limit";
  const std::wstring name = kFunctionNames[probe.code];
  return std::string(name.begin(), name.end());  // the names are ASCII
}
