#include "platform/sdl/x_picture_present.h"

#include "platform/sdl/x_size_hold.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

constexpr unsigned long kRedMask = 0xFF0000;
constexpr unsigned long kGreenMask = 0x00FF00;
constexpr unsigned long kBlueMask = 0x0000FF;
constexpr int kPixelBits = 32;

::Display* displayOf(const XPicturePresent& p) {
    return static_cast<::Display*>(p.display);
}

// Whether an X error came while the shared memory was being attached.
bool attachFailed = false;
int noteAttachError(::Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

// The picture and its shared memory gone (the present itself stays as it was).
void freePicture(XPicturePresent& p) {
    auto* image = static_cast<XImage*>(p.image);
    auto* segment = static_cast<XShmSegmentInfo*>(p.segment);
    if (segment != nullptr) {
        if (segment->shmaddr != nullptr) {
            XShmDetach(displayOf(p), segment);
            XSync(displayOf(p), False);
            shmdt(segment->shmaddr);
        }
        delete segment;
    }
    if (image != nullptr) {
        image->data = nullptr; // the shared memory, detached above
        XDestroyImage(image);
    }
    p.image = nullptr;
    p.segment = nullptr;
    p.width = 0;
    p.height = 0;
    p.putsPending = false;
}

// A picture of the window's visual in new shared memory; false when it cannot be had.
bool makePicture(XPicturePresent& p, Visual* visual, int depth, int width, int height) {
    ::Display* display = displayOf(p);
    auto* segment = new XShmSegmentInfo{};
    p.segment = segment;
    XImage* image =
        XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, segment,
                        static_cast<unsigned>(width), static_cast<unsigned>(height));
    p.image = image;
    if (image == nullptr || image->bits_per_pixel != kPixelBits || image->byte_order != LSBFirst ||
        image->bytes_per_line != width * 4) {
        return false;
    }
    segment->shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (segment->shmid < 0) {
        return false;
    }
    void* memory = shmat(segment->shmid, nullptr, 0);
    // Marked for removal at once: it goes when both sides have let go, however the game ends.
    shmctl(segment->shmid, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void*>(-1)) {
        return false;
    }
    segment->shmaddr = static_cast<char*>(memory);
    image->data = segment->shmaddr;
    segment->readOnly = False;
    attachFailed = false;
    XErrorHandler before = XSetErrorHandler(noteAttachError);
    const Status attached = XShmAttach(display, segment);
    XSync(display, False);
    XSetErrorHandler(before);
    if (attached == 0 || attachFailed) {
        shmdt(segment->shmaddr);
        segment->shmaddr = nullptr;
        return false;
    }
    p.width = width;
    p.height = height;
    return true;
}

} // namespace

void startXPicturePresent(SDL_Window* window, XPicturePresent& present) {
    present = {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11 || !softwareRendering()) {
        return;
    }
    ::Display* display = info.info.x11.display;
    XWindowAttributes attributes;
    if (display == nullptr || XShmQueryExtension(display) != True ||
        XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) {
        return;
    }
    const Visual* visual = attributes.visual;
    // Mesa's GLX may choose a DirectColor visual: its colour map holds the ramps SDL set, and the
    // picture's pixels go through it as the renderer's own would.
    const bool channels =
        visual != nullptr && (visual->c_class == TrueColor || visual->c_class == DirectColor);
    if (!channels || visual->red_mask != kRedMask || visual->green_mask != kGreenMask ||
        visual->blue_mask != kBlueMask || (attributes.depth != 24 && attributes.depth != 32)) {
        return;
    }
    present.display = display;
    present.window = info.info.x11.window;
    present.gc = XCreateGC(display, present.window, 0, nullptr);
    // A first picture tells whether the server takes shared memory from this game at all.
    if (present.gc == nullptr || !makePicture(present, attributes.visual, attributes.depth, 1, 1)) {
        stopXPicturePresent(present);
        return;
    }
    present.usable = true;
}

bool xPicturePresentUsable(const XPicturePresent& present) {
    return present.usable;
}

uint32_t* pictureToWrite(XPicturePresent& p, int width, int height, int& pitch) {
    if (!p.usable || width <= 0 || height <= 0) {
        return nullptr;
    }
    if (p.width != width || p.height != height) {
        XWindowAttributes attributes;
        freePicture(p);
        if (XGetWindowAttributes(displayOf(p), p.window, &attributes) == 0 ||
            !makePicture(p, attributes.visual, attributes.depth, width, height)) {
            stopXPicturePresent(p);
            return nullptr;
        }
    } else if (p.putsPending) {
        // The server reads the shared memory when it carries the puts out: done once it answers.
        XSync(displayOf(p), False);
    }
    p.putsPending = false;
    pitch = width;
    return reinterpret_cast<uint32_t*>(static_cast<XImage*>(p.image)->data);
}

void putPicturePart(XPicturePresent& p, int x, int y, int w, int h) {
    if (!p.usable || p.image == nullptr || w <= 0 || h <= 0) {
        return;
    }
    const int top = p.height - (y + h);
    XShmPutImage(displayOf(p), p.window, static_cast<GC>(p.gc), static_cast<XImage*>(p.image), x,
                 top, x, top, static_cast<unsigned>(w), static_cast<unsigned>(h), False);
    p.putsPending = true;
}

void finishPuts(XPicturePresent& p) {
    if (p.usable && p.putsPending) {
        XFlush(displayOf(p));
    }
}

void stopXPicturePresent(XPicturePresent& p) {
    if (p.display != nullptr) {
        freePicture(p);
        if (p.gc != nullptr) {
            XFreeGC(displayOf(p), static_cast<GC>(p.gc));
        }
        XFlush(displayOf(p));
    }
    p = {};
}
