#include "group_edits.h"

#include <memory>

#include "../host/answer.h"
#include "group_dictionary.h"

// The dictionary is opened for write only here, to take the new group. The
// guards are declared in the reverse order of closing: the name is freed
// first, then the dictionary is closed, then the group (or the group the
// dictionary refused is deleted).
int zq_makeunnamedgrp() {
  std::unique_ptr<AcDbGroup> made;  // the handler's until the dictionary takes it
  OpenObject<AcDbGroup> group;      // the dictionary's, open for write
  OpenObject<AcDbDictionary> dictionary;
  if (openGroupDictionary(dictionary, AcDb::kForWrite) != Acad::eOk) return answerNil();
  made.reset(new AcDbGroup);  // the host's heap answers null when exhausted
  if (!made) return answerNil();
  AcDbObjectId groupId;
  if (dictionary->setAt(L"*", made.get(), groupId) != Acad::eOk) return answerNil();
  group.adopt(made.release());

  HostString name;
  if (dictionary->nameAt(groupId, name.receive()) != Acad::eOk)
    return answerNil();  // the group stays in the dictionary, under the key the host gave it
  group->setAnonymous();
  acedRetStr(name.get());
  return RSRSLT;
}

namespace {

typedef Acad::ErrorStatus (AcDbGroup::*MembershipEdit)(AcDbObjectId entity);

int editMembership(MembershipEdit edit) {
  const resbuf* args = acedGetArgs();
  if (args == nullptr || args->restype != RTENAME) return answerNil();
  ads_name entity;
  ads_name_set(args->resval.rlname, entity);
  const resbuf* groupName = args->rbnext;
  if (groupName == nullptr || groupName->restype != RTSTR) return answerNil();

  AcDbObjectId groupId;
  lookupGroupId(groupName->resval.rstring, groupId);  // its status is not needed: an absent group leaves the id null
  AcDbObject* opened = nullptr;
  if (acdbOpenAcDbObject(opened, groupId, AcDb::kForWrite, AcDbGroup::desc(), false) != Acad::eOk)
    return answerNoResult();  // a group that cannot be opened has always set nothing
  OpenObject<AcDbGroup> group(static_cast<AcDbGroup*>(opened));

  AcDbObjectId entityId;
  acdbGetObjectId(entityId, entity);
  const Acad::ErrorStatus status = (group.get()->*edit)(entityId);
  group.close();
  if (status != Acad::eOk) return answerNil();
  acedRetVoid();
  return RSRSLT;
}

}  // namespace

int zq_regentitytogrp() { return editMembership(&AcDbGroup::append); }
int zq_UnRegEntityFromGrp() { return editMembership(&AcDbGroup::remove); }
