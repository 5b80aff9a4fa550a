#include "shell/signals.h"

#include "platform/events.h"

namespace {

void onCloseSignal(int) {
    requestCloseMessage();
}

} // namespace

ScopedCloseSignals::ScopedCloseSignals() {
    struct sigaction action {};
    action.sa_handler = onCloseSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInterrupt_);
    sigaction(SIGTERM, &action, &previousTerminate_);
    // Started under nohup the game is meant to outlive its terminal: an ignored hang-up stays so.
    sigaction(SIGHUP, nullptr, &previousHangUp_);
    if ((previousHangUp_.sa_flags & SA_SIGINFO) != 0 || previousHangUp_.sa_handler != SIG_IGN) {
        sigaction(SIGHUP, &action, nullptr);
    }
}

ScopedCloseSignals::~ScopedCloseSignals() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
    sigaction(SIGHUP, &previousHangUp_, nullptr);
}
