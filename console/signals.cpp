#include "signals.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "../dxf/dxf.h"

#if !defined(_WIN32)
#include <pthread.h>
#endif

namespace lisp {
namespace {

// Runs where flushing and removing a file are safe: on a thread of its own
// (POSIX), or on the thread the C runtime starts for a console signal.
void endOn(int signal) {
  zqsim::abandonSaves();
  std::fflush(stdout);
  std::fflush(stderr);
  std::signal(signal, SIG_DFL);
#if !defined(_WIN32)
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
#endif
  std::raise(signal);
  std::_Exit(128 + signal);  // not reached: the signal's own action ends the process
}

#if defined(_WIN32)
const int kSignals[] = {SIGINT, SIGTERM, SIGBREAK};
#else
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A signal ignored when zqhost started (nohup, a background job) stays
// ignored.
sigset_t signalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) {
    struct sigaction action;
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) sigaddset(&set, signal);
  }
  return set;
}

std::atomic<void (*)()> g_interrupt{nullptr};

void* waitForSignals(void*) {
  sigset_t set = signalSet();
  for (;;) {
    int signal = 0;
    if (sigwait(&set, &signal) != 0) continue;
    void (*interrupt)() = g_interrupt.load();
    if (signal == SIGINT && interrupt != nullptr) {
      interrupt();
      continue;
    }
    endOn(signal);
  }
  return nullptr;
}
#endif

}  // namespace

#if defined(_WIN32)
void interruptWith(void (*)()) {}
#else
void interruptWith(void (*interrupt)()) { g_interrupt.store(interrupt); }
#endif

void endCleanlyOnSignals() {
#if defined(_WIN32)
  for (int signal : kSignals)
    if (std::signal(signal, endOn) == SIG_IGN) std::signal(signal, SIG_IGN);
#else
  // A file grown past the size limit (ulimit -f) would end the process in
  // the middle of a save; ignored, the write fails, and the save with it.
  std::signal(SIGXFSZ, SIG_IGN);
  sigset_t set = signalSet();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  pthread_t waiter;
  if (pthread_create(&waiter, nullptr, waitForSignals, nullptr) == 0) pthread_detach(waiter);
#endif
}

}  // namespace lisp
