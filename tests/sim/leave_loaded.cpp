// A program that ends with the module still loaded, as a host may: the
// module's static objects end after main returns and call into the host,
// whose own statics must still be there. Passes by exiting cleanly.
#include <cstdio>
#include <string>

#include "sim/sim.h"

// The module is held to the end but never unloaded: a plain pointer,
// which no destructor ends, keeps it reachable (held, not leaked).
zqsim::Module* module = nullptr;

int main() {
  std::string error;
  module = zqsim::Module::load(ZQ_MODULE_PATH, error).release();
  if (module == nullptr) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  module->send(AcRx::kInitAppMsg, module->handle());
  module->send(AcRx::kLoadDwgMsg, zqsim::currentDocument());
  zqsim::invoke(*module, 3, std::vector<zqsim::Value>{});  // zq_makeunnamedgrp
  return zqsim::breaches().empty() ? 0 : 1;
}
