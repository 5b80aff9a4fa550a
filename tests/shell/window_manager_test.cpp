// The built game under a real window manager (openbox on a private Xvfb), which puts a frame
// around its window: F1 to full-screen and back brings the window back exactly where and as large
// as the player left it, however often, and never partly off the screen; a window manager started
// while the game is full-screen does not make the window come back at the screen's size.
#include "tests/support/desktop_fixture.h"
#include "tests/support/desktop_parts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;

// Where a window stands: its own pixels' top-left corner on the screen, and their size.
struct Place {
    std::pair<int, int> position;
    std::pair<int, int> size;
    bool operator==(const Place&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << p.size.first << "x" << p.size.second << "+" << p.position.first << "+"
               << p.position.second;
}

class WindowManagerTest : public Desktop {
  protected:
    // The window's place once the window manager has framed it and it has stopped moving.
    Place settledPlace(XConnection& x, Window window) {
        Place last{};
        int same = 0;
        const DesktopClock::time_point start = DesktopClock::now();
        while (secondsSince(start) < kStartSeconds) {
            Place now{x.positionOf(window), x.sizeOf(window)};
            same = now == last && x.frameExtentsOf(window) ? same + 1 : 0;
            if (same >= 5) {
                return now;
            }
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        ADD_FAILURE() << "the window never settled under the window manager";
        return last;
    }

    // F1 to full-screen and F1 back; the window that comes back (0 when none does).
    Window toggleTwice(const XvfbServer& server, XConnection& x, Window from, ChildProcess& game) {
        Window fullScreen = switchWithF1(server, x, from);
        if (fullScreen == 0) {
            ADD_FAILURE() << "no full-screen window\n" << game.standardError();
            return 0;
        }
        Window back = switchWithF1(server, x, fullScreen);
        if (back == 0) {
            ADD_FAILURE() << "no window back from full-screen\n" << game.standardError();
        }
        return back;
    }

    // Whether the window, its frame included, lies wholly on the screen.
    static bool wholeOnScreen(const Place& p, const XConnection::FrameExtents& f) {
        return p.position.first - f.left >= 0 && p.position.second - f.top >= 0 &&
               p.position.first + p.size.first + f.right <= kScreenWidth &&
               p.position.second + p.size.second + f.bottom <= kScreenHeight;
    }
};

} // namespace

TEST_F(WindowManagerTest, F1BringsTheWindowBackExactlyWhereThePlayerLeftIt) {
    XvfbServer server(kScreenWidth, kScreenHeight, kNoKeyRepeat);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    WindowManager manager(server, root() / "openbox");
    ASSERT_TRUE(manager.ok()) << kNoOpenbox << "\n" << manager.log();
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    auto game = startGame(environmentOn(server), {"--windowed"});
    Window window = windowShowingAPicture(x, *game);
    ASSERT_NE(window, 0u);
    const Place opened = settledPlace(x, window);
    const std::optional<XConnection::FrameExtents> frame = x.frameExtentsOf(window);
    ASSERT_TRUE(frame.has_value());
    ASSERT_GT(frame->top, 0) << "openbox drew no title bar";
    EXPECT_EQ(opened.size, std::make_pair(640, 480));
    EXPECT_TRUE(wholeOnScreen(opened, *frame)) << opened;

    // Round trip after round trip, the window comes back to the very pixel.
    for (int trip = 1; trip <= 4; ++trip) {
        SCOPED_TRACE("round trip " + std::to_string(trip));
        window = toggleTwice(server, x, window, *game);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(settledPlace(x, window), opened);
    }

    // Moved and resized by the player, it comes back there.
    x.moveAndResize(window, 100, 60, 800, 600);
    const Place moved = settledPlace(x, window);
    ASSERT_NE(moved, opened) << "the window manager did not move the window";
    for (int trip = 1; trip <= 2; ++trip) {
        SCOPED_TRACE("after the move, round trip " + std::to_string(trip));
        window = toggleTwice(server, x, window, *game);
        ASSERT_NE(window, 0u);
        EXPECT_EQ(settledPlace(x, window), moved);
    }

    // Left partly off the screen, it comes back at its size wholly on it.
    x.moveAndResize(window, kScreenWidth - 300, kScreenHeight - 200, 800, 600);
    const Place offScreen = settledPlace(x, window);
    ASSERT_FALSE(wholeOnScreen(offScreen, *frame)) << offScreen;
    window = toggleTwice(server, x, window, *game);
    ASSERT_NE(window, 0u);
    const Place back = settledPlace(x, window);
    EXPECT_EQ(back.size, offScreen.size);
    EXPECT_TRUE(wholeOnScreen(back, *frame)) << back;

    x.askToClose(window);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << game->whyNoStatus();
    EXPECT_EQ(*status, 0) << game->standardError();
}

// A window on a bare server switched to full-screen, then a window manager starts: F1 brings the
// window back at the size the player left it, wholly on the screen, not a screen-sized one.
TEST_F(WindowManagerTest, AWindowManagerStartedDuringFullScreenKeepsTheWindowsSize) {
    XvfbServer server(kScreenWidth, kScreenHeight, kNoKeyRepeat);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    auto game = startGame(environmentOn(server), {"--windowed"});
    Window window = windowShowingAPicture(x, *game);
    ASSERT_NE(window, 0u);
    Window fullScreen = switchWithF1(server, x, window);
    ASSERT_NE(fullScreen, 0u) << game->standardError();
    EXPECT_EQ(x.sizeOf(fullScreen), std::make_pair(kScreenWidth, kScreenHeight));
    WindowManager manager(server, root() / "openbox");
    ASSERT_TRUE(manager.ok()) << kNoOpenbox << "\n" << manager.log();
    // The window manager takes the full-screen window over within a second or two, as the
    // player starts it and comes back to the game.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    window = switchWithF1(server, x, fullScreen);
    ASSERT_NE(window, 0u) << game->standardError();
    const Place place = settledPlace(x, window);
    const std::optional<XConnection::FrameExtents> frame = x.frameExtentsOf(window);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(place.size, std::make_pair(640, 480));
    EXPECT_TRUE(wholeOnScreen(place, *frame)) << place;

    x.askToClose(window);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << game->whyNoStatus();
    EXPECT_EQ(*status, 0) << game->standardError();
}
