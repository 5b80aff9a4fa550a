// Presents that scale and show only what changed, on a real X server with Mesa's software
// renderer: after every present the window shows exactly what scaling the whole frame onto it
// gives, full-screen and in windows of every kind of scaling, through frames that change a pixel, a
// corner, several places at once or nothing, and after part of the window was covered and
// uncovered by another.
// Xlib's macros (None, Bool) would break gtest's headers: gtest comes first.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/events.h"
#include "platform/sdl/video.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/xvfb_server.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
// The desktop: large enough for every window below to lie wholly on it.
constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;

XvfbServer* server = nullptr;

class PartialPresent : public ::testing::Test {
  protected:
    // One server for the whole program: SDL's video stays connected to it once started.
    static void SetUpTestSuite() {
        server = new XvfbServer(kDesktopWidth, kDesktopHeight);
        if (server->ok()) {
            setenv("DISPLAY", server->name().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(server->ok()) << "Xvfb did not start (scripts/install-deps --test installs it)";
        x_ = std::make_unique<XConnection>(server->name());
        ASSERT_TRUE(x_->ok());
    }
    void TearDown() override { closeWindow(); }

    // Opens the display full-screen, or in a window of the given size, drawing in the game's
    // projection; false when it cannot.
    bool open(bool fullScreen, int width = kFrameWidth, int height = kFrameHeight) {
        if (openWindow("present", kFrameWidth, kFrameHeight, fullScreen) != OpenFailure::Ok) {
            return false;
        }
        if (!fullScreen) {
            // Wholly on the desktop, or the server cannot show what the window holds.
            SDL_SetWindowPosition(currentSdlWindow(), 0, 0);
            SDL_SetWindowSize(currentSdlWindow(), width, height);
        }
        settle();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, kFrameWidth + 1, 0, kFrameHeight + 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return true;
    }

    // Lets the X server and SDL catch up: requests done, events taken as the game takes them.
    static void settle() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(currentSdlWindow(), &info) == SDL_TRUE &&
            info.subsystem == SDL_SYSWM_X11) {
            XSync(info.info.x11.display, False);
        }
        // The platform makes a paint message once the window's own have been taken.
        Message message;
        while (pollMessage(message) && message.kind != MessageKind::Paint) {
        }
    }

    static Window windowId() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_GetWindowWMInfo(currentSdlWindow(), &info);
        return info.info.x11.window;
    }

    // The window as the X server shows it, rows from the top.
    std::vector<uint8_t> shownOnWindow(const std::string& what, int width, int height) {
        settle();
        int shownWidth = 0;
        int shownHeight = 0;
        std::vector<uint8_t> shown = x_->capture(windowId(), shownWidth, shownHeight);
        EXPECT_EQ(shownWidth, width) << what;
        EXPECT_EQ(shownHeight, height) << what;
        return shown;
    }

    // Presents the frame drawn and checks the window against what presenting it whole shows:
    // the whole frame scaled onto the window, as every present did before presents showed what
    // changed.
    void presentAndCompare(const std::string& what) {
        presentFrame();
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(currentSdlWindow(), &width, &height);
        const std::vector<uint8_t> shown = shownOnWindow(what, width, height);
        scaleNextPresentWholeForTests();
        presentFrame();
        const std::vector<uint8_t> whole = shownOnWindow(what, width, height);
        ASSERT_EQ(whole.size(), static_cast<size_t>(width) * height * 3) << what;
        expectSame(shown, whole, width, what);
    }

    // Both pictures (rows of RGB bytes) alike, or where the first difference lies.
    static void expectSame(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
                           int width, const std::string& what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        size_t differing = 0;
        size_t first = 0;
        for (size_t i = 0; i < want.size(); i += 3) {
            if (got[i] != want[i] || got[i + 1] != want[i + 1] || got[i + 2] != want[i + 2]) {
                first = differing++ == 0 ? i / 3 : first;
            }
        }
        EXPECT_EQ(differing, 0u) << what << ": first at (" << first % width << ", " << first / width
                                 << ") from the top left";
    }

    std::unique_ptr<XConnection> x_;
};

void fillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    glColor3ub(r, g, b);
    glBegin(GL_QUADS);
    glVertex2i(x, y);
    glVertex2i(x + w, y);
    glVertex2i(x + w, y + h);
    glVertex2i(x, y + h);
    glEnd();
}

void point(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    glColor3ub(r, g, b);
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
}

