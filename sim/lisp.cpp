// LISP calls: arguments, results, function definitions, and invoke, which
// makes one call of a module's function and checks the host's contract
// around it.
#include <cstring>
#include <cwchar>

#include "database.h"

namespace zqsim {

namespace {

// A list result comes as its `chain`, kept as it is where the caller
// reads it so.
int setResult(const char* operation, Value value, bool isVoid, const resbuf* chain = nullptr) {
  LispCall& lisp = lispCall();
  record(operation, [&] { return CallText{isVoid ? L"" : print(chain != nullptr ? chainToValue(chain) : value)}; });
  if (!lisp.inCall) {
    breach(std::string(operation) + " outside a LISP call");
    return RTERROR;
  }
  ++lisp.resultsSet;
  lisp.resultIsChain = chain != nullptr && lisp.keepsChain;
  if (lisp.resultIsChain) lisp.resultChain.keep(chain);
  lisp.result = chain != nullptr && !lisp.keepsChain ? chainToValue(chain) : std::move(value);
  lisp.resultVoid = isVoid;
  return RTNORM;
}

// A failing result call sets nothing.
int setFixedResult(const char* operation, Value value, bool isVoid) {
  if (!faultNow(operation)) return setResult(operation, std::move(value), isVoid);
  record(operation, [&] { return CallText{L"failed"}; });
  return faultStatus(RTERROR);
}

// The chain is read only when every node is one the host handed out and
// has not taken back.
bool knownChain(const resbuf* chain) {
  HandedMemory& memory = handedMemory();
  for (const resbuf* node = chain; node != nullptr; node = node->rbnext)
    if (memory.nodes.find(node) == nullptr) return false;
  return true;
}

// Keeps the chain as delivered in the call's book.
void snapshot(resbuf* chain, CallBook& call) {
  for (resbuf* node = chain; node != nullptr; node = node->rbnext) {
    const bool isString = valueKindOf(node->restype) == ValueKind::String;
    NodeSnapshot s{node, node->rbnext, node->restype, isString, node->resval, call.argumentText.size(), 0};
    if (isString && node->resval.rstring) {
      s.textSize = std::wcslen(node->resval.rstring);
      call.argumentText.insert(call.argumentText.end(), node->resval.rstring, node->resval.rstring + s.textSize + 1);
    }
    call.arguments.push_back(s);
  }
}

// The first way in which the argument chain differs from the one delivered,
// or "" when it does not. With `cutAllowed` a link may be cut: the chain
// ends early.
std::string argumentChange(const CallBook& call, bool cutAllowed) {
  for (std::size_t i = 0; i < call.arguments.size(); ++i) {
    const NodeSnapshot& s = call.arguments[i];
    const resbuf* node = s.address;
    const char* change = nullptr;
    if (node->rbnext != s.next && !(cutAllowed && node->rbnext == nullptr))
      change = node->rbnext == nullptr ? "has its link cut" : "was relinked";
    else if (node->restype != s.type) change = "changed its type";
    else if (!s.isString)
      change = std::memcmp(&node->resval, &s.value, sizeof s.value) != 0 ? "changed its value" : nullptr;
    else if (node->resval.rstring != s.value.rstring) change = "has another string pointer";
    else if (s.value.rstring != nullptr && !sameText(call, s)) change = "had its string changed";
    if (change != nullptr) return "argument node " + std::to_string(i) + " " + change;
  }
  return "";
}

// Why the host cannot take a chain as a LISP value, or "" when it can:
// every list closed by its own RTLE, every node of a type the host knows.
std::string malformedChain(const resbuf* chain) {
  int depth = 0;
  for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
    if (valueKindOf(node->restype) == ValueKind::Unknown)
      return "a node of type " + std::to_string(node->restype) + ", which the host does not know";
    if (node->restype == RTLB) ++depth;
    if (node->restype == RTLE && --depth < 0) return "an RTLE that closes no list";
  }
  return depth > 0 ? "a list without its RTLE" : "";
}

// Sets named in a chain, by the first word of the name.
template <class Visit>
void forEachSetIn(const resbuf* chain, Visit visit) {
  for (const resbuf* node = chain; node != nullptr; node = node->rbnext)
    if (node->restype == RTPICKS) visit(node->resval.rlname[0]);
}

}  // namespace

