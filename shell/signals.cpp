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
}

ScopedCloseSignals::~ScopedCloseSignals() {
    sigaction(SIGINT, &previousInterrupt_, nullptr);
    sigaction(SIGTERM, &previousTerminate_, nullptr);
}
