// The host's drawing: the drawing's objects (drawing/) with what the host
// keeps on top of them (their open state, the entity names' tag, entmake's
// block in progress), shared by the parts of the host that read the
// drawing (the database objects, the selection sets).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string_view>

#include "../drawing/drawing.h"
#include "state.h"

using ObjectKind = drawing::Kind;

namespace zqsim {

using drawing::BlockDefinition;
using drawing::GroupKeys;
using drawing::GroupState;
using drawing::KeyLess;
using drawing::SymbolTable;

struct UndoHistory;

// An insert entmake is given with its attributes to follow (66 1): the
// insert, then its ATTRIBs and SEQEND as they come.
struct PendingInsert {
  Adesk::IntDbId header = 0;
  std::vector<Adesk::IntDbId> parts;
};

}  // namespace zqsim

// What the host knows of one database object: the drawing's object with
// its open state on top. The C++ object a module sees (mpImpObject's
// owner) is made when the object is first opened.
class AcDbImpObject : public drawing::Object {
 public:
  AcDbObjectId id() const { return AcDbObjectId().setFromOldId(handle); }  // its handle, as the host names it
  bool resident = false;  // in the database (false: a new object a module made)
  bool writer = false;
  bool openedByIterator = false;
  bool failOpen = false;
  bool unnameable = false;
  int readers = 0;
  // The LISP call that last opened it (by its serial), how often that call
  // opened it less how often it closed it, and whether through an iterator.
  int callOpens = 0;
  unsigned long long openedInCall = 0;
  AcDbObject* object = nullptr;
};

// The working drawing as the host keeps it: every object it makes is an
// AcDbImpObject, resident in the database, kept in the drawing's storage;
// a new object a module made and added is the drawing's from then on.
class AcDbImpDatabase : public drawing::Drawing {
 public:
  AcDbImpObject* find(Adesk::IntDbId handle) const { return static_cast<AcDbImpObject*>(Drawing::find(handle)); }
  AcDbImpObject* add(ObjectKind kind, Adesk::IntDbId handle = 0) {
    return static_cast<AcDbImpObject*>(Drawing::add(kind, handle));
  }
  // Takes in a module's new object under its handle, which no object has.
  void adopt(std::unique_ptr<AcDbImpObject> object) {
    AcDbImpObject* kept = m_adopted.emplace_back(std::move(object)).get();
    objects.insert(kept->handle, kept);
  }
  // Every object the drawing has made or taken in, those taken out of it too.
  template <typename Visit>
  void forEachKept(const Visit& visit) {
    for (AcDbImpObject& made : m_made) visit(made);
    for (auto& adopted : m_adopted) visit(*adopted);
  }
  AcDbImpObject* dictionary() const { return static_cast<AcDbImpObject*>(groupDictionary); }
  Adesk::Int64 nameTag = 0;  // second word of every entity name of this drawing
  // The block definition entmake is making.
  zqsim::BlockDefinition pendingBlock;
  // The insert with attributes entmake is making.
  zqsim::PendingInsert pendingInsert;
  // What UNDO can take back, from the first checkpoint on (undo.cpp).
  std::shared_ptr<zqsim::UndoHistory> undo;

 protected:
  drawing::Object* newObject() override {
    AcDbImpObject& made = m_made.emplace_back();
    made.resident = true;
    return &made;
  }

 private:
  std::deque<AcDbImpObject> m_made;
  std::deque<std::unique_ptr<AcDbImpObject>> m_adopted;
};

namespace zqsim {

inline AcDbObjectId idOf(Adesk::IntDbId handle) { return AcDbObjectId().setFromOldId(handle); }
AcDbImpDatabase& db();
const AcRxClass* classOf(const AcDbImpObject* object);
Acad::ErrorStatus openImp(AcDbImpObject* object, AcDb::OpenMode mode, bool openErased, AcDbObject*& out);
// Whether the object may be read (open, or a new object not yet in the
// database) or written; using an object that is not open is a breach.
bool requireReadable(const AcDbImpObject* object, const char* operation);
bool requireWritable(const AcDbImpObject* object, const char* operation);
std::wstring modeText(AcDb::OpenMode mode);
// An object's tags: its run of the file, or the text the host keeps for it.
drawing::TagText tagsOf(const drawing::Object* object);
// An object's DXF data.
std::vector<DataGroup> dataOf(const drawing::Object* object);
// An entity's string under a code ("" when it has none): its type is 0, its layer 8.
std::wstring dataText(const drawing::Object* entity, int code);
// The key of an entry of the group dictionary; "" for an object that has none.
const std::wstring& keyOf(const drawing::Object* object);
// Makes a new resident object under a fresh handle (or the one given).
AcDbImpObject* addObject(ObjectKind kind, Adesk::IntDbId handle = 0);
// Puts an object into the group dictionary; "*" invents an anonymous key.
Acad::ErrorStatus addKey(AcDbImpObject* object, const std::wstring& key);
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
// Counted by entityChanges(): an object made, every change noteChange
// hears of, an entity's data changed, an undo and a new drawing.
void noteEntityChange();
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
// The groups may have changed other than by a host operation (after which
// entget's reactors are worked out again anyway): a key added or taken
// away, a group's change noted, a step undone.
void noteGroupsChanged();
// True while the host itself deletes objects (a drawing being thrown away).
bool objectDeletedByHost();

}  // namespace zqsim
