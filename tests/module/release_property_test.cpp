// zq_explodegroupall against a plain rendering of its documented behaviour:
// on randomised drawings and selections, with and without host faults, the
// module and the reference must leave the same drawing, print the same
// transcript, leave the set in the same state and answer the same.
#include <algorithm>
#include <random>
#include <sstream>

#include "module_fixture.h"

using zqsim::Value;

namespace {

const std::vector<std::string> kReleaseFaults = {"acedSSLength",
                                                 "acedSSName",
                                                 "acdbGetObjectId",
                                                 "getGroupDictionary",
                                                 "newIterator",
                                                 "getObject",
                                                 "allEntityIds",
                                                 "upgradeOpen",
                                                 "remove",
                                                 "erase",
                                                 "acedSSFree",
                                                 "allocation",
                                                 "numEntities",
                                                 "done",
                                                 "next",
                                                 "close",
                                                 "workingDatabase",
                                                 "acdbHostApplicationServices"};

// A drawing, a selection and at most one fault, drawn from a seed.
struct ReleaseCase {
  unsigned seed = 0;
  int entities = 0;
  std::vector<std::vector<int>> groups;  // members by entity index, in the group's order
  std::vector<int> unreadableGroups;     // groups whose open fails
  bool foreignEntry = false;
  std::vector<int> erased;    // entities erased before the call
  std::vector<int> selected;  // in the set's order
  bool setFreed = false;      // the set is no longer valid
  std::string fault;          // "" for none
  int faultCount = 0;
  int faultSkip = 0;

  friend std::ostream& operator<<(std::ostream& out, const ReleaseCase& c) {
    out << "seed " << c.seed << ": " << c.entities << " entities; groups";
    for (const std::vector<int>& members : c.groups) {
      out << " (";
      for (int m : members) out << " " << m;
      out << " )";
    }
    out << "; unreadable";
    for (int g : c.unreadableGroups) out << " " << g;
    out << "; erased";
    for (int e : c.erased) out << " " << e;
    out << (c.foreignEntry ? "; a foreign entry" : "") << "; selected";
    for (int e : c.selected) out << " " << e;
    if (c.setFreed) out << " (freed)";
    if (!c.fault.empty()) out << "; " << c.fault << " fails " << c.faultCount << "x after " << c.faultSkip;
    return out;
  }
};

ReleaseCase drawCase(unsigned seed) {
  std::mt19937 random(seed);
  auto below = [&](int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); };
  ReleaseCase c;
  c.seed = seed;
  c.entities = below(10);
  for (int g = below(6); g > 0; --g) {
    std::vector<int> members;
    for (int e = 0; e < c.entities; ++e)
      if (below(3) == 0) members.push_back(e);
    std::shuffle(members.begin(), members.end(), random);
    c.groups.push_back(members);
  }
  for (int g = 0; g < static_cast<int>(c.groups.size()); ++g)
    if (below(8) == 0) c.unreadableGroups.push_back(g);
  c.foreignEntry = below(4) == 0;
  for (int e = 0; e < c.entities; ++e) {
    if (below(10) == 0) c.erased.push_back(e);
    if (below(2) == 0) c.selected.push_back(e);
  }
  std::shuffle(c.selected.begin(), c.selected.end(), random);
  c.setFreed = below(20) == 0;
  if (below(2) == 0) {
    c.fault = kReleaseFaults[below(static_cast<int>(kReleaseFaults.size()))];
    c.faultCount = 1 + below(3);
    c.faultSkip = below(6);
  }
  return c;
}

