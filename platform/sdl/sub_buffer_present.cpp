/*
 * Looks up GLX functions at run time and uses one of them to copy a rectangle of the back buffer
 * to the window. Setup fills the caller's SubBufferPresent only after its checks have passed, so a
 * non-null copy pointer also means the display and drawable were captured. The window's context
 * must be current during setup, because both handles are read from it.
 */
#include "platform/sdl/sub_buffer_present.h"

#include "platform/sdl/x_size_hold.h"

#include <SDL_opengl.h>
#include <SDL_syswm.h>

#include <GL/glx.h>

#include <cstring>

namespace {

constexpr const char* kCopySubBufferExtension = "GLX_MESA_copy_sub_buffer";

using CurrentDisplay = Display* (*)();
using CurrentDrawable = GLXDrawable (*)();
using QueryExtensions = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

template <typename T> T glxCall(const char* name) {
    return reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

// Whether a space-separated extension list names the extension (not just a longer one).
bool listsExtension(const char* list, const char* extension) {
    const size_t length = std::strlen(extension);
    // A hit counts only when a space or an end of the list stands on both sides, and at[-1] is
    // read only past the list's start. Looking for "GLX_a" in "GLX_ab GLX_a", the first hit is
    // followed by 'b' and passed over; the second ends at the terminator and matches.
    for (const char* at = list; (at = std::strstr(at, extension)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

} // namespace

void startSubBufferPresent(SDL_Window* window, SubBufferPresent& present) {
    // Cleared first, so each early return below leaves presents unusable even if an earlier setup
    // had succeeded.
    present = {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || !softwareRendering()) {
        return;
    }
    // SDL draws over EGL instead of GLX where it is asked to: then there is no GLX drawable.
    const auto currentDisplay = glxCall<CurrentDisplay>("glXGetCurrentDisplay");
    const auto currentDrawable = glxCall<CurrentDrawable>("glXGetCurrentDrawable");
    const auto queryExtensions = glxCall<QueryExtensions>("glXQueryExtensionsString");
    const auto copy = glxCall<CopySubBuffer>("glXCopySubBufferMESA");
    if (currentDisplay == nullptr || currentDrawable == nullptr || queryExtensions == nullptr ||
        copy == nullptr) {
        return;
    }
    Display* display = currentDisplay();
    const GLXDrawable drawable = currentDrawable();
    if (display == nullptr || drawable == 0) {
        return;
    }
    // A non-null address does not prove support, since GLX may return one for a function it cannot
    // serve; the extension list decides.
    const char* extensions = queryExtensions(display, DefaultScreen(display));
    if (extensions == nullptr || !listsExtension(extensions, kCopySubBufferExtension)) {
        return;
    }
    present.display = display;
    present.drawable = drawable;
    present.copy = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(copy);
}

bool subBufferPresentUsable(const SubBufferPresent& present) {
    return present.copy != nullptr;
}

void presentSubBuffer(const SubBufferPresent& present, int x, int y, int width, int height) {
    // An empty rectangle, such as one of width 0, copies nothing.
    if (present.copy != nullptr && width > 0 && height > 0) {
        present.copy(present.display, present.drawable, x, y, width, height);
    }
}
