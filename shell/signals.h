// SIGINT, SIGTERM and SIGHUP end the main loop through the normal, saving shutdown.
#pragma once

#include <csignal>

// While alive, SIGINT, SIGTERM and SIGHUP post a close message (a hang-up ignored when the game
// started, as under nohup, stays ignored); the previous handlers come back after.
class ScopedCloseSignals {
  public:
    ScopedCloseSignals();
    ~ScopedCloseSignals();
    ScopedCloseSignals(const ScopedCloseSignals&) = delete;
    ScopedCloseSignals& operator=(const ScopedCloseSignals&) = delete;

  private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
    struct sigaction previousHangUp_ {};
};
