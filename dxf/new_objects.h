// Objects a drawing file did not have, written as CAD programs write them:
// entities made by scripts, new groups, a new group dictionary; and the
// reactor block that names the groups holding an entity.
#pragma once

#include <unordered_map>
#include <vector>

#include "../drawing/output.h"
#include "../sim/database.h"
#include "../sim/object_data.h"

namespace dxf {

struct Saving {
  AcDbImpDatabase& db;
  const drawing::TextCodec& codec;
  drawing::Output& out;
  Adesk::IntDbId owner = 0;       // the block record of model space; 0 for none
  Adesk::IntDbId paperOwner = 0;  // and of paper space
  bool subclassMarkers = true;    // release 13 and later
  // Each entity in a group: the groups that hold it, by handle.
  std::unordered_map<Adesk::IntDbId, std::vector<Adesk::IntDbId>> holding;

  Saving(AcDbImpDatabase& d, const drawing::TextCodec& c, drawing::Output& o) : db(d), codec(c), out(o) {}
  drawing::Object* find(Adesk::IntDbId handle) const;
};

// A group's members that are live entities, in the group's order.
std::vector<Adesk::IntDbId> liveMembers(const Saving& saving, const drawing::Object& group);
// Fills `holding` from every live group of the drawing.
void findHolders(Saving& saving);

void writeReactors(Saving& saving, const std::vector<Adesk::IntDbId>& reactors);
void writeMadeEntity(Saving& saving, const drawing::Object& entity);
// An object the host made whose data holds its own markers: a table
// record (owned by its table's head), a block's BLOCK or ENDBLK (owned by
// the block's record).
void writeOwnedObject(Saving& saving, const drawing::Object& object, Adesk::IntDbId owner);
// A block definition entmake made: its BLOCK, its entities, its ENDBLK.
void writeBlockDefinition(Saving& saving, const drawing::BlockDefinition& block);
void writeNewGroup(Saving& saving, const drawing::Object& group, Adesk::IntDbId dictionary);

struct Entry {
  std::wstring key;
  Adesk::IntDbId handle;
  int code;
};
// The group dictionary's entries as they stand: in key order.
std::vector<Entry> groupEntries(const Saving& saving, const std::vector<struct drawing::DictionaryEntry>& fromFile);
void writeEntries(Saving& saving, const std::vector<Entry>& entries);
void writeNewDictionary(Saving& saving, Adesk::IntDbId handle, Adesk::IntDbId owner, const std::vector<Entry>& entries);

}  // namespace dxf
