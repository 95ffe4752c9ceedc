// The drawing's objects: each kept as its tags (a run of the source text,
// or the text kept for an object made since), with what the tags alone do
// not say cheaply: its kind, whether it is erased, its owner, a group's
// members, the entities' order, the group dictionary's keys, the symbol
// tables and the block definitions. It knows nothing of files, of LISP or
// of the host's interface: the host adds its open state on top.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "drawing_file.h"
#include "object_tags.h"
#include "tags.h"

namespace drawing {

enum class Kind { Entity, Group, Dictionary, Foreign };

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
  std::wstring description;
};

class Object {
 public:
  virtual ~Object() = default;
  Kind kind = Kind::Entity;
  bool erased = false;
  // Entities: whether they belong to the entity before them (a polyline's
  // vertices, a block reference's attributes, the end of either).
  bool subentity = false;
  Handle handle = 0;
  // Groups only (null for every other kind): members, flags, description.
  std::unique_ptr<GroupState> group;
  // Objects read from a file: their run of it (kNone for new ones).
  std::size_t run = kNone;
  // Entities: their place in the drawing order.
  std::size_t position = 0;
  Handle owner = 0;  // entities of a block definition: its record (its BLOCK until it ends)
  // Objects made since the drawing was read (entities, table records, a
  // block's BLOCK and ENDBLK): their tags, the type (0) first, as
  // madeText reads them.
  std::string text;
};

// Dictionary keys compare as drawing dictionaries compare them: ignoring
// case, otherwise by code unit, so "*A..." keys come first.
struct KeyLess {
  using is_transparent = void;  // a key is looked up as it comes, never copied for that
  static wchar_t fold(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }
  bool operator()(std::wstring_view a, std::wstring_view b) const {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      wchar_t x = fold(a[i]), y = fold(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

using GroupKeys = std::map<std::wstring, Handle, KeyLess>;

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
  Object* find(Handle handle) const {
    auto found = objects.find(handle);
    return found == objects.end() ? nullptr : found->second.get();
  }
  // A new object of the kind under the handle (0: the next free one); null
  // when an object has the handle already.
  Object* add(Kind kind, Handle handle = 0);
  // Appends an entity to the drawing order; a subentity belongs to the
  // entity before it.
  void appendEntity(Object* entity, bool subentity = false);
  // An object's tags: its run of the source text, or the text kept for it.
  TagText tagsOf(const Object& object) const;
  // The key of an entry of the group dictionary; "" for an object that has none.
  const std::wstring& keyOf(const Object& object) const;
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
  // dangle once the group it names is erased under the first.
  bool addGroupKey(const std::wstring& key, Handle handle);
  // Appends a member to a group; false when the group holds it already.
  bool addMember(Object& group, Handle member);

  std::unordered_map<Handle, std::unique_ptr<Object>> objects;
  std::vector<Handle> entityOrder;
  GroupKeys groupKeys;
  // The key each entry of the group dictionary was put under, kept while
  // it is erased too, so that it comes back under the same key.
  std::unordered_map<Handle, std::wstring> entryKeys;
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
  // The object a new one is made as: the host keeps more for each.
  virtual std::unique_ptr<Object> newObject() const { return std::make_unique<Object>(); }
};

}  // namespace drawing
