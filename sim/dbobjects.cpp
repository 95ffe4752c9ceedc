// The database classes a module sees: objects and their open/close
// protocol, the group dictionary and its iterator, groups, the conversions
// between ids and LISP names, and the host heap for new objects.
#include <cstdlib>
#include <cstring>

#include "database.h"

using namespace zqsim;

namespace {

AcRxClass* makeClass(const ACHAR* name, const AcRxClass* parent) { return new AcRxClass(name, parent); }

AcDbImpObject* impOf(const AcDbObject* object) { return object->impObject(); }

// Counts an open that a LISP call made, for the check at its end.
void noteOpened(AcDbImpObject* object) {
  LispCall& lisp = lispCall();
  if (!lisp.inCall) return;
  if (object->openedInCall != lisp.callSerial) {
    object->openedInCall = lisp.callSerial;
    object->callOpens = 0;
    object->openedByIterator = false;
    lisp.call.opened.push_back(object);
  }
  ++object->callOpens;
}

bool openedInThisCall(const AcDbImpObject* object) {
  return lispCall().inCall && object->openedInCall == lispCall().callSerial;
}

// Opens an object for a module, counted for the call in progress.
Acad::ErrorStatus openFor(AcDbImpObject* object, AcDb::OpenMode mode, bool openErased, AcDbObject*& out) {
  const Acad::ErrorStatus status = openImp(object, mode, openErased, out);
  if (status == Acad::eOk) noteOpened(object);
  return status;
}

// Walks the group dictionary in key order. A step goes to the next entry in
// the dictionary; when the current entry was erased since, to the first key
// after the current one, so that entries erased during the walk leave it
// valid.
class SimIterator : public AcDbDictionaryIterator {
 public:
  explicit SimIterator(AcDbImpObject* dictionary) : m_dictionary(dictionary) {
    workingDrawing().iterators.insert(this);
    if (lispCall().inCall) lispCall().call.iterators.insert(this);
    seek(db().groupKeys.begin());
  }
  ~SimIterator() override {
    record("deleteIterator");
    workingDrawing().iterators.erase(this);
    lispCall().call.iterators.erase(this);
  }

  const ACHAR* name() const override {
    record("name", [&] { return CallText{m_key}; });
    if (faultNow("name")) return nullptr;
    return m_key.c_str();
  }
  Acad::ErrorStatus getObject(AcDbObject*& object, AcDb::OpenMode mode) override {
    record("getObject", [&] { return CallText{m_key, modeText(mode)}; });
    if (faultNow("getObject")) return faultStatus(Acad::eWasOpenForWrite);
    if (m_dictionary == nullptr || m_atEnd || !requireReadable(m_dictionary, "iterator getObject"))
      return Acad::eInvalidInput;
    AcDbImpObject* entry = findObject(m_id);
    if (entry == nullptr) return Acad::eKeyNotFound;
    const Acad::ErrorStatus status = openFor(entry, mode, false, object);
    if (status == Acad::eOk && lispCall().inCall) entry->openedByIterator = true;
    return status;
  }
  // A failing step ends the walk early: done() answers true, next() loses
  // its place and ends the iterator.
  bool done() const override {
    record("done");
    return faultNow("done") || m_dictionary == nullptr || m_atEnd;
  }
  bool next() override {
    record("next");
    if (m_dictionary == nullptr || m_atEnd) return false;
    if (faultNow("next")) {
      m_atEnd = true;
      return false;
    }
    requireReadable(m_dictionary, "iterator next");
    seek(m_entryErased ? db().groupKeys.upper_bound(m_key) : std::next(m_entry));
    return !m_atEnd;
  }

  void invalidate() { m_dictionary = nullptr; }
  // The entry is about to leave the dictionary.
  void entryErased(GroupKeys::iterator entry) {
    if (!m_atEnd && !m_entryErased && entry == m_entry) m_entryErased = true;
  }

 private:
  void seek(GroupKeys::iterator it) {
    m_entryErased = false;
    m_atEnd = it == db().groupKeys.end();
    if (m_atEnd) return;
    m_entry = it;
    m_key = it->first;
    m_id.setFromOldId(it->second);
  }

  AcDbImpObject* m_dictionary;
  GroupKeys::iterator m_entry;
  bool m_entryErased = false;
  std::wstring m_key;
  AcDbObjectId m_id;
  bool m_atEnd = true;
};

}  // namespace

void zqsim::invalidateIterators() {
  for (AcDbDictionaryIterator* it : workingDrawing().iterators) static_cast<SimIterator*>(it)->invalidate();
}

void zqsim::eraseGroupKey(GroupKeys::iterator entry) {
  for (AcDbDictionaryIterator* it : workingDrawing().iterators) static_cast<SimIterator*>(it)->entryErased(entry);
  db().entryKeys.keep(db().groupKeys.extract(entry));
  noteGroupsChanged();
}