// Random small changes: up to three thin rectangles, some partly off the frame.
void drawRandomChanges(std::mt19937& random) {
    const int places = static_cast<int>(random() % 4);
    for (int k = 0; k < places; ++k) {
        const int x = static_cast<int>(random() % 642);
        const int y = static_cast<int>(random() % 482);
        const int size = 1 + static_cast<int>(random() % 30);
        fillRect(x, y, size, 1 + static_cast<int>(random() % 5), static_cast<uint8_t>(random()),
                 static_cast<uint8_t>(random()), static_cast<uint8_t>(random()));
    }
}

// A first frame with detail everywhere (stripes of every colour), then frames that change one
// pixel in the middle, the four corners, places far apart, more places than a present joins,
// nothing, random small changes (checked one by one, then after a run of frames that builds on
// itself unchecked), and most of the picture between small changes.
void presentChangingFrames(const std::function<void(const std::string&)>& present) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int x = 0; x < kFrameWidth; x += 3) {
        fillRect(x, 0, 2, kFrameHeight, static_cast<uint8_t>(x * 7), static_cast<uint8_t>(x),
                 static_cast<uint8_t>(255 - x));
    }
    present("first frame");
    point(320, 240, 255, 255, 255);
    present("one pixel");
    for (const auto& [x, y] : {std::pair{0, 0}, {640, 0}, {0, 480}, {640, 480}}) {
        point(x, y, 10, 250, 30);
    }
    present("the corners");
    fillRect(5, 5, 3, 3, 200, 0, 0);
    fillRect(600, 440, 7, 1, 0, 200, 0);
    present("two places far apart");
    for (int k = 0; k < 9; ++k) {
        fillRect(20 + 60 * k, 30 + 50 * k, 2, 2, 255, static_cast<uint8_t>(25 * k), 0);
    }
    present("nine places");
    present("nothing changed");
    std::mt19937 random(21);
    for (int frame = 0; frame < 20; ++frame) {
        drawRandomChanges(random);
        present("random frame " + std::to_string(frame));
    }
    for (int frame = 0; frame < 40; ++frame) {
        drawRandomChanges(random);
        presentFrame();
    }
    drawRandomChanges(random);
    present("after forty frames unchecked");
    // Most of the picture changes, as on a screen of colour-cycling text, then little again.
    for (int round = 0; round < 3; ++round) {
        fillRect(60, 40, 520, 400, static_cast<uint8_t>(90 * round), 40, 200);
        point(100 + round, 100, 255, 0, 0);
        present("most changed " + std::to_string(round));
        point(300, 300 + round, 0, 255, 255);
        present("little after most " + std::to_string(round));
        present("nothing after most " + std::to_string(round));
    }
}

TEST_F(PartialPresent, FullScreenShowsWhatAWholePresentShows) {
    ASSERT_TRUE(open(true));
    EXPECT_TRUE(presentsThroughPictureForTests())
        << "on an X server of this machine the game scales and puts the picture itself";
    presentChangingFrames([this](const std::string& what) { presentAndCompare(what); });
    EXPECT_GT(partialPresentsForTests(), 60) << "presents here show only what changed";
}

// Windows scaled by linear filtering alone, by an exact whole multiple, by a whole multiple
// and then filtering, and at the frame's own size, with bars at the sides or above and below.
TEST_F(PartialPresent, EveryKindOfScalingShowsWhatAWholePresentShows) {
    const std::pair<int, int> sizes[] = {{1280, 720}, {1280, 960}, {1500, 1050},
                                         {640, 480},  {801, 603},  {700, 900}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ASSERT_TRUE(open(false, width, height));
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(currentSdlWindow(), &drawableWidth, &drawableHeight);
        ASSERT_EQ(drawableWidth, width);
        ASSERT_EQ(drawableHeight, height);
        // The window system takes a window's new size at the swap that ends the first frame
        // after it; that frame is still drawn at the old size, as it always was.
        presentFrame();
        presentChangingFrames([this](const std::string& what) { presentAndCompare(what); });
        EXPECT_GT(partialPresentsForTests(), 60);
        closeWindow();
    }
}

