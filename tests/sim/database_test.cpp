// The drawing: the open/close model, the group dictionary's keys and
// iteration, groups, the id/name conversions and the database faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sim/sim.h"

using namespace zqsim;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class Drawing : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    line = addEntity(L"LINE");
    circle = addEntity(L"CIRCLE");
  }
  AcDbDictionary* groupDictionary(AcDb::OpenMode mode, Acad::ErrorStatus expected = Acad::eOk) {
    AcDbDictionary* dictionary = nullptr;
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(dictionary, mode), expected);
    return dictionary;
  }
  AcDbGroup* open(AcDbObjectId id, AcDb::OpenMode mode, Acad::ErrorStatus expected = Acad::eOk) {
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, id, mode, AcDbGroup::desc()), expected);
    return static_cast<AcDbGroup*>(object);
  }
  AcDbObjectId line, circle;
};

TEST_F(Drawing, OpenModesExcludeEachOther) {
  AcDbObjectId g = addGroup(L"G", {line});
  AcDbGroup* first = open(g, AcDb::kForRead);
  open(g, AcDb::kForRead);
  open(g, AcDb::kForWrite, Acad::eWasOpenForRead);
  EXPECT_NE(first->upgradeOpen(), Acad::eOk) << "two readers";
  EXPECT_EQ(first->close(), Acad::eOk);
  EXPECT_EQ(first->upgradeOpen(), Acad::eOk);
  EXPECT_NE(first->upgradeOpen(), Acad::eOk) << "already for write";
  open(g, AcDb::kForRead, Acad::eWasOpenForWrite);
  EXPECT_EQ(first->close(), Acad::eOk);
  EXPECT_THAT(breaches(), ::testing::IsEmpty());

  EXPECT_EQ(first->close(), Acad::eWasNotOpen);
  ASSERT_EQ(breaches().size(), 1u);
  EXPECT_THAT(breaches()[0], HasSubstr("close of"));
}

TEST_F(Drawing, OpenChecksClassAndErasure) {
  AcDbObjectId g = addGroup(L"G", {});
  AcDbObject* object = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(object, line, AcDb::kForRead, AcDbGroup::desc()), Acad::eNotThatKindOfClass);
  EXPECT_EQ(acdbOpenAcDbObject(object, AcDbObjectId(), AcDb::kForRead, AcDbGroup::desc()), Acad::eNullObjectId);
  AcDbGroup* group = open(g, AcDb::kForWrite);
  EXPECT_EQ(group->erase(true), Acad::eOk);
  group->close();
  open(g, AcDb::kForRead, Acad::eWasErased);
  EXPECT_EQ(acdbOpenAcDbObject(object, g, AcDb::kForRead, AcDbGroup::desc(), true), Acad::eOk);
  object->close();
  EXPECT_THAT(dictionaryKeys(), ::testing::IsEmpty());
}

// A live entry's key is the dictionary's own string; an erased group keeps
// a copy of it, through another group taking the key, renames and UNDO.
TEST_F(Drawing, AnErasedGroupKeepsItsKeyThroughOthersRenamesAndUndo) {
  AcDbObjectId first = addGroup(L"Kept", {line});
  std::size_t before = undoCheckpoint();
  ASSERT_TRUE(eraseAnyGroup(first));
  AcDbObjectId second = addGroup(L"KEPT", {circle});
  EXPECT_FALSE(restoreGroup(first)) << "another group took its key (keys ignore case)";
  ASSERT_TRUE(renameGroup(second, L"Other"));
  ASSERT_TRUE(restoreGroup(first));
  EXPECT_THAT(dictionaryKeys(), ElementsAre(L"Kept", L"Other"));
  ASSERT_TRUE(renameGroup(first, L"Renamed"));
  ASSERT_TRUE(eraseAnyGroup(first));
  EXPECT_THAT(dictionaryKeys(), ElementsAre(L"Other"));
  undoCheckpoint();

  ASSERT_TRUE(undoBackTo(before));
  EXPECT_THAT(dictionaryKeys(), ElementsAre(L"Kept"));
  ASSERT_TRUE(eraseAnyGroup(first));
  EXPECT_THAT(dictionaryKeys(), ::testing::IsEmpty());
  ASSERT_TRUE(restoreGroup(first));
  GroupInfo info;
  ASSERT_TRUE(groupInfo(first, info));
  EXPECT_EQ(info.name, L"Kept");
  EXPECT_EQ(info.members, std::vector<AcDbObjectId>{line});
}

TEST_F(Drawing, KeysIgnoreCaseAndAnonymousNamesAreNeverReused) {
  addGroup(L"beta", {});
  addGroup(L"Alpha", {});
  addGroup(L"*A7", {});
  addForeignEntry(L"ZZ");

  AcDbDictionary* dictionary = groupDictionary(AcDb::kForWrite);
  std::vector<std::wstring> invented;
  for (int i = 0; i < 2; ++i) {
    AcDbGroup* group = new AcDbGroup;
    AcDbObjectId id;
    ASSERT_EQ(dictionary->setAt(L"*", group, id), Acad::eOk);
    ACHAR* name = nullptr;
    ASSERT_EQ(dictionary->nameAt(id, name), Acad::eOk);
    invented.push_back(name);
    acad_free(name);
    if (i == 0) {
      EXPECT_EQ(group->erase(true), Acad::eOk) << "a new group stays open for write";
    }
    group->close();
  }
  EXPECT_THAT(invented, ElementsAre(L"*A8", L"*A9"));
  EXPECT_TRUE(dictionary->has(L"ALPHA"));
  AcDbGroup* duplicate = new AcDbGroup;
  AcDbObjectId unused;
  EXPECT_EQ(dictionary->setAt(L"BETA", duplicate, unused), Acad::eDuplicateKey);
  delete duplicate;  // still the caller's
  dictionary->close();
  EXPECT_THAT(dictionaryKeys(), ElementsAre(L"*A7", L"*A9", L"Alpha", L"beta", L"ZZ"));
  EXPECT_THAT(breaches(), ::testing::IsEmpty());
}

