// The drawing's objects: each kept as its tags (a run of the source text,
// or the text kept for an object made since), with what the tags alone do
// not say cheaply: its kind, whether it is erased, its owner, a group's
// members, the entities' order, the group dictionary's keys, the symbol
// tables and the block definitions. It knows nothing of files, of LISP or
// of the host's interface: the host adds its open state on top.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "drawing_file.h"
#include "group_keys.h"
#include "object_table.h"
#include "object_tags.h"
#include "own_text.h"
#include "tags.h"

namespace drawing {

enum class Kind : unsigned char { Entity, Group, Dictionary, Foreign };

// What only a group holds: its members in order, its flags and its
// description. Membership is a scan of the members while the group is
// small, as most groups are, and a hash index once it is large: the index
// costs some 40 bytes a member, more than a small group's scan costs time,
// and a small group keeps only a null pointer to it, not an empty set's 56
// bytes. A copy (UNDO's image of a group) copies the index too.
struct GroupState {
  GroupState() = default;
  GroupState(const GroupState& other);
  GroupState& operator=(const GroupState& other);
  GroupState(GroupState&&) = default;
  GroupState& operator=(GroupState&&) = default;

  // Whether the group holds the entity.
  bool holds(Handle member) const;
  // Appends a member; false when the group holds it already.
  bool add(Handle member);
  // Takes a member out; false when the group does not hold it.
  bool remove(Handle member);

  std::vector<Handle> members;  // changed through add and remove, which keep the index
  // Null, or exactly the members: built once they are kIndexedFrom.
  std::unique_ptr<std::unordered_set<Handle>> index;
  static const std::size_t kIndexedFrom = 16;
  bool anonymous = false;
  bool selectable = true;
  OwnWideText description;
};

// The drawing keeps its objects where they were made, in its own storage,
// until it goes: nothing deletes one through this type, which has no
// virtual destructor, so that an object carries no table pointer. The
// small members come last, where a class built on it puts its own.
class Object {
 public:
  Handle handle = 0;
  // Groups only (null for every other kind): members, flags, description.
  std::unique_ptr<GroupState> group;
  // Objects read from a file: their run of it (kNone for new ones).
  std::size_t run = kNone;
  // Entities: their place in the drawing order.
  std::size_t position = 0;
  // Objects made since the drawing was read (entities, table records, a
  // block's BLOCK and ENDBLK): their tags, the type (0) first, as
  // madeText reads them.
  OwnText text;
  Kind kind = Kind::Entity;
  bool erased = false;
  // Entities: whether they belong to the entity before them (a polyline's
  // vertices, a block reference's attributes, the end of either).
  bool subentity = false;
};

// A symbol table: its records in the table's order and by name (names
// ignore case), and where tblnext goes on.
struct SymbolTable {
  Handle head = 0;  // the TABLE object
  std::vector<Handle> records;
  std::map<std::wstring, Handle, KeyLess> byName;
  std::size_t cursor = 0;      // the index of the record tblnext answers next
  std::size_t endRun = kNone;  // a table read from a file: its ENDTAB, before which new records go
};

// A block definition: its BLOCK, its entities in order and its ENDBLK, and
// the record that names it.
struct BlockDefinition {
  Handle record = 0, begin = 0, end = 0;
  std::vector<Handle> entities;
};

class Drawing {
 public:
  virtual ~Drawing() = default;

  // The object under a handle; null when the drawing has none.
  Object* find(Handle handle) const { return objects.find(handle); }
  // A new object of the kind under the handle (0: the next free one); null
  // when an object has the handle already.
  Object* add(Kind kind, Handle handle = 0);
  // Takes the object under the handle out of the drawing; its storage stays
  // until the drawing goes, as anything that still points to it may read it.
  void remove(Handle handle) {
    objects.erase(handle);
    owners.erase(handle);
  }
  // Appends an entity to the drawing order; a subentity belongs to the
  // entity before it.
  void appendEntity(Object* entity, bool subentity = false);
  // An object's tags: its run of the source text, or the text kept for it.
  TagText tagsOf(const Object& object) const;
  // The key of an entry of the group dictionary; "" for an object that has none.
  const std::wstring& keyOf(const Object& object) const;
  // What owns an entity of a block definition (the block's record, its
  // BLOCK until the definition ends) or an insert's attribute or SEQEND
  // (the insert); 0 for every other object. Kept beside the objects, as
  // few have one.
  Handle ownerOf(const Object& object) const {
    auto found = owners.find(object.handle);
    return found == owners.end() ? 0 : found->second;
  }
  void setOwner(const Object& object, Handle owner) {
    if (owner != 0) owners[object.handle] = owner;
    else owners.erase(object.handle);
  }
  // The block record that owns the entities of model space (or paper space); 0 for none.
  Handle spaceRecord(bool paper) const;
  // Keeps new anonymous keys after a "*A<n>" key the drawing has.
  void noteAnonymousKey(const std::wstring& key);

  // Building a drawing as its source text is read.
  void reserve(std::size_t objectCount) { objects.reserve(objectCount); }
  void setSource(std::unique_ptr<DrawingFile> source) { file = std::move(source); }
  // A new object kept as a run of the source text, as add makes it.
  Object* addRun(Kind kind, Handle handle, std::size_t run);
  // New objects take handles from `handle` on.
  void takeHandlesFrom(Handle handle) { nextHandle = handle; }
  void setTableHead(const std::string& table, Handle head) { tables[table].head = head; }
  void setTableEnd(const std::string& table, std::size_t run) { tables[table].endRun = run; }
  // A record of the table; a name it has already keeps its first record.
  void addRecord(const std::string& table, const std::wstring& name, Handle record);
  void addBlockBegin(const std::wstring& name, Handle begin) { blockBegins.emplace(name, begin); }
  void setGroupDictionary(Object* dictionary) { groupDictionary = dictionary; }
  // An entry of the group dictionary; false, and nothing kept, for an empty
  // key, one it has already, or an object that has a key: a second would
  // dangle once the group it names is erased under the first. The key is
  // taken, not copied: the dictionary keeps the reader's string.
  bool addGroupKey(std::wstring key, Handle handle);
  // Appends a member to a group; false when the group holds it already.
  bool addMember(Object& group, Handle member);

  ObjectTable objects;
  std::vector<Handle> entityOrder;
  std::unordered_map<Handle, Handle> owners;  // read and set through ownerOf and setOwner
  GroupKeys groupKeys;
  // The key each entry of the group dictionary was put under, kept while
  // it is erased too, so that it comes back under the same key.
  EntryKeys entryKeys;
  Object* groupDictionary = nullptr;
  Handle nextHandle = 0x20;
  long long highestAnonymous = 0;
  std::unique_ptr<DrawingFile> file;  // the source text it was read from, if any
  // Symbol tables by their DXF names ("LAYER", ..., "BLOCK_RECORD"), and
  // each block's BLOCK entity by the block's name.
  std::map<std::string, SymbolTable> tables;
  std::map<std::wstring, Handle, KeyLess> blockBegins;
  // Block definitions made since, in order.
  std::vector<BlockDefinition> madeBlocks;
  // What scripts made current since, by the header variable's name without
  // its "$" (kCurrentSettings): saved in the header in place of what it said.
  std::map<std::string, std::wstring> currentSettings;

 protected:
  // A new object in the drawing's storage, not yet under a handle: the host
  // keeps more for each, in storage of its own.
  virtual Object* newObject() { return &m_made.emplace_back(); }

 private:
  std::deque<Object> m_made;
};

}  // namespace drawing
