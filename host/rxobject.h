// Runtime class descriptors and the root of the host's object classes.
#pragma once

#include "hostapi.h"

class AcRxClass {
 public:
  AcRxClass(const ACHAR* name, const AcRxClass* parent) : m_name(name), m_parent(parent) {}
  AcRxClass(const AcRxClass&) = delete;
  AcRxClass& operator=(const AcRxClass&) = delete;

  const ACHAR* name() const { return m_name; }
  const AcRxClass* myParent() const { return m_parent; }
  bool isDerivedFrom(const AcRxClass* other) const {
    for (const AcRxClass* c = this; c != nullptr; c = c->m_parent)
      if (c == other) return true;
    return false;
  }

 private:
  const ACHAR* m_name;
  const AcRxClass* m_parent;
};

class AcRxObject {
 public:
  virtual ~AcRxObject() {}
  ZQ_HOST_API static AcRxClass* desc();
  virtual AcRxClass* isA() const { return AcRxObject::desc(); }
  bool isKindOf(const AcRxClass* cls) const { return isA()->isDerivedFrom(cls); }
};
