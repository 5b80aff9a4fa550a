// A lost X connection ends the game through the display-lost handler, never inside Xlib.
#include "platform/display.h"
#include "platform/sdl/video.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kStatusWithoutHandler = 1;

DisplayLostHandler lostHandler = nullptr;

// Xlib calls this once the connection is gone (the server ended or killed this client) and ends
// the process itself if it returns. Its own exit would run static clean-up and let the window
// system libraries talk again to the dead connection, which spins forever; so the program ends
// here, after the handler has done what needs no display.
int onXConnectionLost(::Display* /*connection*/) {
    std::fprintf(stderr, "brikavela: the connection to the display was lost\n");
    int status = lostHandler != nullptr ? lostHandler() : kStatusWithoutHandler;
    std::fflush(nullptr);
    _exit(status);
}

} // namespace

void watchForLostXDisplay() {
    XSetIOErrorHandler(onXConnectionLost);
}

void setDisplayLostHandler(DisplayLostHandler handler) {
    lostHandler = handler;
}
