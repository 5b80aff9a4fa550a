// A lost X or Wayland connection ends the game through the display-lost handler, never inside
// Xlib, libdecor or Mesa.
#include "platform/display.h"
#include "platform/sdl/video.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kStatusWithoutHandler = 1;
// How long a fault waits for the probe to end before it counts as a fault of the program's own.
constexpr int kProbeWaits = 25;
constexpr int kProbeWaitMs = 10;
constexpr const char kLostLine[] = "brikavela: the connection to the display was lost\n";

DisplayLostHandler lostHandler = nullptr;

// A second connection to the X server, on which the program sends nothing: the server ends it only
// by going away (what it may still send, such as a keyboard mapping change every client is told
// of, is read and dropped only when the connection is looked at). -1 before video starts; a probe
// that could not connect (the server went away in between) counts as a server gone.
int probeDescriptor = -1;
bool probeRefused = false;
bool faultWatched = false;
struct sigaction previousFaultAction {};

// Safe inside a signal handler: reads whatever comes on the probe for a moment, up to its end if
// it has one. A server that shuts down closes its connections one after the other, so the probe
// may end a little after the game's own connection.
bool serverGone() {
    if (probeRefused) {
        return true;
    }
    if (probeDescriptor < 0) {
        return false;
    }
    char unread[256];
    for (int waits = 0; waits < kProbeWaits; ++waits) {
        ssize_t got = ::recv(probeDescriptor, unread, sizeof unread, MSG_DONTWAIT);
        if (got == 0) {
            return true; // the server closed it
        }
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return true;
        }
        if (got < 0) {
            pollfd probe{probeDescriptor, POLLIN, 0};
            ::poll(&probe, 1, kProbeWaitMs);
        }
    }
    return false;
}

// The program ends here, after the handler has done what needs no display. Ending through exit
// would run static clean-up and let the window system libraries talk again to the dead
// connection, which spins forever.
[[noreturn]] void endAfterLosingTheDisplay() {
    ssize_t written = ::write(STDERR_FILENO, kLostLine, sizeof kLostLine - 1);
    (void)written; // nothing more can be said where standard error fails
    int status = lostHandler != nullptr ? lostHandler() : kStatusWithoutHandler;
    std::fflush(nullptr);
    _exit(status);
}

// Xlib calls this once the connection is gone (the server ended or killed this client) and ends
// the process itself if it returns.
int onXConnectionLost(::Display* /*connection*/) {
    endAfterLosingTheDisplay();
}

// Mesa's GLX set-up talks to the server over XCB and reads the reply of an extension query
// without looking whether there is one: a server that ends while OpenGL starts (in SDL's
// GL_LoadLibrary, window and context creation) makes it read through a null pointer. Such a fault
// with the server gone is a lost display; any other fault goes on to the handler before (the
// default one dumps core): a real fault comes again as the instruction runs again, one sent by
// another program is sent again.
void onFault(int signal, siginfo_t* info, void* /*context*/) {
    if (serverGone()) {
        endAfterLosingTheDisplay();
    }
    sigaction(signal, &previousFaultAction, nullptr);
    if (info == nullptr || info->si_code <= 0) {
        raise(signal);
    }
}

void watchFaults() {
    if (faultWatched) {
        return;
    }
    struct sigaction action {};
    action.sa_sigaction = onFault;
    // A fault inside the handler itself, with the signal held back, ends the process at once.
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    faultWatched = sigaction(SIGSEGV, &action, &previousFaultAction) == 0;
}

// wl_display_get_error of the Wayland client library SDL loaded, once it has loaded it.
using DisplayErrorCall = int (*)(void*);

DisplayErrorCall waylandDisplayError() {
    static DisplayErrorCall call = nullptr;
    if (call == nullptr) {
        if (void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD)) {
            call = reinterpret_cast<DisplayErrorCall>(dlsym(library, "wl_display_get_error"));
            dlclose(library); // SDL keeps it loaded
        }
    }
    return call;
}

// The Wayland connection of the open window, or null when it is not on Wayland.
void* waylandDisplayOf(SDL_Window* window) {
    static SDL_Window* known = nullptr;
    static void* display = nullptr;
    if (window != known) {
        known = window;
        display = nullptr;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
            info.subsystem == SDL_SYSWM_WAYLAND) {
            display = info.info.wl.display;
        }
    }
    return display;
}

} // namespace

void endIfTheWaylandConnectionFailed() {
    void* display = waylandDisplayOf(currentSdlWindow());
    if (display == nullptr) {
        return;
    }
    const DisplayErrorCall error = waylandDisplayError();
    if (error != nullptr && error(display) != 0) {
        endAfterLosingTheDisplay();
    }
}

void watchForLostXDisplay() {
    // Global to every connection, so it can be in place before SDL opens its own.
    XSetIOErrorHandler(onXConnectionLost);
}

void probeTheXServer() {
    if (probeDescriptor >= 0 || probeRefused) {
        return;
    }
    ::Display* probe = XOpenDisplay(nullptr);
    if (probe == nullptr) {
        probeRefused = true;
    } else {
        probeDescriptor = ConnectionNumber(probe);
    }
    watchFaults();
}

void setDisplayLostHandler(DisplayLostHandler handler) {
    lostHandler = handler;
}