// A drawing of thousands of lines in hundreds of groups that share them,
// half of the lines selected in no order: the release looks each member up
// among as many selected entities as a real drawing gives it.
ReleaseCase drawLargeCase(unsigned seed) {
  std::mt19937 random(seed);
  ReleaseCase c;
  c.seed = seed;
  c.entities = 3000;
  for (int g = 0; g < 600; ++g) {
    std::vector<int> members;
    for (int size = 1 + static_cast<int>(random() % 20); size > 0; --size)
      members.push_back(static_cast<int>(random() % 3000));
    std::sort(members.begin(), members.end());
    members.erase(std::unique(members.begin(), members.end()), members.end());
    std::shuffle(members.begin(), members.end(), random);
    c.groups.push_back(members);
  }
  for (int e = 0; e < c.entities; ++e)
    if (random() % 2 == 0) c.selected.push_back(e);
  std::shuffle(c.selected.begin(), c.selected.end(), random);
  return c;
}

// What a release leaves: the dictionary, the entities, the set, the
// command line and the answer.
struct Outcome {
  std::wstring drawing;
  std::wstring transcript;
  Value answer;
  bool operator==(const Outcome& other) const {
    return drawing == other.drawing && transcript == other.transcript && answer == other.answer;
  }
  friend void PrintTo(const Outcome& o, std::ostream* out) {
    std::string text;
    for (wchar_t ch : o.drawing + L" | " + o.transcript) text += ch < 128 ? static_cast<char>(ch) : '?';
    *out << text << " | ";
    zqsim::PrintTo(o.answer, out);
  }
};

// The group-dictionary walk as documented: every entry in the iterator's
// order, the bad ones reported, each group given to `step` open for read.
// False when the dictionary or its iterator cannot be had.
template <class Step>
bool documentedWalk(Step step, int* unread = nullptr) {
  AcDbDictionary* dictionary = nullptr;
  AcDbHostApplicationServices* services = acdbHostApplicationServices();
  AcDbDatabase* database = services != nullptr ? services->workingDatabase() : nullptr;
  if (database == nullptr || database->getGroupDictionary(dictionary, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(printed::kNoDictionary);
    return false;
  }
  AcDbDictionaryIterator* entry = dictionary->newIterator();
  if (entry == nullptr) {
    dictionary->close();
    acutPrintf(printed::kNoIterator);
    return false;
  }
  for (; !entry->done(); entry->next()) {
    AcDbObject* object = nullptr;
    if (entry->getObject(object, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(printed::kUnreadableEntry);
      if (unread != nullptr) ++*unread;
      continue;
    }
    if (!object->isKindOf(AcDbGroup::desc())) {
      acutPrintf(printed::kNotAGroup);
      object->close();
      continue;
    }
    step(*static_cast<AcDbGroup*>(object));
    object->close();
  }
  delete entry;
  dictionary->close();
  return true;
}

// zq_explodegroupall as documented, step by step and with no regard for
// cost. It makes the same host operations as the module, each kind in the
// same order, so that a fault meets the same call in both.
Value documentedRelease(const ads_name set) {
  Adesk::Int32 count = 0;
  if (acedSSLength(set, &count) != RTNORM) return Value::nil();
  // The set's entities as ids, once.
  std::vector<AcDbObjectId> selected;
  bool allKnown = true;  // T only when every entity is known and out
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name entity = {0, 0};
    const bool named = acedSSName(set, i, entity) == RTNORM;
    AcDbObjectId id;
    const bool converted = acdbGetObjectId(id, entity) == Acad::eOk;
    allKnown = allKnown && named && converted;
    selected.push_back(id);
  }
  // Each group's members read once; each selected entity it holds taken
  // out in the set's order, upgrading before each removal.
  bool allReleased = true;
  int unread = 0;
  const bool walked = documentedWalk(
      [&](AcDbGroup& group) {
        AcDbObjectIdArray members;
        if (group.allEntityIds(members) == 0) {
          if (group.numEntities() != 0) allReleased = false;  // members it did not give
          return;
        }
        for (AcDbObjectId id : selected) {
          const int at = members.find(id);
          if (id.isNull() || at < 0) continue;
          members.removeAt(at);  // each search sees the removals before it
          group.upgradeOpen();
          if (group.remove(id) != Acad::eOk) allReleased = false;
        }
      },
      &unread);
  if (!walked) {
    acedSSFree(set);
    return Value::nil();
  }
  for (int pass = 0; pass < 3; ++pass)
    documentedWalk([](AcDbGroup& group) {
      if (group.numEntities() != 0) return;
      group.upgradeOpen();
      AcDbObjectIdArray members;  // an empty count is confirmed twice before the erase
      if (group.allEntityIds(members) != 0 || group.numEntities() != 0) return;
      group.erase(true);
    });
  return allReleased && allKnown && unread == 0 ? Value::t() : Value::nil();
}

class ReleaseProperty : public ModuleTest {
 protected:
  // Builds the case's drawing on a fresh host and answers its set.
  Value arrangeCase(const ReleaseCase& c) {
    zqsim::reset();
    zqsim::setRecording(true);
    addLines(c.entities);
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
      const AcDbObjectId group = zqsim::addGroup(L"G" + std::to_wstring(g), ids(c.groups[g]));
      for (int unreadable : c.unreadableGroups)
        if (unreadable == static_cast<int>(g)) zqsim::failOpenOf(group);
    }
    if (c.foreignEntry) zqsim::addForeignEntry(L"Foreign");
    for (int index : c.erased) zqsim::eraseEntity(e[index]);
    const Value set = pickset(ids(c.selected));
    if (c.setFreed) acedSSFree(set.name);
    if (!c.fault.empty()) zqsim::failNext(c.fault, c.faultCount, c.faultSkip);
    return set;
  }

  Outcome outcome(const Value& set, const Value& answer) {
    Outcome o;
    o.drawing = dictionaryState() + L" | entities";
    for (const zqsim::EntityInfo& entity : zqsim::entities()) o.drawing += L" " + entity.handle;
    std::vector<AcDbObjectId> members;
    o.drawing += L" | set";
    if (!zqsim::selectionMembers(set.name, members)) o.drawing += L" gone";
    for (AcDbObjectId id : members) o.drawing += L" " + std::to_wstring(id.asOldId());
    o.transcript = zqsim::transcript();
    o.answer = answer;
    return o;
  }
};

