// The host's object framework as a module meets it: reference-counted
// objects, the module object the host asks each module for, the wide string
// it passes paths in, its allocator, and the calls that announce a module's
// start and stop to the host.
#pragma once

#include <cstdlib>
#include <cwchar>

#include "hostapi.h"

typedef wchar_t OdChar;
typedef std::int32_t OdInt32;

// A wide string with its own buffer. It allocates with malloc and never
// throws: a copy that cannot get its storage comes out empty.
class OdString {
 public:
  OdString() = default;
  OdString(const OdChar* text) { assign(text, text ? std::wcslen(text) : 0); }
  OdString(const OdString& other) { assign(other.m_text, other.m_length); }
  OdString& operator=(const OdString& other) {
    if (this != &other) {
      OdString copy(other);
      swap(copy);
    }
    return *this;
  }
  ~OdString() { std::free(m_text); }

  const OdChar* c_str() const { return m_text ? m_text : L""; }
  int getLength() const { return static_cast<int>(m_length); }
  bool isEmpty() const { return m_length == 0; }
  bool operator==(const OdString& other) const { return std::wcscmp(c_str(), other.c_str()) == 0; }
  bool operator!=(const OdString& other) const { return !(*this == other); }

 private:
  void assign(const OdChar* text, std::size_t length) {
    if (length == 0) return;
    m_text = static_cast<OdChar*>(std::malloc(sizeof(OdChar) * (length + 1)));
    if (m_text == nullptr) return;
    std::wmemcpy(m_text, text, length);
    m_text[length] = 0;
    m_length = length;
  }
  void swap(OdString& other) {
    OdChar* text = m_text;
    std::size_t length = m_length;
    m_text = other.m_text;
    m_length = other.m_length;
    other.m_text = text;
    other.m_length = length;
  }

  OdChar* m_text = nullptr;
  std::size_t m_length = 0;
};

namespace OdRx {
enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };
}  // namespace OdRx

class OdRxClass;  // the host's runtime class descriptor

// The root of the object framework. Reference counting is each class's own;
// the other operations keep the host's behaviour written here.
class OdRxObject {
 public:
  virtual ~OdRxObject() {}
  ZQ_HOST_API static OdRxClass* desc();
  // No protocol extensions are attached to a module's objects.
  virtual OdRxObject* queryX(const OdRxClass*) const { return nullptr; }
  virtual OdRxObject* x(const OdRxClass* protocol) const { return queryX(protocol); }
  virtual OdRxClass* isA() const { return OdRxObject::desc(); }
  virtual void addRef() = 0;
  virtual void release() = 0;
  virtual OdInt32 numRefs() const = 0;
  // Objects are neither copied nor ordered unless their class says how.
  virtual OdRxObject* clone() const { return nullptr; }
  virtual void copyFrom(const OdRxObject*) {}
  virtual OdRx::Ordering comparedTo(const OdRxObject*) const { return OdRx::kNotOrderable; }
  virtual bool isEqualTo(const OdRxObject* other) const { return comparedTo(other) == OdRx::kEqual; }
};

// What the host keeps of a loaded module.
class OdRxModule : public OdRxObject {
 public:
  ZQ_HOST_API static OdRxClass* desc();
  OdRxClass* isA() const override { return OdRxModule::desc(); }
  // The system's handle of the module's file.
  virtual void* sysData() = 0;
  // Ends the object; the host calls it once, instead of deleting.
  virtual void deleteModuleObject() = 0;
  virtual void initApp() = 0;
  virtual void uninitApp() = 0;
  virtual OdString moduleName() const = 0;
};

// The host's heap for module objects; odrxAlloc answers null on failure.
ZQ_HOST_API void* odrxAlloc(std::size_t size);
ZQ_HOST_API void odrxFree(void* memory);

// A module's start and stop, announced with the module's file path.
ZQ_HOST_API void onLoadArxApp(const OdString& path);
ZQ_HOST_API void onUnloadArxApp(const OdString& path);

// The object framework's version: writes its three parts and answers them
// packed as major * 10000 + minor * 100 + build.
extern "C" ZQ_HOST_API int brxOdApiVersion(int* major, int* minor, int* build);

// Prepares the host's user-interface library for the calling module.
ZQ_HOST_API void InitAcUiDLL();
