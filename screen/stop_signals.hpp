#pragma once
/// Signals that stop the program (a hang-up, a termination, a quit) and Ctrl-C, taken as flags the keyboard
/// reader looks at, so that the program rather than the signal decides what happens to the work on screen.

namespace kv::screen {

/// Catches SIGHUP, SIGTERM, SIGQUIT and SIGINT from now on; each sets its flag and wakes the reader. Calls after
/// the first do nothing.
void catchStopSignals();

/// The stop signal that came (SIGHUP, SIGTERM or SIGQUIT), or 0.
int stopSignal();

/// True when a Ctrl-C (SIGINT) came since the last call.
bool takeInterrupt();

/// A descriptor that is readable once a caught signal came, for poll(); -1 before catchStopSignals.
int signalWakeDescriptor();

/// Empties what the wake descriptor holds.
void drainSignalWake();

/// Thrown by a terminal's reader when a stop signal came; `signal` says which.
class StopRequested {
 public:
  explicit StopRequested(int signal) : signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

}  // namespace kv::screen