TEST_F(Drawing, ErasingDuringTheWalkKeepsTheIteratorValid) {
  for (const wchar_t* name : {L"a", L"b", L"c"}) addGroup(name, {});
  AcDbDictionary* dictionary = groupDictionary(AcDb::kForRead);
  AcDbDictionaryIterator* it = dictionary->newIterator();
  std::vector<std::wstring> visited;
  for (; !it->done(); it->next()) {
    visited.push_back(it->name());
    AcDbObject* group = nullptr;
    ASSERT_EQ(it->getObject(group, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(group->upgradeOpen(), Acad::eOk);
    EXPECT_EQ(group->erase(true), Acad::eOk);
    group->close();
  }
  delete it;
  dictionary->close();
  EXPECT_THAT(visited, ElementsAre(L"a", L"b", L"c"));
  EXPECT_TRUE(groups().empty());
  EXPECT_THAT(breaches(), ::testing::IsEmpty());
}

TEST_F(Drawing, GroupMembershipEdits) {
  AcDbObjectId g = addGroup(L"G", {line});
  AcDbObjectId erased = addEntity(L"ARC");
  eraseEntity(erased);
  AcDbGroup* group = open(g, AcDb::kForWrite);
  EXPECT_EQ(group->append(AcDbObjectId()), Acad::eNullObjectId);
  EXPECT_EQ(group->append(g), Acad::eNotAnEntity);
  EXPECT_EQ(group->append(erased), Acad::eWasErased);
  EXPECT_EQ(group->append(line), Acad::eAlreadyInGroup);
  EXPECT_EQ(group->append(circle), Acad::eOk);
  EXPECT_EQ(group->remove(line), Acad::eOk);
  EXPECT_EQ(group->remove(line), Acad::eNotInGroup);
  group->close();
  GroupInfo info;
  ASSERT_TRUE(groupInfo(L"g", info));
  EXPECT_EQ(info.members, std::vector<AcDbObjectId>{circle});

  group = open(g, AcDb::kForRead);
  EXPECT_EQ(group->append(line), Acad::eNotOpenForWrite);
  group->close();
  EXPECT_THAT(breaches(), ::testing::IsEmpty());
  EXPECT_EQ(group->append(line), Acad::eNotOpenForWrite);
  ASSERT_EQ(breaches().size(), 1u) << "changing a closed group";
}

TEST_F(Drawing, IdsAndNamesConvertBothWays) {
  ads_name name;
  ASSERT_EQ(acdbGetAdsName(name, line), Acad::eOk);
  AcDbObjectId back;
  ASSERT_EQ(acdbGetObjectId(back, name), Acad::eOk);
  EXPECT_EQ(back, line);
  EntityInfo info;
  ASSERT_TRUE(entityInfo(line, info));
  EXPECT_EQ(entityByHandle(info.handle), line);

  makeUnnameable(circle);
  EXPECT_NE(acdbGetAdsName(name, circle), Acad::eOk);
  ads_name bogus = {12345, 6789};
  EXPECT_NE(acdbGetObjectId(back, bogus), Acad::eOk);
}

TEST_F(Drawing, TheDrawingOrderPassesErasedEntities) {
  AcDbObjectId arc = addEntity(L"ARC");
  EXPECT_EQ(nextEntity(), line);
  EXPECT_EQ(lastEntity(), arc);
  eraseEntity(circle);
  eraseEntity(arc);
  EXPECT_EQ(nextEntity(line), AcDbObjectId()) << "only erased entities follow";
  EXPECT_EQ(nextEntity(circle), AcDbObjectId()) << "an erased entity still has its place";
  EXPECT_EQ(lastEntity(), line);
  EXPECT_EQ(entityIds(), std::vector<AcDbObjectId>{line});
  restoreEntity(circle);
  EXPECT_EQ(nextEntity(line), circle);
  ads_name name;
  entityName(groupDictionaryId(), name);
  EXPECT_EQ(objectByName(name), groupDictionaryId());
  EXPECT_EQ(entityByName(name), AcDbObjectId());
}

TEST_F(Drawing, DatabaseFaults) {
  AcDbObjectId g = addGroup(L"G", {line});
  ASSERT_TRUE(failNext("getGroupDictionary"));
  groupDictionary(AcDb::kForRead, Acad::eWasOpenForWrite);
  AcDbDictionary* dictionary = groupDictionary(AcDb::kForRead);
  ASSERT_TRUE(failNext("newIterator"));
  EXPECT_EQ(dictionary->newIterator(), nullptr);
  dictionary->close();

  failOpenOf(g);
  open(g, AcDb::kForRead, Acad::eWasOpenForWrite);

  AcDbObjectId h = addGroup(L"H", {line});
  AcDbGroup* group = open(h, AcDb::kForRead);
  ASSERT_TRUE(failNext("allEntityIds"));
  AcDbObjectIdArray ids;
  EXPECT_EQ(group->allEntityIds(ids), 0u);
  EXPECT_EQ(ids.length(), 0);
  EXPECT_EQ(group->allEntityIds(ids), 1u);
  group->close();

  ASSERT_TRUE(failNext("new"));
  EXPECT_EQ(new AcDbGroup, nullptr);
  EXPECT_EQ(callCount("new"), 1);
  EXPECT_THAT(breaches(), ::testing::IsEmpty());
}

}  // namespace
