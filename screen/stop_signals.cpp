#include "screen/stop_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace kv::screen {

namespace {

// Written by the handler only; the handler does nothing but set these and write one byte.
volatile std::sig_atomic_t gStopSignal = 0;
std::atomic<bool> gInterrupt{false};  // lock-free, so safe in a handler
static_assert(std::atomic<bool>::is_always_lock_free);
int gWake[2] = {-1, -1};

extern "C" void onSignal(int signal) {
  const int saved = errno;
  if (signal == SIGINT) {
    gInterrupt.store(true);
  } else if (gStopSignal == 0) {
    gStopSignal = signal;
  }
  const char byte = 1;
  (void)!::write(gWake[1], &byte, 1);
  errno = saved;
}

}  // namespace

void catchStopSignals() {
  if (gWake[0] >= 0) return;
  if (::pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) {
    gWake[0] = gWake[1] = -1;
    return;
  }
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // no SA_RESTART: a read waiting for a key returns at once
  action.sa_flags = 0;
  for (int signal : {SIGHUP, SIGTERM, SIGQUIT, SIGINT}) {
    struct sigaction before {};
    // a signal ignored by whoever started us (nohup, a background job) stays ignored
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

int stopSignal() { return gStopSignal; }

bool takeInterrupt() { return gInterrupt.exchange(false); }

int signalWakeDescriptor() { return gWake[0]; }

void drainSignalWake() {
  if (gWake[0] < 0) return;
  char buffer[64];
  while (::read(gWake[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace kv::screen
