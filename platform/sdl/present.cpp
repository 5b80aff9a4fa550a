// Presenting the frame: scaled onto the window, only what changed where the window can show part
// of its picture, paced to the display where the swap does not wait for it.
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/picture_scaling.h"
#include "platform/sdl/open_display.h"
#include "platform/sdl/video.h"
#include "platform/sdl/video_start.h"
#include "platform/sdl/x_size_hold.h"

namespace {

// How often the refresh rate of the window's display is looked at again.
constexpr int64_t kRefreshCheckIntervalUs = 1000000;
// Where presents show only what changed, every this many frames the whole picture is shown
// again: whatever may have drawn over the window unannounced lasts a second at most.
constexpr int kFramesBetweenWholePresents = 60;

bool wholePresentWanted = false;
bool scaledWholeForTests = false;
PacingChoice pacingChoice = PacingChoice::Automatic;
int pretendedRefreshHz = 0;

// The refresh rate of the display that shows the window; 0 when it is not known.
int refreshRateOf(SDL_Window* window) {
    if (pretendedRefreshHz > 0) {
        return pretendedRefreshHz;
    }
    int index = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode;
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

// When the next frame is due: where the swap does not wait for the display, once the rest of its
// refresh period has passed; otherwise at once.
void scheduleNextFrame(Display& d) {
    int64_t now = processClockUs();
    if (!d.paced) {
        d.nextFrameDueUs = now;
        return;
    }
    if (now - d.refreshCheckedUs >= kRefreshCheckIntervalUs) {
        d.refreshCheckedUs = now;
        changeFramePacingRefresh(d.pacer, refreshRateOf(d.window.get()));
    }
    d.nextFrameDueUs = frameWaitDeadline(d.pacer, now);
}

// The frame as drawn, read back and compared with the last one taken: what changed.
FrameDamage takeDrawnFrame(Display& d) {
    const ColourTarget& f = d.targets.frame;
    d.targets.gl.bindFramebuffer(GL_READ_FRAMEBUFFER, f.frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, f.width, f.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 frameToTake(d.history, f.width, f.height));
    return takeFrame(d.history);
}

// Scales what the frame's changes touch on the window, or the whole picture where the one kept
// between presents is not whole (held) or a test asks for it. scale(part) scales the window's
// pixels that a changed part of the frame touches (null: the whole window) and says which they
// are. Fills shown with the parts of the window to show: those scaled, or the whole window once a
// second and when the window asked for it; an unchanged frame still shows a pixel, so the window
// sees a present each frame either way. Returns how many.
template <typename Scale>
int scaleChanges(Display& d, const FrameDamage& damage, bool& held, const PixelRect& whole,
                 PixelRect* shown, Scale scale) {
    int parts = 0;
    if (!held || scaledWholeForTests) {
        scale(nullptr);
        held = true;
        scaledWholeForTests = false;
        shown[parts++] = whole;
    } else {
        for (int r = 0; r < damage.count; ++r) {
            const PixelRect part = scale(&damage.rects[r]);
            if (!part.empty()) {
                shown[parts++] = part;
            }
        }
        ++d.partialPresents;
    }
    if (++d.framesSinceWhole >= kFramesBetweenWholePresents || wholePresentWanted) {
        parts = 0;
        shown[parts++] = whole;
    }
    if (parts == 1 && shown[0] == whole) {
        d.framesSinceWhole = 0;
        wholePresentWanted = false;
    }
    if (parts == 0) {
        shown[parts++] = {0, 0, 1, 1};
    }
    return parts;
}

// Shows the frame where only what changed since the last frame needs showing: the back buffer
// keeps the picture between presents (partial presents never swap it away), so the frame is read
// back and compared with the last one, and only the pixels of the picture that the changed parts
// can touch are scaled again and shown. Scaling the whole picture is what a present costs a
// software renderer, and most frames change a small part of it. The whole picture is scaled and
// shown on the frame after the drawable's size changed; it is shown whole again after the window
// was exposed and once a second. A new size is taken with a swap: only a swap makes the window
// system take it.
void presentChanges(Display& d, int targetWidth, int targetHeight, XSizeHold& hold) {
    const FrameDamage damage = takeDrawnFrame(d);
    if (targetWidth != d.swappedWidth || targetHeight != d.swappedHeight) {
        scaleFrameOnto(d.targets, 0, targetWidth, targetHeight);
        hold.release();
        SDL_GL_SwapWindow(d.window.get());
        d.swappedWidth = targetWidth;
        d.swappedHeight = targetHeight;
        d.backBufferWhole = false;
        return;
    }
    PixelRect shown[kMostDamageRects];
    const int parts =
        scaleChanges(d, damage, d.backBufferWhole, {0, 0, targetWidth, targetHeight}, shown,
                     [&](const PixelRect* part) {
                         return scaleFrameOnto(d.targets, 0, targetWidth, targetHeight, part);
                     });
    hold.release();
    for (int p = 0; p < parts; ++p) {
        const PixelRect& r = shown[p];
        presentSubBuffer(d.subBuffer, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    }
}

// Shows the frame through the picture the game scales on the CPU and shares with the X server:
// the frame is read back and compared with the last one, and only the picture's pixels that the
// changed parts touch are scaled again and put on the window. The picture keeps the rest from
// frame to frame. A picture of a new size is scaled whole; the whole picture is put on the window
// once a second and after the window was exposed. False when the picture cannot be had (the
// caller presents with OpenGL from then on).
bool presentThroughPicture(Display& d, int targetWidth, int targetHeight) {
    const FrameDamage damage = takeDrawnFrame(d);
    const int heldWidth = d.picture.width;
    const int heldHeight = d.picture.height;
    int pitch = 0;
    uint32_t* picture = pictureToWrite(d.picture, targetWidth, targetHeight, pitch);
    if (picture == nullptr) {
        return false;
    }
    if (heldWidth != targetWidth || heldHeight != targetHeight) {
        d.pictureWhole = false;
    }
    const ColourTarget& f = d.targets.frame;
    prepareScaling(d.pictureScaling, f.width, f.height, targetWidth, targetHeight);
    const uint32_t* frame = lastFrameTaken(d.history);
    const PixelRect whole{0, 0, targetWidth, targetHeight};
    PixelRect shown[kMostDamageRects];
    const int parts =
        scaleChanges(d, damage, d.pictureWhole, whole, shown, [&](const PixelRect* part) {
            const PixelRect touched =
                part == nullptr
                    ? whole
                    : scaledRectOf(*part, d.pictureScaling.placement, f.width, f.height);
            scalePictureRect(d.pictureScaling, frame, picture, pitch, touched);
            return touched;
        });
    for (int p = 0; p < parts; ++p) {
        const PixelRect& r = shown[p];
        putPicturePart(d.picture, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    }
    finishPuts(d.picture);
    return true;
}

} // namespace

void startPresents(Display& d, bool vsync) {
    d.paced = pacingChoice == PacingChoice::Always ||
              (pacingChoice == PacingChoice::Automatic && !videoDriverShowsNothing());
    int64_t now = processClockUs();
    startFramePacing(d.pacer, refreshRateOf(d.window.get()),
                     vsync && pacingChoice != PacingChoice::Always, now);
    d.refreshCheckedUs = now;
    d.nextFrameDueUs = now;
}

void presentFrame() {
    Display* open = openDisplay();
    if (open == nullptr) {
        return;
    }
    Display& d = *open;
    int drawableWidth = 0;
    int drawableHeight = 0;
    XSizeHold hold(d.window.get(), d.holdForSize);
    if (!drawableWithinBound(d.window.get(), d.bound, drawableWidth, drawableHeight)) {
        hold.release();
        askWithinBound(d.window.get(), d.bound, drawableWidth, drawableHeight);
        scheduleNextFrame(d);
        return;
    }
    const bool throughPicture = xPicturePresentUsable(d.picture);
    if (throughPicture && presentThroughPicture(d, drawableWidth, drawableHeight)) {
        hold.release();
    } else if (throughPicture) {
        // The shared picture could not be had: OpenGL scales and shows the frame from now on.
        d.holdForSize = softwareRendering();
        startSubBufferPresent(d.window.get(), d.subBuffer);
        hold.release();
        scaleFrameOnto(d.targets, 0, drawableWidth, drawableHeight);
        SDL_GL_SwapWindow(d.window.get());
    } else if (subBufferPresentUsable(d.subBuffer)) {
        presentChanges(d, drawableWidth, drawableHeight, hold);
    } else {
        scaleFrameOnto(d.targets, 0, drawableWidth, drawableHeight);
        hold.release();
        SDL_GL_SwapWindow(d.window.get());
    }
    bindFrameForDrawing(d.targets);
    scheduleNextFrame(d);
}

int64_t nextFrameDueUs() {
    return openDisplay() != nullptr ? openDisplay()->nextFrameDueUs : 0;
}

void presentWholeFrameNext() {
    wholePresentWanted = true;
}

void choosePacingForTests(PacingChoice choice) {
    pacingChoice = choice;
}

void scaleNextPresentWholeForTests() {
    scaledWholeForTests = true;
}

int partialPresentsForTests() {
    return openDisplay() != nullptr ? openDisplay()->partialPresents : 0;
}

bool presentsThroughPictureForTests() {
    return openDisplay() != nullptr && xPicturePresentUsable(openDisplay()->picture);
}

void pretendRefreshRateForTests(int refreshHz) {
    pretendedRefreshHz = refreshHz;
}

const FramePacer* framePacerForTests() {
    return openDisplay() != nullptr ? &openDisplay()->pacer : nullptr;
}
