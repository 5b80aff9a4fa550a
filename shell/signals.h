// SIGINT and SIGTERM end the main loop through the normal shutdown instead of killing the game.
#pragma once

#include <csignal>

// While alive, SIGINT and SIGTERM post a close message; the previous handlers come back after.
class ScopedCloseSignals {
  public:
    ScopedCloseSignals();
    ~ScopedCloseSignals();
    ScopedCloseSignals(const ScopedCloseSignals&) = delete;
    ScopedCloseSignals& operator=(const ScopedCloseSignals&) = delete;

  private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};
