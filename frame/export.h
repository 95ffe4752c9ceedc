// Marks the functions the module exports to the host under their plain
// names; nothing else of the module is visible outside it.
#pragma once

#if defined(_WIN32)
#define ZQ_EXPORT extern "C" __declspec(dllexport)
#else
#define ZQ_EXPORT extern "C" __attribute__((visibility("default")))
#endif
