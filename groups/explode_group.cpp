#include "explode_group.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "../host/answer.h"
#include "group_dictionary.h"

namespace {

// The set's entities, converted to ids once per call, and the room one
// group's pass needs. Everything is allocated here, before the walk, so
// that running out of memory changes nothing: the walk itself allocates
// nothing of its own.
class SelectedEntities {
 public:
  // Throws std::bad_alloc when the set cannot be held; nothing is open yet.
  SelectedEntities(const ads_name set, Adesk::Int32 count)
      : m_ids(static_cast<std::size_t>(std::max(count, 0))),
        m_seenIn(m_ids.size(), 0),
        m_places(tableSizeFor(m_ids.size())) {
    m_hits.reserve(m_ids.size());
    for (Adesk::Int32 place = 0; place < count; ++place) {
      ads_name entity;
      ads_name_clear(entity);
      // A failed conversion leaves the id null, in no group: an entity that
      // stays in its groups, so the release is not complete.
      const bool named = acedSSName(set, place, entity) == RTNORM;
      const bool converted = acdbGetObjectId(m_ids[place], entity) == Acad::eOk;
      m_allKnown = m_allKnown && named && converted;
      if (!m_ids[place].isNull()) remember(m_ids[place], place);
    }
  }

  // Whether every entity of the set was converted to its id.
  bool allKnown() const { return m_allKnown; }

  // Takes out of the group, in the set's order, each selected entity that
  // the group holds, with upgradeOpen before each removal. The members are
  // read once; an entity leaves a group once, as when each search saw the
  // removals before it. False when one could not be taken out, or the
  // members could not be read.
  bool releaseFrom(AcDbGroup& group) {
    AcDbObjectIdArray members;
    // No members read: an empty group, unless it counts members it did not give.
    if (group.allEntityIds(members) == 0) return group.numEntities() == 0;
    ++m_group;
    m_hits.clear();
    for (int i = 0; i < members.length(); ++i) {
      const Adesk::Int32 place = placeOf(members[i]);
      if (place < 0 || m_seenIn[place] == m_group) continue;
      m_seenIn[place] = m_group;
      m_hits.push_back(place);  // never beyond the room reserved: one per place
    }
    std::sort(m_hits.begin(), m_hits.end());
    bool released = true;
    for (const Adesk::Int32 place : m_hits) {
      group.upgradeOpen();  // before every removal, open for write or not; a failure shows in the removal's answer
      released &= group.remove(m_ids[place]) == Acad::eOk;
    }
    return released;
  }

 private:
  // The selected ids with the first place of each, in an open-addressed
  // table at most half full, so that a member is looked up in a few steps
  // whatever the set holds.
  struct Place {
    AcDbObjectId id;  // null: a free slot
    Adesk::Int32 place = -1;
  };
  static std::size_t tableSizeFor(std::size_t count) {
    std::size_t size = 16;
    while (size < 2 * count) size *= 2;
    return size;
  }
  // Handles are numbered as objects are made, and a group's members are
  // often made together: eight ids in a row keep to eight slots in a row,
  // and runs of eight are scattered, so that no long run of taken slots
  // forms however the ids fall.
  std::size_t slotOf(AcDbObjectId id) const {
    const std::uint64_t bits = static_cast<std::uint64_t>(id.asOldId());
    const std::uint64_t run = (bits >> 3) * 0x9E3779B97F4A7C15ull >> 32;
    return static_cast<std::size_t>(run << 3 | (bits & 7)) & (m_places.size() - 1);
  }
  std::size_t nextSlot(std::size_t slot) const { return (slot + 1) & (m_places.size() - 1); }

  void remember(AcDbObjectId id, Adesk::Int32 place) {
    std::size_t slot = slotOf(id);
    while (!m_places[slot].id.isNull() && m_places[slot].id != id) slot = nextSlot(slot);
    if (m_places[slot].id.isNull()) m_places[slot] = Place{id, place};  // a later place of it is no news
  }
  // The first place of the entity in the set, or -1 when it is not selected.
  Adesk::Int32 placeOf(AcDbObjectId id) const {
    for (std::size_t slot = slotOf(id); !m_places[slot].id.isNull(); slot = nextSlot(slot))
      if (m_places[slot].id == id) return m_places[slot].place;
    return -1;
  }

  std::vector<AcDbObjectId> m_ids;   // by place in the set
  std::vector<unsigned> m_seenIn;    // by place: the last group holding it
  std::vector<Place> m_places;       // by id
  std::vector<Adesk::Int32> m_hits;  // one group's places
  unsigned m_group = 0;
  bool m_allKnown = true;
};

}  // namespace

int zq_explodegroupall() {
  const resbuf* args = acedGetArgs();
  if (args == nullptr || args->restype != RTPICKS) return answerNil();
  ads_name set;
  ads_name_set(args->resval.rlname, set);
  Adesk::Int32 count = 0;
  if (acedSSLength(set, &count) != RTNORM) return answerNil();  // no count: change nothing
  SelectedEntities selected(set, count);

  bool allReleased = true;
  int unread = 0;  // groups, maybe, that keep their selected entities
  const WalkEnd end = walkGroupDictionary(
      [&](AcDbGroup& group, const AcDbDictionaryIterator&) { allReleased &= selected.releaseFrom(group); }, &unread);
  // Only here is the caller's set released, and no result set: scripts
  // written against this function rely on the set being gone when the
  // group dictionary could not be walked, and free it no further.
  if (end != WalkEnd::Completed) {
    acedSSFree(set);
    return answerNoResult();
  }
  // Three full passes, where one would erase the same groups: each prints
  // the walk's messages for a bad entry, and scripts that read the command
  // line have always seen them three times more.
  purgeEmptyGroups();
  purgeEmptyGroups();
  purgeEmptyGroups();
  // An entity that could not be known or taken out is a release that did
  // not happen: T tells the script that every selected entity is out.
  if (!allReleased || !selected.allKnown() || unread != 0) return answerNil();
  acedRetT();
  return RSRSLT;
}
