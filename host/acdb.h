// The drawing database: object ids, objects and their open/close protocol,
// dictionaries, groups, and the conversions between ids and LISP names.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>

#include "ads.h"
#include "rxobject.h"

namespace Acad {
// Of type int, so that a status this module does not know (a later host's,
// or one a fault was told to answer) is still a value of the type.
enum ErrorStatus : int {
  eOk = 0,
  eInvalidInput = 3,
  eOutOfMemory = 5,
  eKeyNotFound = 7,
  eDuplicateKey = 9,
  eNullObjectId = 11,
  eNotThatKindOfClass = 14,
  eWasErased = 16,
  eNoDatabase = 18,
  eUnknownHandle = 20,
  eWasOpenForRead = 80,
  eWasOpenForWrite = 81,
  eNotOpenForWrite = 84,
  eWasNotOpen = 86,
  eNotAnEntity = 120,
  eAlreadyInGroup = 130,
  eNotInGroup = 131,
  eInvalidAdsName = 140,
};
}  // namespace Acad

namespace AcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };
}  // namespace AcDb

class AcDbObjectId {
 public:
  AcDbObjectId() : m_id(0) {}
  bool isNull() const { return m_id == 0; }
  Adesk::IntDbId asOldId() const { return m_id; }
  AcDbObjectId& setFromOldId(Adesk::IntDbId id) {
    m_id = id;
    return *this;
  }
  bool operator==(const AcDbObjectId& other) const { return m_id == other.m_id; }
  bool operator!=(const AcDbObjectId& other) const { return m_id != other.m_id; }
  bool operator<(const AcDbObjectId& other) const { return m_id < other.m_id; }

 private:
  Adesk::IntDbId m_id;
};

// A growable array of plain values. It allocates with malloc and never
// throws: a copy that cannot get its storage comes out empty, which the
// caller sees by comparing lengths.
template <class T>
class AcArray {
 public:
  AcArray() = default;
  AcArray(const AcArray& other) { copyFrom(other); }
  AcArray& operator=(const AcArray& other) {
    if (this != &other) {
      std::free(m_items);
      m_items = nullptr;
      m_length = m_capacity = 0;
      copyFrom(other);
    }
    return *this;
  }
  ~AcArray() { std::free(m_items); }

  int length() const { return m_length; }
  int logicalLength() const { return m_length; }
  bool isEmpty() const { return m_length == 0; }
  T& operator[](int i) { return m_items[i]; }
  const T& operator[](int i) const { return m_items[i]; }
  T& at(int i) { return m_items[i]; }
  const T& at(int i) const { return m_items[i]; }

  // Answers false, with the array unchanged, when it cannot grow.
  bool append(const T& value) {
    if (m_length == m_capacity && !reserve(m_capacity == 0 ? 8 : m_capacity * 2)) return false;
    m_items[m_length++] = value;
    return true;
  }
  int find(const T& value) const {
    for (int i = 0; i < m_length; ++i)
      if (m_items[i] == value) return i;
    return -1;
  }
  bool contains(const T& value) const { return find(value) >= 0; }
  void removeAt(int i) {
    std::memmove(m_items + i, m_items + i + 1, sizeof(T) * (m_length - i - 1));
    --m_length;
  }
  void removeAll() { m_length = 0; }
  // Room for `capacity` elements, so that appends up to it do not grow the
  // array; false, with the array unchanged, when it cannot have that room.
  bool setPhysicalLength(int capacity) { return capacity <= m_capacity || reserve(capacity); }

 private:
  bool reserve(int capacity) {
    T* grown = static_cast<T*>(std::realloc(m_items, sizeof(T) * capacity));
    if (grown == nullptr) return false;
    m_items = grown;
    m_capacity = capacity;
    return true;
  }
  void copyFrom(const AcArray& other) {
    if (other.m_length == 0 || !reserve(other.m_length)) return;
    std::memcpy(m_items, other.m_items, sizeof(T) * other.m_length);
    m_length = other.m_length;
  }

