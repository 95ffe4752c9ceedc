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

int* countOf(const char* name) { return &hostRecords().counts[name]; }

void recordCall(const char* name, CallText args) { hostRecords().calls.push_back(HostCall{name, std::move(args)}); }

bool faultFires(const char* operation) {
  Records& records = hostRecords();
  LispCall& lisp = lispCall();
  FailurePoints& points = records.points;
  if (points.counting && lisp.inCall) {
    const int point = ++points.met;
    if (points.failAt > 0 && (point == points.failAt || (points.persistent && point > points.failAt))) return true;
  }
  auto found = records.faults.find(operation);
  if (found == records.faults.end() || found->second.count == 0) return false;
  Fault& fault = found->second;
  if (fault.skip > 0) {
    --fault.skip;
    return false;
  }
  --fault.count;
  records.firedStatus = fault.status;
  return true;
}

void breach(const std::string& what) {
  LispCall& lisp = lispCall();
  Framework& framework = appFramework();
  Records& records = hostRecords();
  std::string where = "outside a LISP call";
  if (lisp.inCall) {
    where = "code " + std::to_string(lisp.funCode);
    for (const auto& entry : framework.defined)
      if (entry.second == lisp.funCode) where = toUtf8(entry.first) + " (" + where + ")";
  }
  records.breaches.push_back(where + ": " + what);
}

ZQ_HOST_API bool failNext(const std::string& operation, int count, int skip, int status) {
  for (const char* name : kFaultable)
    if (operation == name) {
      hostRecords().faults[operation] = Fault{skip, count, status};
      if (operation == "allocation") watchAllocations(true);
      return true;
    }
  return false;
}

ZQ_HOST_API void clearFaults() { hostRecords().faults.clear(); }

ZQ_HOST_API std::vector<std::string> faultableOperations() {
  return std::vector<std::string>(std::begin(kFaultable), std::end(kFaultable));
}

ZQ_HOST_API int callCount(const std::string& operation) {
  auto found = hostRecords().counts.find(operation);
  return found == hostRecords().counts.end() ? 0 : found->second;
}

ZQ_HOST_API long long hostOperations() { return hostRecords().operations; }

ZQ_HOST_API void countFailurePoints(int failAt, bool persistent) {
  hostRecords().points = FailurePoints{true, 0, failAt, persistent};
}
ZQ_HOST_API int failurePointsMet() { return hostRecords().points.met; }
ZQ_HOST_API void stopFailurePoints() { hostRecords().points = FailurePoints(); }

ZQ_HOST_API std::vector<HostCall> hostCalls() { return hostRecords().calls; }
ZQ_HOST_API void clearHostCalls() { hostRecords().calls.clear(); }
ZQ_HOST_API void setRecording(bool on) { hostRecords().recording = on; }

ZQ_HOST_API std::vector<std::string> breaches() { return hostRecords().breaches; }
ZQ_HOST_API void clearBreaches() { hostRecords().breaches.clear(); }

}  // namespace zqsim
