// The host's records: calls made to it, faults to inject, breaches found.
#include <cstdint>
#include <iterator>

#include "state.h"

namespace zqsim {

namespace {

// Every operation whose failure a test can ask for, by its own name.
const char* const kFaultable[] = {
    "acedSSGet",
    "acedSSLength",
    "acedSSName",
    "acedSSMemb",
    "acedSSFree",
    "acutBuildList",
    "acedRetList",
    "acedRetStr",
    "acedRetName",
    "getGroupDictionary",
    "newIterator",
    "getObject",
    "getAt",
    "has",
    "setAt",
    "nameAt",
    "acdbOpenAcDbObject",
    "acdbGetObjectId",
    "acdbGetAdsName",
    "allEntityIds",
    "append",
    "remove",
    "upgradeOpen",
    "erase",
    "new",
    "acedDefun",
    "acedUndef",
    "acedRegFunc",
    "odrxAlloc",
    "AfxInitExtensionModule",
    "allocation",
    "acdbHostApplicationServices",
    "workingDatabase",
    "numEntities",
    "done",
    "next",
    "name",
    "setAnonymous",
    "close",
};

}  // namespace

Host* theHost = nullptr;

Host& makeHost() {
  theHost = new Host;
  newDrawing();
  return *theHost;
}

int* countOf(const char* name) { return &host().counts[name]; }

void recordCall(const char* name, CallText args) { host().calls.push_back(HostCall{name, std::move(args)}); }

bool faultFires(const char* operation) {
  Host& h = host();
  FailurePoints& points = h.points;
  if (points.counting && h.inCall) {
    const int point = ++points.met;
    if (points.failAt > 0 && (point == points.failAt || (points.persistent && point > points.failAt))) return true;
  }
  auto found = h.faults.find(operation);
  if (found == h.faults.end() || found->second.count == 0) return false;
  Fault& fault = found->second;
  if (fault.skip > 0) {
    --fault.skip;
    return false;
  }
  --fault.count;
  h.firedStatus = fault.status;
  return true;
}

void breach(const std::string& what) {
  Host& h = host();
  std::string where = "outside a LISP call";
  if (h.inCall) {
    where = "code " + std::to_string(h.funCode);
    for (const auto& entry : h.defined)
      if (entry.second == h.funCode) where = toUtf8(entry.first) + " (" + where + ")";
  }
  h.breaches.push_back(where + ": " + what);
}

ZQ_HOST_API bool failNext(const std::string& operation, int count, int skip, int status) {
  for (const char* name : kFaultable)
    if (operation == name) {
      host().faults[operation] = Fault{skip, count, status};
      if (operation == "allocation") watchAllocations(true);
      return true;
    }
  return false;
}

ZQ_HOST_API void clearFaults() { host().faults.clear(); }

ZQ_HOST_API std::vector<std::string> faultableOperations() {
  return std::vector<std::string>(std::begin(kFaultable), std::end(kFaultable));
}

ZQ_HOST_API int callCount(const std::string& operation) {
  auto found = host().counts.find(operation);
  return found == host().counts.end() ? 0 : found->second;
}

ZQ_HOST_API long long hostOperations() { return host().operations; }

ZQ_HOST_API void countFailurePoints(int failAt, bool persistent) {
  host().points = FailurePoints{true, 0, failAt, persistent};
}
ZQ_HOST_API int failurePointsMet() { return host().points.met; }
ZQ_HOST_API void stopFailurePoints() { host().points = FailurePoints(); }

ZQ_HOST_API std::vector<HostCall> hostCalls() { return host().calls; }
ZQ_HOST_API void clearHostCalls() { host().calls.clear(); }
ZQ_HOST_API void setRecording(bool on) { host().recording = on; }

ZQ_HOST_API std::vector<std::string> breaches() { return host().breaches; }
ZQ_HOST_API void clearBreaches() { host().breaches.clear(); }

}  // namespace zqsim
