#include "watchdog.h"

#include <cstdio>
#include <cstdlib>

#include "../dxf/dxf.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <time.h>
#endif

namespace lisp {
namespace {

const double kGraceSeconds = 2;

}  // namespace

struct Watchdog::Timer {
  EvaluatorState& state;
  double seconds;
  std::string message;
#if defined(_WIN32)
  HANDLE stop = nullptr;
  HANDLE thread = nullptr;

  // True when the time passed without the run stopping the timer.
  bool waitFor(double wait) { return WaitForSingleObject(stop, static_cast<DWORD>(wait * 1000)) == WAIT_TIMEOUT; }
#else
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t stopped = PTHREAD_COND_INITIALIZER;
  bool stopping = false;
  pthread_t thread{};
  bool started = false;

  bool waitFor(double wait) {
    timespec until;
    clock_gettime(CLOCK_REALTIME, &until);
    long long nanoseconds = until.tv_nsec + static_cast<long long>((wait - static_cast<long long>(wait)) * 1e9);
    until.tv_sec += static_cast<time_t>(wait) + static_cast<time_t>(nanoseconds / 1000000000);
    until.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    pthread_mutex_lock(&lock);
    int waited = 0;
    while (!stopping && waited == 0) waited = pthread_cond_timedwait(&stopped, &lock, &until);
    bool timedOut = !stopping;
    pthread_mutex_unlock(&lock);
    return timedOut;
  }
#endif

  void watch() {
    if (!waitFor(seconds)) return;
    state.timeUpMessage = message;
    state.interruption.store(Interruption::TimeUp);
    if (!waitFor(kGraceSeconds)) return;
    zqsim::abandonSaves();
    std::fprintf(stderr, "zqhost: %s; the script took no step since, and was ended\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
};

namespace {

#if defined(_WIN32)
DWORD WINAPI watchThread(void* timer) {
  static_cast<Watchdog::Timer*>(timer)->watch();
  return 0;
}
#else
void* watchThread(void* timer) {
  static_cast<Watchdog::Timer*>(timer)->watch();
  return nullptr;
}
#endif

}  // namespace

Watchdog::Watchdog(EvaluatorState& state, double seconds, std::string message)
    : m_timer(new Timer{state, seconds, std::move(message)}) {
#if defined(_WIN32)
  m_timer->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  m_timer->thread = CreateThread(nullptr, 0, watchThread, m_timer.get(), 0, nullptr);
#else
  m_timer->started = pthread_create(&m_timer->thread, nullptr, watchThread, m_timer.get()) == 0;
#endif
}

Watchdog::~Watchdog() {
#if defined(_WIN32)
  SetEvent(m_timer->stop);
  if (m_timer->thread != nullptr) {
    WaitForSingleObject(m_timer->thread, INFINITE);
    CloseHandle(m_timer->thread);
  }
  CloseHandle(m_timer->stop);
#else
  pthread_mutex_lock(&m_timer->lock);
  m_timer->stopping = true;
  pthread_cond_signal(&m_timer->stopped);
  pthread_mutex_unlock(&m_timer->lock);
  if (m_timer->started) pthread_join(m_timer->thread, nullptr);
#endif
}

}  // namespace lisp