extern "C" {

// A failing acedGetArgs hands over no argument, as for a call without one.
ZQ_HOST_API resbuf* acedGetArgs() {
  record("acedGetArgs");
  return lispCall().inCall && !faultNow("acedGetArgs") ? lispCall().args : nullptr;
}

ZQ_HOST_API int acedRetNil() { return setFixedResult("acedRetNil", Value::nil(), false); }
ZQ_HOST_API int acedRetT() { return setFixedResult("acedRetT", Value::t(), false); }
ZQ_HOST_API int acedRetVoid() { return setFixedResult("acedRetVoid", Value::nil(), true); }

ZQ_HOST_API int acedRetStr(const ACHAR* value) {
  if (faultNow("acedRetStr")) {
    record("acedRetStr", [&] { return CallText{L"failed"}; });
    return faultStatus(RTERROR);
  }
  return setResult("acedRetStr", Value::of(value ? value : L""), false);
}

ZQ_HOST_API int acedRetName(const ads_name name, int type) {
  if (faultNow("acedRetName") || (type != RTENAME && type != RTPICKS)) {
    record("acedRetName", [&] { return CallText{L"failed"}; });
    return faultStatus(RTERROR);
  }
  if (type == RTPICKS) lispCall().call.setsMade.erase(name[0]);  // LISP's now
  return setResult("acedRetName", type == RTPICKS ? Value::pickset(name) : Value::ename(name), false);
}

ZQ_HOST_API int acedRetList(const resbuf* chain) {
  if (faultNow("acedRetList")) {
    record("acedRetList", [&] { return CallText{L"failed"}; });
    return faultStatus(RTERROR);
  }
  if (!knownChain(chain)) {
    record("acedRetList", [&] { return CallText{L"unknown chain"}; });
    breach("acedRetList of a chain with a node the host never built or already released");
    return RTERROR;
  }
  const std::string malformed = malformedChain(chain);
  if (!malformed.empty()) {
    record("acedRetList", [&] { return CallText{L"malformed chain"}; });
    breach("acedRetList of a chain with " + malformed);
    return RTERROR;
  }
  forEachSetIn(chain, [](Adesk::Int64 set) { lispCall().call.setsMade.erase(set); });
  return setResult("acedRetList", Value::nil(), false, chain);
}

ZQ_HOST_API int acedDefun(const ACHAR* name, short code) {
  record("acedDefun", [&] { return CallText{name ? name : L"(null)", decimal(code)}; });
  if (faultNow("acedDefun") || name == nullptr || *name == 0) return RTERROR;
  Framework& framework = appFramework();
  for (auto& entry : framework.defined)
    if (sameTextIgnoringCase(entry.first, name)) {
      entry.second = code;
      return RTNORM;
    }
  framework.defined.emplace_back(name, code);
  return RTNORM;
}

ZQ_HOST_API int acedUndef(const ACHAR* name, short code) {
  record("acedUndef", [&] { return CallText{name ? name : L"(null)", decimal(code)}; });
  if (faultNow("acedUndef") || name == nullptr) return RTERROR;
  auto& defined = appFramework().defined;
  for (auto it = defined.begin(); it != defined.end(); ++it)
    if (sameTextIgnoringCase(it->first, name) && it->second == code) {
      defined.erase(it);
      return RTNORM;
    }
  return RTERROR;
}

ZQ_HOST_API int acedRegFunc(int (*handler)(), int code) {
  record("acedRegFunc", [&] { return CallText{pointerText(reinterpret_cast<const void*>(handler)), decimal(code)}; });
  return !faultNow("acedRegFunc") && handler != nullptr ? RTNORM : RTERROR;
}

// A failing acedGetFunCode answers no code.
ZQ_HOST_API int acedGetFunCode() {
  record("acedGetFunCode");
  return lispCall().inCall && !faultNow("acedGetFunCode") ? lispCall().funCode : -1;
}

}  // extern "C"

ZQ_HOST_API int definedFunctionCode(const std::wstring& name) {
  for (const auto& entry : appFramework().defined)
    if (sameTextIgnoringCase(entry.first, name)) return entry.second;
  return -1;
}

ZQ_HOST_API std::vector<std::pair<std::wstring, int>> definedFunctions() { return appFramework().defined; }

void checkArguments(const char* during) {
  LispCall& lisp = lispCall();
  const bool atEnd = during == nullptr;
  std::string change = argumentChange(lisp.call, false);
  if (change.empty()) return;
  if (!atEnd && std::strcmp(during, "acedSSGet") == 0) change = argumentChange(lisp.call, true);
  if (change.empty()) return;
  lisp.call.argumentsBreached = true;  // once a call: what follows from it is the same fault
  breach(change + (atEnd ? " after the call" : std::string(" at ") + during));
}

