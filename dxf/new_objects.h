// Objects a drawing file did not have, written as CAD programs write them:
// entities made by scripts, new groups, a new group dictionary; and the
// reactor block that names the groups holding an entity.
#pragma once

#include <unordered_map>
#include <vector>

#include "../drawing/drawing.h"
#include "../drawing/output.h"

namespace dxf {

struct Saving {
  const drawing::Drawing& db;
  const drawing::TextCodec& codec;
  drawing::Output& out;
  drawing::Handle owner = 0;       // the block record of model space; 0 for none
  drawing::Handle paperOwner = 0;  // and of paper space
  bool subclassMarkers = true;     // release 13 and later
  // Each entity in a group: the groups that hold it, by handle.
  std::unordered_map<drawing::Handle, std::vector<drawing::Handle>> holding;

  Saving(const drawing::Drawing& d, const drawing::TextCodec& c, drawing::Output& o) : db(d), codec(c), out(o) {}
  drawing::Object* find(drawing::Handle handle) const;
};

// A group's members that are live entities, in the group's order.
std::vector<drawing::Handle> liveMembers(const Saving& saving, const drawing::Object& group);
// Fills `holding` from every live group of the drawing.
void findHolders(Saving& saving);

void writeReactors(Saving& saving, const std::vector<drawing::Handle>& reactors);
void writeMadeEntity(Saving& saving, const drawing::Object& entity);
// An object the host made whose data holds its own markers: a table
// record (owned by its table's head), a block's BLOCK or ENDBLK (owned by
// the block's record).
void writeOwnedObject(Saving& saving, const drawing::Object& object, drawing::Handle owner);
// A block definition entmake made: its BLOCK, its entities, its ENDBLK.
void writeBlockDefinition(Saving& saving, const drawing::BlockDefinition& block);
void writeNewGroup(Saving& saving, const drawing::Object& group, drawing::Handle dictionary);
// A header variable's value that scripts made current: a name, or a colour's number.
void writeCurrentSetting(Saving& saving, const std::string& variable, const std::wstring& value);

struct Entry {
  std::wstring key;
  drawing::Handle handle;
  int code;
};
// The group dictionary's entries as they stand: in key order.
std::vector<Entry> groupEntries(const Saving& saving, const std::vector<struct drawing::DictionaryEntry>& fromFile);
void writeEntries(Saving& saving, const std::vector<Entry>& entries);
void writeNewDictionary(Saving& saving, drawing::Handle handle, drawing::Handle owner,
                        const std::vector<Entry>& entries);

}  // namespace dxf
