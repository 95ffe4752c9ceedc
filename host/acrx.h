// The application framework: messages, the system registry and its dynamic
// linker, the document manager and its reactors, and the application class
// that a module derives its application object from.
#pragma once

#include <map>

#include "rxobject.h"

namespace AcRx {
// Of type int, so that a message a later host sends, unknown here, is still
// a value of the type, for the module to pass over.
enum AppMsgCode : int {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
};
enum AppRetCode { kRetOK = 0, kRetError = 3 };
}  // namespace AcRx

class AcRxDictionaryImp;

// The host's dictionary of service objects.
class ZQ_HOST_API AcRxDictionary : public AcRxObject {
 public:
  explicit AcRxDictionary(AcRxDictionaryImp* imp) : mpImp(imp) {}
  // The object under the key, or null.
  AcRxObject* at(const ACHAR* key) const;

 private:
  AcRxDictionaryImp* mpImp;
};

ZQ_HOST_API AcRxDictionary* acrxSysRegistry();

class ZQ_HOST_API AcRxDynamicLinker : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  bool unlockApplication(void* appId) const;
  bool registerAppMDIAware(void* appId) const;
};

class AcApDocument;

// Notifications of the document manager; the host's own versions do nothing.
class AcApDocManagerReactor : public AcRxObject {
 public:
  virtual void documentCreated(AcApDocument*) {}
  virtual void documentToBeDestroyed(AcApDocument*) {}
  virtual void documentActivated(AcApDocument*) {}
  virtual void documentToBeActivated(AcApDocument*) {}
};

class ZQ_HOST_API AcApDocManager : public AcRxObject {
 public:
  void addReactor(AcApDocManagerReactor* reactor);
  void removeReactor(AcApDocManagerReactor* reactor);
};

// Null when the host has no document manager.
ZQ_HOST_API AcApDocManager* acDocManagerPtr();

// Per-document data of an application, kept as a document-manager reactor
// so that a document's record goes when the document does.
template <class T>
class AcApDataManager : public AcApDocManagerReactor {
 public:
  AcApDataManager() {
    if (AcApDocManager* manager = acDocManagerPtr()) manager->addReactor(this);
  }
  ~AcApDataManager() override {
    if (AcApDocManager* manager = acDocManagerPtr()) manager->removeReactor(this);
  }
  AcApDataManager(const AcApDataManager&) = delete;
  AcApDataManager& operator=(const AcApDataManager&) = delete;

  void documentToBeDestroyed(AcApDocument* document) override { m_dataMap.erase(document); }

 private:
  std::map<AcApDocument*, T> m_dataMap;
};

// The application base classes: one handler per message, each answering
// kRetOK unless the application overrides it.
class AcRxDbxApp {
 public:
  virtual AcRx::AppRetCode On_kCfgMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kDependencyMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kEndDialogMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kEndMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kInitAppMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kInitDialogMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kInvkSubrMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kLoadDwgMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kNoDependencyMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kNullMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kOleUnloadAppMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kPreQuitMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kQuitMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kSaveMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kUnloadAppMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kUnloadDwgMsg(void*) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kSuspendMsg(void*) { return AcRx::kRetOK; }
  virtual void RegisterServerComponents() {}
};

class AcRxArxApp : public AcRxDbxApp {};