// ---- Class descriptors ----

AcRxClass* AcRxObject::desc() {
  static AcRxClass* cls = makeClass(L"AcRxObject", nullptr);
  return cls;
}
AcRxClass* AcDbObject::desc() {
  static AcRxClass* cls = makeClass(L"AcDbObject", AcRxObject::desc());
  return cls;
}
AcRxClass* AcDbDictionary::desc() {
  static AcRxClass* cls = makeClass(L"AcDbDictionary", AcDbObject::desc());
  return cls;
}
AcRxClass* AcDbGroup::desc() {
  static AcRxClass* cls = makeClass(L"AcDbGroup", AcDbObject::desc());
  return cls;
}
AcRxClass* AcDbObject::isA() const { return AcDbObject::desc(); }
AcRxClass* AcDbDictionary::isA() const { return AcDbDictionary::desc(); }
AcRxClass* AcDbGroup::isA() const { return AcDbGroup::desc(); }

// ---- The host heap ----

void* AcHeapOperators::operator new(std::size_t size) noexcept {
  record("new", [&] { return CallText{decimal(static_cast<long long>(size))}; });
  if (faultNow("new")) return nullptr;
  return std::malloc(size);
}

void AcHeapOperators::operator delete(void* memory) { std::free(memory); }

// ---- Objects ----

AcDbObject::AcDbObject(AcDbImpObject* imp) : mpImpObject(imp) { imp->object = this; }

AcDbObject::~AcDbObject() {
  AcDbImpObject* imp = mpImpObject;
  if (imp->resident) {
    if (objectDeletedByHost()) return;
    breach("delete of " + toUtf8(describeObject(imp)) + ", which the database owns");
    imp->object = nullptr;
    return;
  }
  record("delete", [&] { return CallText{describeObject(imp)}; });
  workingDrawing().unattached.erase(imp);
  lispCall().call.unattached.erase(imp);
  delete imp;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  AcDbImpObject* imp = impOf(this);
  record("upgradeOpen", [&] { return CallText{idText(imp->id())}; });
  if (faultNow("upgradeOpen")) return faultStatus(Acad::eWasOpenForRead);
  if (!imp->resident || imp->writer) return Acad::eWasOpenForWrite;
  if (!requireReadable(imp, "upgradeOpen")) return Acad::eWasNotOpen;
  if (imp->readers > 1) return Acad::eWasOpenForRead;
  imp->readers = 0;
  imp->writer = true;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  AcDbImpObject* imp = impOf(this);
  record("erase", [&] { return CallText{idText(imp->id()), erasing ? L"true" : L"false"}; });
  if (faultNow("erase")) return faultStatus(Acad::eNotOpenForWrite);
  if (!imp->resident) return Acad::eInvalidInput;
  if (!requireWritable(imp, "erase")) return Acad::eNotOpenForWrite;
  if (imp->erased == erasing) return erasing ? Acad::eWasErased : Acad::eInvalidInput;
  auto& keys = db().groupKeys;
  const std::wstring& key = keyOf(imp);
  noteChange(imp);
  if (erasing) {
    auto found = keys.find(key);
    if (found != keys.end() && found->second == imp->handle) eraseGroupKey(found);
  } else if (!key.empty()) {
    if (keys.count(key) != 0) return Acad::eDuplicateKey;
    keys[key] = imp->handle;
  }
  imp->erased = erasing;
  return Acad::eOk;
}

// During a LISP call a group is not closed while the group dictionary is
// open: the dictionary closes first. A group that an iterator's walk opened
// is the exception: the walk closes each entry before it moves on.
static bool closedBeforeDictionary(AcDbImpObject* object) {
  const AcDbImpObject* dictionary = db().dictionary();
  return lispCall().inCall && object->kind == ObjectKind::Group &&
         !(openedInThisCall(object) && object->openedByIterator) && (dictionary->readers > 0 || dictionary->writer);
}

// A failing close answers its failure, and the object is closed all the
// same: nothing the caller could do would close it otherwise.
Acad::ErrorStatus AcDbObject::close() {
  AcDbImpObject* imp = impOf(this);
  record("close", [&] { return CallText{describeObject(imp)}; });
  const bool failing = faultNow("close");
  const Acad::ErrorStatus failure = faultStatus(Acad::eNotOpenForWrite);
  if (!imp->resident) {
    breach("close of " + toUtf8(describeObject(imp)) + ", which is not in the database");
    return Acad::eWasNotOpen;
  }
  if (imp->readers == 0 && !imp->writer) {
    breach("close of " + toUtf8(describeObject(imp)) + ", which is not open");
    return Acad::eWasNotOpen;
  }
  if (closedBeforeDictionary(imp))
    breach("close of group " + toUtf8(describeObject(imp)) +
           " while the group dictionary is open: the dictionary closes first");
  if (imp->readers > 0) --imp->readers;
  else imp->writer = false;
  if (openedInThisCall(imp)) {
    if (imp->readers == 0 && !imp->writer) imp->openedByIterator = false;
    if (imp->callOpens > 0) --imp->callOpens;
  }
  return failing ? failure : Acad::eOk;
}

