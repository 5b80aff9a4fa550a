#include "platform/sdl/video_start.h"

#include "platform/display.h"
#include "platform/sdl/sdl_check.h"
#include "platform/sdl/video.h"
#include "platform/software_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>

namespace {

// Drivers that show nothing: a game started on one would run where no one can see it.
constexpr const char* kHeadlessDrivers[] = {"offscreen", "dummy", "evdev"};

bool fullScreenRefused = false;

bool sameName(const char* a, const char* b) {
    return a != nullptr && b != nullptr && SDL_strcasecmp(a, b) == 0;
}

bool isHeadlessDriver(const char* name) {
    return std::any_of(std::begin(kHeadlessDrivers), std::end(kHeadlessDrivers),
                       [name](const char* headless) { return sameName(name, headless); });
}

const char* environmentValue(const char* name) {
    const char* value = SDL_getenv(name);
    return value != nullptr && *value != 0 ? value : nullptr;
}

// Wayland's client library looks for the compositor's socket in XDG_RUNTIME_DIR unless
// WAYLAND_DISPLAY is a full path; without either it can only fail, noisily.
bool waylandReachable() {
    const char* socket = environmentValue("WAYLAND_DISPLAY");
    return environmentValue("XDG_RUNTIME_DIR") != nullptr ||
           (socket != nullptr && socket[0] == '/');
}

// SDL's drivers in its own order of preference, less those that show nothing.
std::string windowingDrivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (name == nullptr || isHeadlessDriver(name) ||
            (sameName(name, "wayland") && !waylandReachable())) {
            continue;
        }
        if (!list.empty()) {
            list += ',';
        }
        list += name;
    }
    return list;
}

// One line saying what is missing and what the game needs.
void reportNoGraphicalSession(const char* reason) {
    const char* x = environmentValue("DISPLAY");
    const char* wayland = environmentValue("WAYLAND_DISPLAY");
    std::string missing;
    if (x == nullptr && wayland == nullptr) {
        missing = "DISPLAY and WAYLAND_DISPLAY are not set";
    } else {
        if (x != nullptr) {
            missing = std::string("the X display \"") + x + "\" cannot be opened";
        }
        if (wayland != nullptr) {
            missing += missing.empty() ? "" : ", ";
            missing += std::string("the Wayland display \"") + wayland + "\" cannot be reached";
        }
    }
    std::fprintf(stderr,
                 "brikavela: cannot start without a graphical session: %s (SDL: %s); run the game "
                 "on an X11 or Wayland desktop\n",
                 missing.c_str(), reason);
}

// Mesa's software renderer starts a drawing thread per core, however little there is to draw. The
// game's drawing grows with the screen it is scaled onto, not with the cores, and on a machine of
// many cores waking every one of them each frame costs more than the drawing itself; so the
// renderer is asked for threads by what it draws (softwareRendererThreads): none where presents
// show only what changed, else by the desktop's size. The player's own
// LP_NUM_THREADS stands; other drivers never read it.
void sizeSoftwareRendererThreads() {
    if (environmentValue("LP_NUM_THREADS") != nullptr) {
        return;
    }
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0 || desktop.w <= 0 || desktop.h <= 0) {
        return;
    }
    // On X11 presents show only what changed (see presentFrame).
    const bool onlyChangesShown = sameName(SDL_GetCurrentVideoDriver(), "x11");
    int threads = softwareRendererThreads(static_cast<int64_t>(desktop.w) * desktop.h,
                                          static_cast<int>(std::thread::hardware_concurrency()),
                                          onlyChangesShown);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

} // namespace

bool videoDriverShowsNothing() {
    return isHeadlessDriver(SDL_GetCurrentVideoDriver());
}

VideoStart startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return VideoStart::Ok;
    }
    // The game keeps the screen saver off while it runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // Minimising a full-screen window on focus loss would pause games behind Alt+Tab.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const char* named = environmentValue("SDL_VIDEODRIVER");
    if (named == nullptr) {
        std::string drivers = windowingDrivers();
        if (drivers.empty()) {
            reportNoGraphicalSession("no driver for a desktop display");
            return VideoStart::NoGraphicalSession;
        }
        // SDL tries the drivers of the list in turn.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // A server that goes away while the video system starts ends the game in one line.
    watchForLostXDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Without a display to show it on, the named driver's failure is the missing session's,
        // and no box could say it.
        if (named != nullptr && (environmentValue("DISPLAY") != nullptr ||
                                 environmentValue("WAYLAND_DISPLAY") != nullptr)) {
            std::fprintf(stderr, "brikavela: the video driver \"%s\" could not start: %s\n", named,
                         SDL_GetError());
            return VideoStart::Failed;
        }
        reportNoGraphicalSession(SDL_GetError());
        return VideoStart::NoGraphicalSession;
    }
    if (sameName(SDL_GetCurrentVideoDriver(), "x11")) {
        watchForLostXDisplay(); // again, over any handler of the video system's own
        probeTheXServer();
    }
    sizeSoftwareRendererThreads();
    keepFrameMemory();
    // Held for the whole run: the F1 toggle then reopens without reloading the OpenGL driver.
    sdlOk(SDL_GL_LoadLibrary(nullptr), "SDL_GL_LoadLibrary");
    return VideoStart::Ok;
}

bool fullScreenAvailable() {
    if (fullScreenRefused || startVideo() != VideoStart::Ok) {
        return false;
    }
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0;
}

void refuseFullScreenForTests(bool refuse) {
    fullScreenRefused = refuse;
}
