// --timeout: a timer on a thread of its own. When the time is up it asks
// the running evaluation to end ("; error: ..." at its next step, output
// flushed as after any error); a run that takes no step in the grace time
// after (a built-in waiting for input that never comes) is ended there,
// with the message on standard error and status 1.
#pragma once

#include <memory>
#include <string>

#include "eval.h"

namespace lisp {

class Watchdog {
 public:
  // Starts the timer; `seconds` is more than 0.
  Watchdog(EvaluatorState& state, double seconds, std::string message);
  // Stops it: the run ended in time (or not; either way it is over).
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  struct Timer;

 private:
  std::unique_ptr<Timer> m_timer;
};

}  // namespace lisp
