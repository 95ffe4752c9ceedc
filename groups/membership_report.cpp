#include "membership_report.h"

#include <memory>
#include <new>
#include <string>

#include "../host/acdb.h"
#include "../host/answer.h"
#include "group_dictionary.h"
#include "result_chain.h"

namespace {

struct GroupEntsRecord {
  std::wstring groupName;       // the group's key in the dictionary
  AcDbObjectIdArray entityIds;  // every member, as the group gave them
};

// Owns its records; destroys them from the last to the first.
class GroupEntsRecordList {
 public:
  GroupEntsRecordList() = default;
  GroupEntsRecordList(const GroupEntsRecordList&) = delete;
  GroupEntsRecordList& operator=(const GroupEntsRecordList&) = delete;
  ~GroupEntsRecordList() {
    for (int i = m_records.length() - 1; i >= 0; --i) delete m_records[i];
  }

  // False when the record or its copy of the ids cannot be made, or the
  // host gave no key.
  bool append(const ACHAR* groupName, const AcDbObjectIdArray& entityIds) {
    if (groupName == nullptr) return false;  // the host could not give the key
    std::unique_ptr<GroupEntsRecord> record;
    try {
      record.reset(new GroupEntsRecord{groupName, entityIds});
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (record->entityIds.length() != entityIds.length() || !m_records.append(record.get())) return false;
    record.release();  // the list's now
    return true;
  }
  int length() const { return m_records.length(); }
  const GroupEntsRecord& operator[](int i) const { return *m_records[i]; }

 private:
  AcArray<GroupEntsRecord*> m_records;
};

// Whether one of the ids names an entity of the set; ids the host cannot
// name are passed over.
bool holdsMemberOf(const AcDbObjectIdArray& ids, const ads_name set) {
  for (int i = 0; i < ids.length(); ++i) {
    ads_name entity;
    ads_name_clear(entity);
    if (acdbGetAdsName(entity, ids[i]) != Acad::eOk) continue;
    if (acedSSMemb(entity, set) == RTNORM) return true;
  }
  return false;
}

// How the collection of the groups of a selection ended.
enum class Collection {
  Complete,       // the walk ran to its end
  UnusableSet,    // nothing was opened
  NoDictionary,   // the dictionary or its iterator could not be had
  RecordNotMade,  // a record could not be made
};

Collection collectGroupsOfSelection(GroupEntsRecordList& records, const ads_name set) {
  if (ads_name_nil(set)) return Collection::UnusableSet;
  Adesk::Int32 length = 0;
  if (acedSSLength(set, &length) != RTNORM) return Collection::UnusableSet;  // proves the set is valid

  bool recordFailed = false;
  const WalkEnd end = walkGroupDictionary([&](AcDbGroup& group, const AcDbDictionaryIterator& entry) {
    AcDbObjectIdArray ids;
    if (group.allEntityIds(ids) == 0 || ids.isEmpty()) return;
    if (!holdsMemberOf(ids, set)) return;
    // Nothing in the group changes, yet a group that yields a record is
    // opened for write, as the host has always seen it; the status is not
    // looked at, so a refused upgrade costs no record.
    group.upgradeOpen();
    if (!records.append(entry.name(), ids)) recordFailed = true;
  });
  if (end != WalkEnd::Completed) return Collection::NoDictionary;
  return recordFailed ? Collection::RecordNotMade : Collection::Complete;
}

// One record alone gets an extra outer list pair, so that the script
// receives a list of one record, the same shape as with several.
ResultChain buildGroupEntsResult(const GroupEntsRecordList& records) {
  const int count = records.length();
  ResultChain chain;
  for (int k = 0; k < count; ++k) {
    const GroupEntsRecord& record = records[k];
    const ACHAR* name = record.groupName.c_str();
    resbuf* opening = count == 1 ? acutBuildList(RTLB, RTLB, RTSTR, name, 0) : acutBuildList(RTLB, RTSTR, name, 0);
    if (!chain.append(opening) || !chain.append(acutBuildList(RTLB, 0))) return ResultChain();
    for (int i = 0; i < record.entityIds.length(); ++i) {
      ads_name entity;
      ads_name_clear(entity);
      acdbGetAdsName(entity, record.entityIds[i]);  // an unnameable id keeps the cleared name
      if (!chain.append(acutBuildList(RTENAME, entity, 0))) return ResultChain();
    }
    resbuf* closing = count == 1 ? acutBuildList(RTLE, RTLE, RTLE, 0) : acutBuildList(RTLE, RTLE, 0);
    if (!chain.append(closing)) return ResultChain();
  }
  return chain;
}

}  // namespace

int zq_grpenamlistfrom() {
  const resbuf* args = acedGetArgs();
  if (args == nullptr || args->restype != RTPICKS) return answerNil();
  ads_name set;
  ads_name_set(args->resval.rlname, set);

  GroupEntsRecordList records;
  if (collectGroupsOfSelection(records, set) != Collection::Complete) return answerNil();
  ResultChain result = buildGroupEntsResult(records);
  if (result.empty()) return answerNil();
  result.answer();
  return RSRSLT;
}