TEST_F(ReleaseProperty, TheModuleReleasesAsDocumented) {
  int faulted = 0;
  int outOfMemory = 0;
  for (unsigned seed = 1; seed <= 500; ++seed) {
    const ReleaseCase c = drawCase(seed);
    SCOPED_TRACE(::testing::PrintToString(c));

    Value set = arrangeCase(c);
    const Outcome untouched = outcome(set, Value::nil());
    const zqsim::CallResult result = call(kExplodegroupall, {set});
    ASSERT_THAT(zqsim::breaches(), ::testing::IsEmpty());
    const Outcome actual = outcome(set, result.value);
    // Running out of memory changes nothing: the module allocates before it opens anything.
    const bool exhausted = c.fault == "allocation" && zqsim::callCount("allocation") > c.faultSkip;

    set = arrangeCase(c);
    const Outcome expected = exhausted ? untouched : outcome(set, documentedRelease(set.name));

    ASSERT_EQ(actual, expected);
    faulted += !c.fault.empty();
    outOfMemory += exhausted;
  }
  // The draw reaches the paths that matter.
  EXPECT_GT(faulted, 100);
  EXPECT_GT(outOfMemory, 3);
}

TEST_F(ReleaseProperty, TheModuleReleasesLargeDrawingsAsDocumented) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    const ReleaseCase c = drawLargeCase(seed);
    SCOPED_TRACE("large case, seed " + std::to_string(seed));
    Value set = arrangeCase(c);
    const zqsim::CallResult result = call(kExplodegroupall, {set});
    ASSERT_THAT(zqsim::breaches(), ::testing::IsEmpty());
    const Outcome actual = outcome(set, result.value);
    set = arrangeCase(c);
    ASSERT_EQ(actual, outcome(set, documentedRelease(set.name)));
  }
}

}  // namespace