// ---- The group dictionary ----

AcDbDictionary::AcDbDictionary(AcDbImpObject* imp) : AcDbObject(imp) {}

static AcDbImpObject* entryOf(const ACHAR* key) {
  if (key == nullptr) return nullptr;
  // Measured once: as a pointer the key would be measured at each step of the search.
  auto found = db().groupKeys.find(std::wstring_view(key));
  return found == db().groupKeys.end() ? nullptr : findObject(AcDbObjectId().setFromOldId(found->second));
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObjectId& id) const {
  record("getAt", [&] { return CallText{key ? key : L"(null)"}; });
  if (faultNow("getAt")) return faultStatus(Acad::eKeyNotFound);
  if (!requireReadable(impOf(this), "getAt")) return Acad::eWasNotOpen;
  AcDbImpObject* entry = entryOf(key);
  if (entry == nullptr) return Acad::eKeyNotFound;
  id = entry->id();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObject*& object, AcDb::OpenMode mode) const {
  record("getAt", [&] { return CallText{key ? key : L"(null)", modeText(mode)}; });
  if (faultNow("getAt")) return faultStatus(Acad::eWasOpenForWrite);
  if (!requireReadable(impOf(this), "getAt")) return Acad::eWasNotOpen;
  AcDbImpObject* entry = entryOf(key);
  if (entry == nullptr) return Acad::eKeyNotFound;
  return openFor(entry, mode, false, object);
}

bool AcDbDictionary::has(const ACHAR* key) const {
  record("has", [&] { return CallText{key ? key : L"(null)"}; });
  if (faultNow("has")) return false;
  if (!requireReadable(impOf(this), "has")) return false;
  return entryOf(key) != nullptr;
}

Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* key, AcDbObject* object, AcDbObjectId& id) {
  record("setAt", [&] { return CallText{key ? key : L"(null)"}; });
  if (faultNow("setAt")) return faultStatus(Acad::eInvalidInput);
  if (!requireWritable(impOf(this), "setAt")) return Acad::eNotOpenForWrite;
  if (key == nullptr || object == nullptr) return Acad::eInvalidInput;
  AcDbImpObject* entry = impOf(object);
  if (entry->resident) return Acad::eInvalidInput;
  AcDbImpDatabase& d = db();
  entry->handle = d.nextHandle;
  Acad::ErrorStatus status = addKey(entry, key);
  if (status != Acad::eOk) {
    entry->handle = 0;
    return status;
  }
  ++d.nextHandle;
  entry->resident = true;
  entry->writer = true;  // a new object comes in open for write; the caller closes it
  noteOpened(entry);
  workingDrawing().unattached.erase(entry);
  lispCall().call.unattached.erase(entry);
  d.adopt(std::unique_ptr<AcDbImpObject>(entry));
  id = entry->id();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, ACHAR*& name) const {
  record("nameAt", [&] { return CallText{idText(id)}; });
  if (faultNow("nameAt")) return faultStatus(Acad::eInvalidInput);
  if (!requireReadable(impOf(this), "nameAt")) return Acad::eWasNotOpen;
  AcDbImpObject* entry = findObject(id);
  const std::wstring& key = entry != nullptr ? keyOf(entry) : L"";
  if (key.empty() || entryOf(key.c_str()) != entry) return Acad::eKeyNotFound;
  std::size_t size = (key.size() + 1) * sizeof(ACHAR);
  ACHAR* copy = static_cast<ACHAR*>(std::malloc(size));
  if (copy == nullptr) return Acad::eOutOfMemory;
  std::memcpy(copy, key.c_str(), size);
  handedMemory().nameStrings.insert(copy);
  if (lispCall().inCall) lispCall().call.strings.insert(copy);
  name = copy;
  return Acad::eOk;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
  record("newIterator");
  if (faultNow("newIterator")) return nullptr;
  if (!requireReadable(impOf(this), "newIterator")) return nullptr;
  return new SimIterator(impOf(this));
}

// ---- Groups ----

AcDbGroup::AcDbGroup() : AcDbObject(new AcDbImpObject) {
  AcDbImpObject* imp = impOf(this);
  imp->kind = ObjectKind::Group;
  imp->group = std::make_unique<GroupState>();
  workingDrawing().unattached.insert(imp);
  if (lispCall().inCall) lispCall().call.unattached.insert(imp);
}

AcDbGroup::AcDbGroup(AcDbImpObject* imp) : AcDbObject(imp) {}

