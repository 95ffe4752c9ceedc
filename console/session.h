// The console as the CAD host: it loads the module, sends the application
// messages, makes the module's LISP functions callable, answers selection
// prompts from standard input, and watches the host's strict checks.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../host/odrx.h"
#include "../sim/sim.h"

namespace lisp {

// The strict host found the module breaking its contract.
class HostBreach : public std::runtime_error {
 public:
  explicit HostBreach(std::vector<std::string> breaches)
      : std::runtime_error("contract breach"), breaches(std::move(breaches)) {}
  std::vector<std::string> breaches;
};

// Throws HostBreach when the host has recorded a breach.
void checkBreaches();

// The user at the command line: writes the prompt and takes the next input
// line (or answer) as words: entity handles, points x,y[,z] (the entity
// there), "*" or ALL (every entity), L (the last), P (the previous
// selection), W or C with two corners x,y[,z] (inside the window, or
// crossing it). A line that picks nothing (empty,
// or no handle of an entity) fails; the end of input and "<Esc>" cancel.
zqsim::UserAnswer askUser(const std::wstring& prompt);

class HostSession {
 public:
  // Null, with the reason in `error`, when the module cannot be loaded.
  static std::unique_ptr<HostSession> start(const std::string& modulePath, std::string& error);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // The closing messages; the module is unloaded when the session ends.
  void stop();

  // A fresh host with an empty drawing, the module still loaded and its
  // functions defined in the new document, as when the host opens one: for
  // a program that runs many scripts, each on a drawing of its own.
  void newDrawing();

 private:
  explicit HostSession(std::unique_ptr<zqsim::Module> module) : m_module(std::move(module)) {}
  void startModuleObject();
  void defineModuleFunctions();

  std::unique_ptr<zqsim::Module> m_module;
  OdRxModule* m_moduleObject = nullptr;  // null for a module without one
  bool m_stopped = false;
};

// Where zqhost looks for the module when --module is not given: beside
// its own executable.
std::string defaultModulePath(const char* argv0);

}  // namespace lisp
