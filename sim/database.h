// The simulated drawing's own records, shared by the parts of the host that
// read the drawing (the database objects, the selection sets).
#pragma once

#include <map>
#include <memory>
#include <string_view>

#include "../drawing/object_tags.h"
#include "state.h"

enum class ObjectKind { Entity, Group, Dictionary, Foreign };

namespace zqsim {

// What only a group holds: its members in order, an index for membership,
// its flags and its description.
struct GroupState {
  std::vector<AcDbObjectId> members;
  std::unordered_set<Adesk::IntDbId> memberSet;
  bool anonymous = false;
  bool selectable = true;
  std::wstring description;
};

}  // namespace zqsim

// What the host knows of one database object. The C++ object a module sees
// (mpImpObject's owner) is made when the object is first opened.
class AcDbImpObject {
 public:
  // The fields are ordered to pack: a drawing holds one of these an object.
  ObjectKind kind = ObjectKind::Entity;
  bool resident = false;  // in the database (false: a new object a module made)
  bool erased = false;
  bool writer = false;
  int readers = 0;
  AcDbObjectId id;
  AcDbObject* object = nullptr;
  // The LISP call that last opened it (by its serial), how often that call
  // opened it less how often it closed it, and whether through an iterator.
  unsigned long long openedInCall = 0;
  int callOpens = 0;
  bool openedByIterator = false;
  bool failOpen = false;
  bool unnameable = false;
  // Entities: whether they belong to the entity before them (a polyline's
  // vertices, a block reference's attributes, the end of either).
  bool subentity = false;
  // Groups only (null for every other kind): members, flags, description.
  std::unique_ptr<zqsim::GroupState> group;
  // Objects read from a file: their run of it (dxf::kNone for new ones).
  std::size_t run = drawing::kNone;
  // Entities: their place in the drawing order.
  std::size_t position = 0;
  Adesk::IntDbId owner = 0;  // entities of a block definition: its record (its BLOCK until it ends)
  // Objects the host made (entities, table records, a block's BLOCK and
  // ENDBLK): their DXF data, the type (0) first, as the tags of
  // dxf::madeTags, read as a file's objects are read.
  std::string text;
};

namespace zqsim {

struct UndoHistory;

// Dictionary keys compare as drawing dictionaries compare them: ignoring
// case, otherwise by code unit, so "*A..." keys come first.
struct KeyLess {
  using is_transparent = void;  // a key is looked up as it comes, never copied for that
  bool operator()(std::wstring_view a, std::wstring_view b) const {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
      ACHAR x = foldCase(a[i]), y = foldCase(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

using GroupKeys = std::map<std::wstring, Adesk::IntDbId, KeyLess>;

// A symbol table: its records in the table's order and by name (names
// ignore case), and where tblnext goes on.
struct SymbolTable {
  Adesk::IntDbId head = 0;  // the TABLE object
  std::vector<Adesk::IntDbId> records;
  std::map<std::wstring, Adesk::IntDbId, KeyLess> byName;
  std::size_t cursor = 0;               // the index of the record tblnext answers next
  std::size_t endRun = drawing::kNone;  // a table read from a file: its ENDTAB, before which new records go
};

// A block definition: its BLOCK, its entities in order and its ENDBLK, and
// the record that names it.
struct BlockDefinition {
  Adesk::IntDbId record = 0, begin = 0, end = 0;
  std::vector<Adesk::IntDbId> entities;
};

}  // namespace zqsim

class AcDbImpDatabase {
 public:
  std::unordered_map<Adesk::IntDbId, std::unique_ptr<AcDbImpObject>> objects;
  std::vector<Adesk::IntDbId> entityOrder;
  zqsim::GroupKeys groupKeys;
  // The key each entry of the group dictionary was put under, kept while
  // it is erased too, so that it comes back under the same key.
  std::unordered_map<Adesk::IntDbId, std::wstring> entryKeys;
  AcDbImpObject* groupDictionary = nullptr;
  Adesk::IntDbId nextHandle = 0x20;
  long long highestAnonymous = 0;
  Adesk::Int64 nameTag = 0;                    // second word of every entity name of this drawing
  std::unique_ptr<drawing::DrawingFile> file;  // the file it was opened from, if any
  // Symbol tables by their DXF names ("LAYER", ..., "BLOCK_RECORD"), and
  // each block's BLOCK entity by the block's name.
  std::map<std::string, zqsim::SymbolTable> tables;
  std::map<std::wstring, Adesk::IntDbId, zqsim::KeyLess> blockBegins;
  // Block definitions entmake made, in order, and the one it is making.
  std::vector<zqsim::BlockDefinition> madeBlocks;
  zqsim::BlockDefinition pendingBlock;
  // What UNDO can take back, from the first checkpoint on (undo.cpp).
  std::shared_ptr<zqsim::UndoHistory> undo;
};

namespace zqsim {

AcDbImpDatabase& db();
const AcRxClass* classOf(const AcDbImpObject* object);
Acad::ErrorStatus openImp(AcDbImpObject* object, AcDb::OpenMode mode, bool openErased, AcDbObject*& out);
// Whether the object may be read (open, or a new object not yet in the
// database) or written; using an object that is not open is a breach.
bool requireReadable(const AcDbImpObject* object, const char* operation);
bool requireWritable(const AcDbImpObject* object, const char* operation);
std::wstring modeText(AcDb::OpenMode mode);
// An object's tags: its run of the file, or the text the host keeps for it.
drawing::TagText tagsOf(const AcDbImpObject* object);
// An object's DXF data.
std::vector<DataGroup> dataOf(const AcDbImpObject* object);
// An entity's string under a code ("" when it has none): its type is 0, its layer 8.
std::wstring dataText(const AcDbImpObject* entity, int code);
// The key of an entry of the group dictionary; "" for an object that has none.
const std::wstring& keyOf(const AcDbImpObject* object);
// Makes a new resident object under a fresh handle (or the one given).
AcDbImpObject* addObject(ObjectKind kind, Adesk::IntDbId handle = 0);
// Puts an object into the group dictionary; "*" invents an anonymous key.
Acad::ErrorStatus addKey(AcDbImpObject* object, const std::wstring& key);
// Keeps new anonymous keys after a "*A<n>" key the drawing has.
void noteAnonymousKey(AcDbImpDatabase& d, const std::wstring& key);
// A pointer the data holds as an entity name is kept as the handle it names.
DataGroup handlesForNames(const DataGroup& group);
// An entity's layer is in the drawing's table of layers, as the CAD host
// keeps it: a name the table lacks becomes a new layer.
void addMissingLayer(const std::vector<DataGroup>& data);
// A new entity of the data (its type first), in no space or block yet.
AcDbImpObject* newEntity(const std::vector<DataGroup>& data);
// A made entity's data, its type first, kept with its owner (its block's,
// or model or paper space's) and its handle after the type, as entget
// shows them; the owner and handle its data was given last time are replaced.
void setMadeData(AcDbImpObject* entity, std::vector<DataGroup> data);
// UNDO's history keeps an object as it was before its first change since
// the last checkpoint: every change of an object already in the drawing
// calls this first (objects made since are known by their handles).
void noteChange(AcDbImpObject* object);
// Makes `d` the working drawing, throwing the old one away.
void installDrawing(AcDbImpDatabase* d);
void invalidateIterators();
// Takes a key out of the group dictionary; the walks standing on it step
// on from its place.
void eraseGroupKey(GroupKeys::iterator entry);
// True while the host itself deletes objects (a drawing being thrown away).
bool objectDeletedByHost();

}  // namespace zqsim