  T* m_items = nullptr;
  int m_length = 0;
  int m_capacity = 0;
};

typedef AcArray<AcDbObjectId> AcDbObjectIdArray;

// Objects the module allocates for the database come from the host's heap.
class ZQ_HOST_API AcHeapOperators {
 public:
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* memory);
};

class AcDbImpObject;  // the host's own state of an object

class ZQ_HOST_API AcDbObject : public AcRxObject, public AcHeapOperators {
 public:
  AcDbObject(const AcDbObject&) = delete;
  AcDbObject& operator=(const AcDbObject&) = delete;
  ~AcDbObject() override;
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus erase(bool erasing = true);
  Acad::ErrorStatus close();

  AcDbImpObject* impObject() const { return mpImpObject; }

 protected:
  explicit AcDbObject(AcDbImpObject* imp);

 private:
  AcDbImpObject* mpImpObject;
};

class AcDbDictionaryIterator {
 public:
  virtual ~AcDbDictionaryIterator() {}
  virtual const ACHAR* name() const = 0;
  // The object comes back open in the given mode; the caller closes it on eOk.
  virtual Acad::ErrorStatus getObject(AcDbObject*& object, AcDb::OpenMode mode) = 0;
  virtual bool done() const = 0;
  virtual bool next() = 0;
};

class ZQ_HOST_API AcDbDictionary : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  // An absent key leaves the id as it was.
  Acad::ErrorStatus getAt(const ACHAR* key, AcDbObjectId& id) const;
  // The object, when one comes back, is the caller's to close, also on failure.
  Acad::ErrorStatus getAt(const ACHAR* key, AcDbObject*& object, AcDb::OpenMode mode) const;
  bool has(const ACHAR* key) const;
  // Key "*" makes the dictionary invent a new anonymous key. On eOk the
  // object belongs to the dictionary (and stays open as it came); otherwise
  // it is still the caller's.
  Acad::ErrorStatus setAt(const ACHAR* key, AcDbObject* object, AcDbObjectId& id);
  // The name is allocated by the host; the caller frees it with acad_free.
  Acad::ErrorStatus nameAt(AcDbObjectId id, ACHAR*& name) const;
  // Null on failure; the caller deletes the iterator.
  AcDbDictionaryIterator* newIterator() const;

  explicit AcDbDictionary(AcDbImpObject* imp);
};

class ZQ_HOST_API AcDbGroup : public AcDbObject {
 public:
  AcDbGroup();
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  Adesk::UInt32 numEntities() const;
  // Appends the members, in the group's order, and answers how many.
  Adesk::UInt32 allEntityIds(AcDbObjectIdArray& ids) const;
  Acad::ErrorStatus append(AcDbObjectId id);
  Acad::ErrorStatus remove(AcDbObjectId id);
  Acad::ErrorStatus setAnonymous();

  // A group the host already keeps, as the host opens it.
  explicit AcDbGroup(AcDbImpObject* imp);
};

class AcDbImpDatabase;

class ZQ_HOST_API AcDbDatabase {
 public:
  explicit AcDbDatabase(AcDbImpDatabase* imp) : mpImp(imp) {}
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;
  // The dictionary comes back open in the given mode; the caller closes it.
  Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dictionary, AcDb::OpenMode mode);
  AcDbImpDatabase* impDatabase() const { return mpImp; }

 private:
  AcDbImpDatabase* mpImp;
};

class ZQ_HOST_API AcDbHostApplicationServices {
 public:
  AcDbDatabase* workingDatabase() const;
};

ZQ_HOST_API AcDbHostApplicationServices* acdbHostApplicationServices();
ZQ_HOST_API Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& object, AcDbObjectId id, AcDb::OpenMode mode,
                                                 const AcRxClass* cls, bool openErased = false);
ZQ_HOST_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
ZQ_HOST_API Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id);
