// LISP values, result chains, selection sets and the command line, as the
// host's LISP interface hands them to an application.
#pragma once

#include "hostapi.h"

typedef Adesk::Int64 ads_name[2];
typedef double ads_point[3];

struct ads_binary {
  short clen;
  char* buf;
};

union ads_u_val {
  double rreal;
  ads_point rpoint;
  short rint;
  ACHAR* rstring;
  Adesk::Int64 rlname[2];
  Adesk::Int32 rlong;
  Adesk::Int64 mnInt64;
  ads_binary rbinary;
};

struct resbuf {
  resbuf* rbnext;
  short restype;
  ads_u_val resval;
};

// Value types of a result buffer.
enum {
  RTNONE = 5000,
  RTREAL = 5001,
  RTPOINT = 5002,
  RTSHORT = 5003,
  RTANG = 5004,
  RTSTR = 5005,
  RTENAME = 5006,
  RTPICKS = 5007,
  RTORINT = 5008,
  RT3DPOINT = 5009,
  RTLONG = 5010,
  RTVOID = 5014,
  RTLB = 5016,
  RTLE = 5017,
  RTDOTE = 5018,
  RTNIL = 5019,
  RTDXF0 = 5020,
  RTT = 5021,
};

// Status answers of the host's LISP and selection calls.
enum {
  RTNORM = 5100,
  RTERROR = -5001,
  RTCAN = -5002,
  RTREJ = -5003,
  RTFAIL = -5004,
  RTKWORD = -5005,
};

// What a LISP function handler answers to the frame.
enum { RSRSLT = 1, RSERR = 3 };

inline void ads_name_clear(ads_name name) { name[0] = name[1] = 0; }
inline bool ads_name_nil(const ads_name name) { return name[0] == 0 && name[1] == 0; }
inline void ads_name_set(const ads_name from, ads_name to) {
  to[0] = from[0];
  to[1] = from[1];
}

extern "C" {
// Arguments and result of the LISP call in progress.
ZQ_HOST_API resbuf* acedGetArgs();
ZQ_HOST_API int acedRetNil();
ZQ_HOST_API int acedRetT();
ZQ_HOST_API int acedRetVoid();
ZQ_HOST_API int acedRetStr(const ACHAR* value);
ZQ_HOST_API int acedRetName(const ads_name name, int type);
ZQ_HOST_API int acedRetList(const resbuf* chain);

// Chains: (type, value, ..., 0); RTLB, RTLE, RTDOTE, RTNIL and RTT take no value.
ZQ_HOST_API resbuf* acutBuildList(int type, ...);
ZQ_HOST_API int acutRelRb(resbuf* chain);

// Selection sets. For mode ":$" the first point argument is the prompt pair:
// a const ACHAR* [2] of selection prompt and removal prompt.
ZQ_HOST_API int acedSSGet(const ACHAR* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name set);
ZQ_HOST_API int acedSSLength(const ads_name set, Adesk::Int32* length);
ZQ_HOST_API int acedSSName(const ads_name set, Adesk::Int32 index, ads_name entity);
ZQ_HOST_API int acedSSMemb(const ads_name entity, const ads_name set);
ZQ_HOST_API int acedSSFree(const ads_name set);

// Function definition and dispatch.
ZQ_HOST_API int acedDefun(const ACHAR* name, short code);
ZQ_HOST_API int acedUndef(const ACHAR* name, short code);
ZQ_HOST_API int acedRegFunc(int (*handler)(), int code);
ZQ_HOST_API int acedGetFunCode();

// Command line and host memory.
ZQ_HOST_API int acutPrintf(const ACHAR* format, ...);
ZQ_HOST_API void acad_free(void* memory);
}