void noteSetMade(const ads_name set) {
  if (lispCall().inCall) lispCall().call.setsMade.insert(set[0]);
}

void noteSetFreed(const ads_name set) {
  LispCall& lisp = lispCall();
  if (!lisp.inCall || lisp.call.setsMade.erase(set[0]) || lisp.call.setsReceived.contains(set[0])) return;
  breach("acedSSFree of a selection set the call neither made nor received");
}

void KeptChain::keep(const resbuf* chain) {
  m_nodes.clear();
  m_text.clear();
  m_textAt.clear();
  for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
    m_nodes.push_back(*node);
    if (valueKindOf(node->restype) != ValueKind::String || node->resval.rstring == nullptr) continue;
    m_textAt.push_back(m_text.size());
    m_text.insert(m_text.end(), node->resval.rstring, node->resval.rstring + std::wcslen(node->resval.rstring) + 1);
  }
  std::size_t strings = 0;  // the text is linked once it has stopped moving
  for (std::size_t i = 0; i < m_nodes.size(); ++i) {
    resbuf& node = m_nodes[i];
    node.rbnext = i + 1 < m_nodes.size() ? &m_nodes[i + 1] : nullptr;
    if (valueKindOf(node.restype) == ValueKind::String && node.resval.rstring != nullptr)
      node.resval.rstring = m_text.data() + m_textAt[strings++];
  }
}

ZQ_HOST_API CallResult invoke(Module& module, int code, resbuf* args) {
  LispCall& lisp = lispCall();
  snapshot(args, lisp.call);
  forEachSetIn(args, [&](Adesk::Int64 set) { lisp.call.setsReceived.insert(set); });
  ++lisp.callSerial;
  lisp.inCall = true;
  lisp.funCode = code;
  lisp.args = args;
  lisp.resultsSet = 0;
  lisp.resultVoid = false;
  lisp.resultIsChain = false;
  lisp.result = Value();

  CallResult result;
  result.answer = module.send(AcRx::kInvkSubrMsg, nullptr);
  result.resultsSet = lisp.resultsSet;
  result.isVoid = lisp.resultVoid;
  result.value = std::move(lisp.result);
  if (lisp.resultIsChain) result.chain = lisp.resultChain.head();
  lisp.result = Value();

  const CallBook& call = lisp.call;
  if (call.nodes != 0) breach("chain from acutBuildList not released (" + std::to_string(call.nodes) + " nodes)");
  if (!call.strings.empty())
    breach("string from nameAt not freed with acad_free (" + std::to_string(call.strings.size()) + ")");
  if (!call.iterators.empty())
    breach("dictionary iterator not deleted (" + std::to_string(call.iterators.size()) + ")");
  if (!call.unattached.empty())
    breach("new object neither added to the database nor deleted (" + std::to_string(call.unattached.size()) + ")");
  for (AcDbImpObject* object : call.opened) {
    if (object->callOpens == 0) continue;
    breach("object " + toUtf8(describeObject(object)) + " left open " + toUtf8(openStateText(object)));
    forceClose(object);
  }
  if (!call.setsMade.empty())
    breach("selection set made during the call neither handed to LISP nor freed (" +
           std::to_string(call.setsMade.size()) + ")");
  if (lisp.resultsSet > 1) breach("more than one result set (" + std::to_string(lisp.resultsSet) + ")");
  if (!call.argumentsBreached) checkArguments(nullptr);

  lisp.inCall = false;
  lisp.funCode = -1;
  lisp.args = nullptr;
  for (const NodeSnapshot& node : lisp.call.arguments) {
    NodeStore::entryOf(node.address).owner = NodeOwner::None;
    node.address->restype = node.type;  // free the string the host made
    node.address->resval = node.value;
    freeNode(node.address);
  }
  lisp.call.clear();  // empty for the next call; costs what this one held
  return result;
}

ZQ_HOST_API CallResult invoke(Module& module, int code, const std::vector<Value>& args) {
  return invoke(module, code, buildArgs(args));
}

ZQ_HOST_API CallResult invokeReadingChain(Module& module, int code, const std::vector<Value>& args) {
  LispCall& lisp = lispCall();
  lisp.keepsChain = true;
  CallResult result = invoke(module, code, buildArgs(args));
  lisp.keepsChain = false;
  return result;
}

}  // namespace zqsim
