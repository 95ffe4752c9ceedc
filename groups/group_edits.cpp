#include "group_edits.h"

#include "../frame/handler.h"
#include "group_dictionary.h"

// The dictionary is opened for write only here, to take the new group; it
// is closed before the group on every path where both are open.
int zq_makeunnamedgrp() {
  AcDbDictionary* dictionary = nullptr;
  if (openGroupDictionary(dictionary, AcDb::kForWrite) != Acad::eOk) return answerNil();
  AcDbGroup* group = new AcDbGroup;
  if (group == nullptr) {
    dictionary->close();
    return answerNil();
  }
  AcDbObjectId groupId;
  if (dictionary->setAt(L"*", group, groupId) != Acad::eOk) {
    dictionary->close();
    delete group;  // the dictionary did not take it
    return answerNil();
  }
  ACHAR* name = nullptr;
  if (dictionary->nameAt(groupId, name) != Acad::eOk) {
    dictionary->close();
    group->close();  // it stays in the dictionary, under the key the host gave it
    return answerNil();
  }
  group->setAnonymous();
  acedRetStr(name);
  acad_free(name);
  dictionary->close();
  group->close();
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
  lookupGroupId(groupName->resval.rstring, groupId);  // an absent group leaves the id null
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, groupId, AcDb::kForWrite, AcDbGroup::desc(), false) != Acad::eOk)
    return RSRSLT;  // no result: LISP receives nil
  AcDbGroup* group = static_cast<AcDbGroup*>(object);

  AcDbObjectId entityId;
  acdbGetObjectId(entityId, entity);
  const Acad::ErrorStatus status = (group->*edit)(entityId);
  group->close();
  if (status == Acad::eOk)
    acedRetVoid();
  else
    acedRetNil();
  return RSRSLT;
}

}  // namespace

int zq_regentitytogrp() { return editMembership(&AcDbGroup::append); }
int zq_UnRegEntityFromGrp() { return editMembership(&AcDbGroup::remove); }
