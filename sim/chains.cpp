// Result-buffer chains and host memory: acutBuildList, acutRelRb,
// acad_free, and the host's own chains for argument lists.
// Every node and block is tracked, so that a release of something the host
// never handed out is caught before it is touched.
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "state.h"

namespace zqsim {

ZQ_HOST_API ValueKind valueKindOf(int type) {
  switch (type) {
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
    case RTNONE:
    case RTVOID: return ValueKind::None;
    case RTSTR:
    case RTDXF0: return ValueKind::String;
    case RTENAME:
    case RTPICKS: return ValueKind::Name;
    case RTSHORT: return ValueKind::Short;
    case RTLONG: return ValueKind::Long;
    case RTREAL:
    case RTANG:
    case RTORINT: return ValueKind::Real;
    case RTPOINT:
    case RT3DPOINT: return ValueKind::Point;
  }
  // Group codes, as DXF gives their value types (-4: a filter's operator).
  auto in = [type](int low, int high) { return type >= low && type <= high; };
  if (type == -4 || in(0, 9) || in(100, 109) || in(300, 329) || in(390, 399) || in(410, 419) || in(430, 439) ||
      in(470, 481) || type == 999 || in(1000, 1009))
    return ValueKind::String;
  if (in(10, 18) || in(110, 112) || type == 210 || in(1010, 1013)) return ValueKind::Point;
  if (in(38, 59) || in(140, 149) || in(460, 469) || in(1040, 1042)) return ValueKind::Real;
  if (in(60, 79) || in(170, 179) || in(270, 299) || in(370, 389) || in(400, 409) || type == 1070)
    return ValueKind::Short;
  if (in(90, 99) || in(420, 429) || in(440, 459) || type == 1071) return ValueKind::Long;
  if (type == -1 || type == -2 || in(330, 369)) return ValueKind::Name;
  return ValueKind::Unknown;
}

resbuf* newNode(int type) {
  resbuf* node = handedMemory().nodes.make();
  if (node != nullptr) node->restype = static_cast<short>(type);
  return node;
}

static ACHAR* copyString(const ACHAR* text) {
  if (text == nullptr) text = L"";
  std::size_t size = (std::wcslen(text) + 1) * sizeof(ACHAR);
  ACHAR* copy = static_cast<ACHAR*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

void freeNode(resbuf* node) {
  if (valueKindOf(node->restype) == ValueKind::String) std::free(node->resval.rstring);
  handedMemory().nodes.unmake(node);
}

void freeChain(resbuf* chain) {
  while (chain != nullptr) {
    resbuf* next = chain->rbnext;
    freeNode(chain);
    chain = next;
  }
}

resbuf* buildFromArgs(int type, va_list* values) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (; type != 0; type = va_arg(*values, int)) {
    ValueKind kind = valueKindOf(type);
    resbuf* node = kind == ValueKind::Unknown ? nullptr : newNode(type == RTDXF0 ? 0 : type);
    if (node == nullptr) {
      freeChain(head);
      return nullptr;
    }
    switch (kind) {
      case ValueKind::String: node->resval.rstring = copyString(va_arg(*values, const ACHAR*)); break;
      case ValueKind::Name: {
        const Adesk::Int64* name = va_arg(*values, const Adesk::Int64*);
        node->resval.rlname[0] = name[0];
        node->resval.rlname[1] = name[1];
        break;
      }
      case ValueKind::Short: node->resval.rint = static_cast<short>(va_arg(*values, int)); break;
      case ValueKind::Long: node->resval.rlong = static_cast<Adesk::Int32>(va_arg(*values, int)); break;
      case ValueKind::Real: node->resval.rreal = va_arg(*values, double); break;
      case ValueKind::Point: {
        const double* point = va_arg(*values, const double*);
        for (int i = 0; i < 3; ++i) node->resval.rpoint[i] = point[i];
        break;
      }
      default: break;
    }
    (head == nullptr ? head : tail->rbnext) = node;
    tail = node;
  }
  return head;
}

ZQ_HOST_API resbuf* hostChain(int type, ...) {
  va_list values;
  va_start(values, type);
  resbuf* chain = buildFromArgs(type, &values);
  va_end(values);
  for (resbuf* node = chain; node != nullptr; node = node->rbnext)
    NodeStore::entryOf(node) = NodeEntry{NodeOwner::Host, 0};
  return chain;
}

ZQ_HOST_API void releaseHostChain(resbuf* chain) {
  HandedMemory& memory = handedMemory();
  while (chain != nullptr) {
    NodeEntry* entry = memory.nodes.find(chain);
    if (entry == nullptr || entry->owner != NodeOwner::Host) return;
    entry->owner = NodeOwner::None;
    resbuf* next = chain->rbnext;
    freeNode(chain);
    chain = next;
  }
}

extern "C" {

ZQ_HOST_API resbuf* acutBuildList(int type, ...) {
  if (faultNow("acutBuildList")) {
    record("acutBuildList", [&] { return CallText{L"failed"}; });
    return nullptr;
  }
  va_list values;
  va_start(values, type);
  resbuf* chain = buildFromArgs(type, &values);
  va_end(values);
  LispCall& lisp = lispCall();
  for (resbuf* node = chain; node != nullptr; node = node->rbnext) {
    NodeStore::entryOf(node) = NodeEntry{NodeOwner::Module, lisp.inCall ? lisp.callSerial : 0};
    if (lisp.inCall) ++lisp.call.nodes;
  }
  record("acutBuildList", [&] { return CallText{fromUtf8(describeChain(chain))}; });
  return chain;
}

ZQ_HOST_API int acutRelRb(resbuf* chain) {
  HandedMemory& memory = handedMemory();
  LispCall& lisp = lispCall();
  record("acutRelRb", [&] { return CallText{pointerText(chain)}; });
  for (; chain != nullptr;) {
    NodeEntry* entry = memory.nodes.find(chain);
    if (entry == nullptr || entry->owner != NodeOwner::Module) {
      breach(entry != nullptr ? "acutRelRb of a node the host owns (an argument chain)"
                              : "acutRelRb of a node the host never built or already released");
      return RTERROR;
    }
    if (lisp.inCall && entry->call == lisp.callSerial) --lisp.call.nodes;
    entry->owner = NodeOwner::None;
    resbuf* next = chain->rbnext;
    freeNode(chain);
    chain = next;
  }
  return RTNORM;
}

ZQ_HOST_API void acad_free(void* memory) {
  HandedMemory& handed = handedMemory();
  LispCall& lisp = lispCall();
  record("acad_free", [&] { return CallText{pointerText(memory)}; });
  if (memory == nullptr) return;
  if (handed.nameStrings.erase(memory) == 0) {
    breach("acad_free of memory the host did not allocate or already freed");
    return;
  }
  lisp.call.strings.erase(memory);
  std::free(memory);
}

}  // extern "C"

}  // namespace zqsim
