// The module object the host asks for through odrxCreateModuleObject, and
// the two version answers.
//
//   odrxCreateModuleObject(&handle)  the one module object; takes the handle over
//   acrxGetApiVersion(&a, &b, &c, &d) writes 25, 1, 5, 0
//   odrxGetAPIVersion(...)           the host's brxOdApiVersion, unchanged

#include <atomic>
#include <new>
#include <type_traits>

#include "../host/odrx.h"
#include "export.h"

namespace {

// The module's own start and stop: each hands the module's path to the host.
class CDrxModule : public OdRxModule {
 public:
  void initApp() override { onLoadArxApp(moduleName()); }
  void uninitApp() override { onUnloadArxApp(moduleName()); }
};

OdRxModule* moduleObject = nullptr;

// The Windows side of a module object, wrapped around the module class T and
// derived from TBase: the reference count, the file handle and the path.
// Its memory is the host's; the count never ends it, deleteModuleObject does.
template <class T, class TBase>
class OdRxWin32Module : public TBase {
  static_assert(std::is_base_of<OdRxModule, T>::value && std::is_base_of<T, TBase>::value,
                "a module object wraps a module class");

 public:
  explicit OdRxWin32Module(HMODULE module) : m_module(module) {}
  static void operator delete(void* memory) { odrxFree(memory); }

  void addRef() override { m_refs.fetch_add(1); }
  void release() override { m_refs.fetch_sub(1); }
  OdInt32 numRefs() const override { return m_refs.load(); }
  void* sysData() override { return m_module; }

  void deleteModuleObject() override {
    moduleObject = nullptr;
    delete this;
  }

  OdString moduleName() const override {
    OdChar path[260];
    if (GetModuleFileNameW(m_module, path, 260) == 0) return OdString();
    path[259] = 0;  // a path too long comes cut to the buffer
    return OdString(path);
  }

 private:
  std::atomic<OdInt32> m_refs{0};
  HMODULE m_module;
};

typedef OdRxWin32Module<CDrxModule, CDrxModule> ModuleObject;

}  // namespace

// A failed allocation leaves the caller's handle with the caller: with a
// new-handler installed the answer is null after one call of the handler,
// without one std::bad_alloc leaves here.
ZQ_EXPORT OdRxModule* odrxCreateModuleObject(HMODULE* module) {
  if (moduleObject != nullptr) return moduleObject;
  const HMODULE handle = *module;
  void* memory = odrxAlloc(sizeof(ModuleObject));
  if (memory == nullptr) {
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
    return nullptr;
  }
  moduleObject = ::new (memory) ModuleObject(handle);
  *module = nullptr;
  return moduleObject;
}

ZQ_EXPORT void acrxGetApiVersion(Adesk::Int32* major, Adesk::Int32* minor, Adesk::Int32* build,
                                 Adesk::Int32* revision) {
  *major = 25;
  *minor = 1;
  *build = 5;
  *revision = 0;
}

ZQ_EXPORT int odrxGetAPIVersion(int* major, int* minor, int* build) { return brxOdApiVersion(major, minor, build); }