// A window resized while the game runs shows the whole frame at its new size from the next
// present, though the frame changed only a pixel.
TEST_F(PartialPresent, AResizedWindowShowsTheWholeFrameAtItsNewSize) {
    ASSERT_TRUE(open(false, 640, 480));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int x = 0; x < kFrameWidth; x += 5) {
        fillRect(x, 0, 3, kFrameHeight, static_cast<uint8_t>(x), 200,
                 static_cast<uint8_t>(255 - x));
    }
    presentAndCompare("before the resize");
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1000, 900}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        SDL_SetWindowSize(currentSdlWindow(), width, height);
        settle();
        // Where the window system takes the new size at a swap, the first frame after it is
        // still drawn at the old one.
        presentFrame();
        settle();
        point(320, 240, 255, 255, 255);
        presentAndCompare("a pixel changed after the resize");
    }
}

// The picture the game scales on the CPU and puts on the window is the picture OpenGL's scaling
// makes (what the window shows where the game cannot put it itself), within a step of each
// channel, at every kind of scaling: only the filter's rounding may differ.
TEST_F(PartialPresent, ThePictureScaledForTheWindowIsOpenGLsScalingWithinAStep) {
    const std::pair<int, int> sizes[] = {{1440, 1080}, {1920, 1080}, {1280, 720}, {1280, 960},
                                         {801, 603},   {640, 480},   {700, 900}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ASSERT_TRUE(open(false, width, height));
        ASSERT_TRUE(presentsThroughPictureForTests());
        presentFrame(); // the window takes its size
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        std::mt19937 random(7);
        for (int x = 0; x < kFrameWidth; x += 1 + static_cast<int>(random() % 4)) {
            fillRect(x, static_cast<int>(random() % 200), 1 + static_cast<int>(random() % 3),
                     1 + static_cast<int>(random() % 280), static_cast<uint8_t>(random()),
                     static_cast<uint8_t>(random()), static_cast<uint8_t>(random()));
        }
        const std::vector<uint8_t> byOpenGL = scaleFrameForTests(width, height); // bottom first
        presentFrame();
        const std::vector<uint8_t> shown = shownOnWindow("the pattern", width, height);
        ASSERT_EQ(byOpenGL.size(), shown.size());
        int largest = 0;
        long lit = 0;
        for (int y = 0; y < height; ++y) {
            const uint8_t* want = &byOpenGL[static_cast<size_t>(y) * width * 3];
            const uint8_t* got = &shown[static_cast<size_t>(height - 1 - y) * width * 3];
            for (int i = 0; i < width * 3; ++i) {
                largest = std::max(largest, std::abs(got[i] - want[i]));
                lit += got[i] != 0 ? 1 : 0;
            }
        }
        EXPECT_LE(largest, 1);
        EXPECT_GT(lit, static_cast<long>(width) * height / 4) << "the pattern is shown";
        closeWindow();
    }
}

// Once running, a present allocates nothing: the frames it compares are kept from one to the next.
TEST_F(PartialPresent, PresentsAllocateNothingOnceRunning) {
    if (!kAllocationsCounted) {
        GTEST_SKIP() << "allocations are counted without the sanitizer";
    }
    ASSERT_TRUE(open(true));
    std::mt19937 random(5);
    for (int frame = 0; frame < 5; ++frame) {
        drawRandomChanges(random);
        presentFrame();
    }
    const long before = allocationsSoFar();
    for (int frame = 0; frame < 30; ++frame) {
        drawRandomChanges(random);
        presentFrame();
    }
    EXPECT_EQ(allocationsSoFar() - before, 0);
    EXPECT_GT(partialPresentsForTests(), 30);
}

// A window laid over part of the game's and taken away again leaves the game's picture whole at
// the next present, though the frame did not change.
TEST_F(PartialPresent, AWindowUncoveredIsShownWholeAgain) {
    ASSERT_TRUE(open(true));
    glClearColor(0.2f, 0.4f, 0.6f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    fillRect(100, 100, 200, 100, 250, 250, 0);
    presentAndCompare("before");
    presentAndCompare("unchanged");

    ::Display* other = XOpenDisplay(server->name().c_str());
    ASSERT_NE(other, nullptr);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(other, DefaultScreen(other));
    const Window cover =
        XCreateWindow(other, DefaultRootWindow(other), 300, 200, 500, 400, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(other, cover);
    XSync(other, False);
    XUnmapWindow(other, cover);
    XDestroyWindow(other, cover);
    XSync(other, False);
    XCloseDisplay(other);
    // The exposure reaches the game with its events.
    for (int wait = 0; wait < 20; ++wait) {
        settle();
        SDL_Delay(10);
    }
    presentAndCompare("uncovered");
}

} // namespace
