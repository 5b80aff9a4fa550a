/*
 * Grabs the X server in the constructor and ungrabs it in release(). connection_ is non-null only
 * while the grab stands, so a second release does nothing. Separately, the OpenGL renderer string
 * is searched for the names of Mesa's software renderers.
 */
#include "platform/sdl/x_size_hold.h"

#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>
#include <initializer_list>

XSizeHold::XSizeHold(SDL_Window* window, bool wanted) {
    if (!wanted || window == nullptr) {
        return;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    ::Display* display = info.info.x11.display;
    XGrabServer(display);
    // Every resize done before the hold has its event here by the time this returns.
    XSync(display, False);
    connection_ = display;
}

void XSizeHold::release() {
    if (connection_ == nullptr) {
        return;
    }
    auto* display = static_cast<::Display*>(connection_);
    XUngrabServer(display);
    // The ungrab request can wait in Xlib's output buffer; until it is sent, other programs stay
    // blocked.
    XFlush(display);
    connection_ = nullptr;
}

bool softwareRendering() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null when no context is current, which counts as not software.
    if (renderer == nullptr) {
        return false;
    }
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (std::strstr(renderer, name) != nullptr) {
            return true;
        }
    }
    return false;
}