Adesk::UInt32 AcDbGroup::numEntities() const {
  AcDbImpObject* imp = impOf(this);
  record("numEntities", [&] { return CallText{idText(imp->id())}; });
  if (faultNow("numEntities") || !requireReadable(imp, "numEntities")) return 0;
  return static_cast<Adesk::UInt32>(imp->group->members.size());
}

Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  AcDbImpObject* imp = impOf(this);
  record("allEntityIds", [&] { return CallText{idText(imp->id())}; });
  if (faultNow("allEntityIds") || !requireReadable(imp, "allEntityIds")) return 0;
  const std::vector<Adesk::IntDbId>& members = imp->group->members;
  ids.setPhysicalLength(ids.length() + static_cast<int>(members.size()));
  Adesk::UInt32 count = 0;
  for (Adesk::IntDbId member : members) count += ids.append(idOf(member)) ? 1 : 0;
  return count;
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) {
  AcDbImpObject* imp = impOf(this);
  record("append", [&] { return CallText{idText(imp->id()), idText(id)}; });
  if (faultNow("append")) return faultStatus(Acad::eInvalidInput);
  if (!requireWritable(imp, "append")) return Acad::eNotOpenForWrite;
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbImpObject* entity = findObject(id);
  if (entity == nullptr || entity->kind != ObjectKind::Entity) return Acad::eNotAnEntity;
  if (entity->erased) return Acad::eWasErased;
  noteChange(imp);
  return imp->group->add(id.asOldId()) ? Acad::eOk : Acad::eAlreadyInGroup;
}

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
  AcDbImpObject* imp = impOf(this);
  record("remove", [&] { return CallText{idText(imp->id()), idText(id)}; });
  if (faultNow("remove")) return faultStatus(Acad::eInvalidInput);
  if (!requireWritable(imp, "remove")) return Acad::eNotOpenForWrite;
  noteChange(imp);
  return imp->group->remove(id.asOldId()) ? Acad::eOk : Acad::eNotInGroup;
}

Acad::ErrorStatus AcDbGroup::setAnonymous() {
  AcDbImpObject* imp = impOf(this);
  record("setAnonymous", [&] { return CallText{idText(imp->id())}; });
  if (faultNow("setAnonymous")) return faultStatus(Acad::eNotOpenForWrite);
  if (!requireWritable(imp, "setAnonymous")) return Acad::eNotOpenForWrite;
  noteChange(imp);
  imp->group->anonymous = true;
  return Acad::eOk;
}

// ---- The database and the conversions ----

Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode) {
  record("getGroupDictionary", [&] { return CallText{modeText(mode)}; });
  if (faultNow("getGroupDictionary")) return faultStatus(Acad::eWasOpenForWrite);
  AcDbObject* object = nullptr;
  Acad::ErrorStatus status = openFor(mpImp->dictionary(), mode, false, object);
  if (status == Acad::eOk) dictionary = static_cast<AcDbDictionary*>(object);
  return status;
}

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const {
  record("workingDatabase");
  return faultNow("workingDatabase") ? nullptr : workingDrawing().database;
}

AcDbHostApplicationServices* acdbHostApplicationServices() {
  static AcDbHostApplicationServices* services = new AcDbHostApplicationServices;
  record("acdbHostApplicationServices");
  return faultNow("acdbHostApplicationServices") ? nullptr : services;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode, const AcRxClass* cls,
                                     bool openErased) {
  record("acdbOpenAcDbObject", [&] {
    return CallText{idText(id), modeText(mode), cls ? cls->name() : L"(any)", openErased ? L"true" : L"false"};
  });
  if (faultNow("acdbOpenAcDbObject")) return faultStatus(Acad::eWasOpenForWrite);
  if (id.isNull()) return Acad::eNullObjectId;
  AcDbImpObject* imp = findObject(id);
  if (imp == nullptr) return Acad::eUnknownHandle;
  if (imp->erased && !openErased) return Acad::eWasErased;
  if (cls != nullptr && !classOf(imp)->isDerivedFrom(cls)) return Acad::eNotThatKindOfClass;
  return openFor(imp, mode, openErased, object);
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  record("acdbGetObjectId", [&] { return CallText{nameText(name)}; });
  if (faultNow("acdbGetObjectId")) return faultStatus(Acad::eInvalidAdsName);
  AcDbObjectId found = decodeName(name);
  if (found.isNull()) return Acad::eInvalidAdsName;
  id = found;
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id) {
  record("acdbGetAdsName", [&] { return CallText{idText(id)}; });
  if (faultNow("acdbGetAdsName")) return faultStatus(Acad::eInvalidInput);
  AcDbImpObject* imp = findObject(id);
  if (imp == nullptr || imp->unnameable) return Acad::eUnknownHandle;
  encodeName(id, name);
  return Acad::eOk;
}
