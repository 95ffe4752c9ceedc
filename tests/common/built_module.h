// The module this tree built (ZQ_MODULE_PATH), or another at `path`,
// loaded into the host, for programs that drive it on their own; one that
// cannot load it ends with the reason (status 2).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "sim/sim.h"

inline std::unique_ptr<zqsim::Module> loadBuiltModule(const char* path = ZQ_MODULE_PATH) {
  std::string error;
  std::unique_ptr<zqsim::Module> module = zqsim::Module::load(path, error);
  if (!module) {
    std::fprintf(stderr, "cannot load the module: %s\n", error.c_str());
    std::exit(2);
  }
  return module;
}
