// The application object: the module's answers to the host's messages.
#pragma once

#include "../host/acrx.h"

class CZQ_GroupApp : public AcRxArxApp {
 public:
  AcRx::AppRetCode On_kInitAppMsg(void* packet) override;
  AcRx::AppRetCode On_kInvkSubrMsg(void* packet) override;
  AcRx::AppRetCode On_kLoadDwgMsg(void* packet) override;
  AcRx::AppRetCode On_kUnloadDwgMsg(void* packet) override;
  void RegisterServerComponents() override {}

  HINSTANCE instance() const { return m_instance; }
  void setInstance(HINSTANCE instance) { m_instance = instance; }

 private:
  bool m_mdiAware = true;
  bool m_unlock = true;
  HINSTANCE m_instance = nullptr;
};

// The library entry hands the module's own instance handle over here.
void storeModuleInstance(HINSTANCE instance);
