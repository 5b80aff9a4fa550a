// The built game natively on Wayland: weston (its X11 backend, its output an X window on a
// private Xvfb) and the game with no X display at all. It starts, draws its menu, takes keys,
// switches full-screen and back, and ends saving its results when the compositor ends.
#include "tests/support/desktop_fixture.h"
#include "tests/support/desktop_parts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kOutputWidth = 1024;
constexpr int kOutputHeight = 768;
// The credit lines' colour: drawn at the window's own size, the frame's pixels show exactly.
constexpr uint8_t kCreditColour[3] = {170, 170, 255};
// Pixels of it the credit lines make, and fewer than a screen's worth of anything else counts.
constexpr size_t kCreditPixels = 200;

using Clock = DesktopClock;

size_t pixelsOf(const std::vector<uint8_t>& rgb, const uint8_t colour[3]) {
    size_t count = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        count += rgb[i] == colour[0] && rgb[i + 1] == colour[1] && rgb[i + 2] == colour[2];
    }
    return count;
}

// The compositor's own pixels: what is not the game's (its frame is drawn from the game's few
// colours on black, and its window shows nothing else).
size_t desktopPixels(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& desktop) {
    size_t count = 0;
    for (size_t i = 0; i + 2 < rgb.size() && i + 2 < desktop.size(); i += 3) {
        count += rgb[i] == desktop[i] && rgb[i + 1] == desktop[i + 1] &&
                 rgb[i + 2] == desktop[i + 2] &&
                 (rgb[i] != 0 || rgb[i + 1] != 0 || rgb[i + 2] != 0);
    }
    return count;
}

class WaylandTest : public Desktop {
  protected:
    std::vector<std::string> waylandEnvironment(const Compositor& compositor) const {
        std::vector<std::string> environment = bareEnvironment();
        environment.push_back("SDL_VIDEODRIVER=wayland");
        for (const std::string& setting : compositor.clientEnvironment()) {
            environment.push_back(setting);
        }
        return environment;
    }

    // Waits until the compositor's output shows what `shows` looks for.
    template <typename Test>
    bool waitForOutput(XConnection& x, Window output, Test shows, std::vector<uint8_t>& rgb) {
        const Clock::time_point start = Clock::now();
        while (secondsSince(start) < 2 * kStartSeconds) {
            int width = 0;
            int height = 0;
            rgb = x.capture(output, width, height);
            if (width == kOutputWidth && height == kOutputHeight && shows(rgb)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
};

} // namespace

TEST_F(WaylandTest, TheGamePlaysNativelyOnAWaylandCompositor) {
    XvfbServer server(kOutputWidth, kOutputHeight, kNoKeyRepeat);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    Compositor compositor(server, root() / "wayland", kOutputWidth, kOutputHeight);
    ASSERT_TRUE(compositor.ok()) << kNoWeston << "\n" << compositor.log();
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    const Window output = compositor.outputWindow(x);
    ASSERT_NE(output, 0u);
    // The desktop as the compositor shows it alone, once its shell has drawn it and faded in:
    // the same picture three times running.
    std::vector<uint8_t> desktop;
    std::vector<uint8_t> previous;
    const uint8_t black[3] = {0, 0, 0};
    int same = 0;
    ASSERT_TRUE(waitForOutput(
        x, output,
        [&](const std::vector<uint8_t>& rgb) {
            same = rgb == previous ? same + 1 : 0;
            previous = rgb;
            return same >= 2 && pixelsOf(rgb, black) < size_t{kOutputWidth} * kOutputHeight / 100;
        },
        desktop));

    auto game = startGame(waylandEnvironment(compositor), {"--windowed"});
    std::vector<uint8_t> shown;
    // The menu in its window, once the start-up fade is over: the credits at their own colour.
    ASSERT_TRUE(waitForOutput(
        x, output,
        [](const std::vector<uint8_t>& rgb) {
            return pixelsOf(rgb, kCreditColour) >= kCreditPixels;
        },
        shown))
        << "the menu never showed\n"
        << game->standardError();
    EXPECT_GT(desktopPixels(shown, desktop), size_t{kOutputWidth} * kOutputHeight / 4)
        << "the window covers the desktop";

    // Keys reach the game (the compositor's window has the server's focus, the game's window
    // the compositor's): F1 covers the whole output, F1 again brings the window back. Each is held
    // until the screen changes, as a finger holds it (on a loaded machine the compositor may give
    // the game's window the keyboard a while after it first shows); held, it is one press.
    sendKey(server, "keydown", "F1");
    EXPECT_TRUE(waitForOutput(
        x, output,
        [&](const std::vector<uint8_t>& rgb) {
            // A pixel of the picture may happen to have the desktop's colour where it stands.
            return desktopPixels(rgb, desktop) < size_t{kOutputWidth} * kOutputHeight / 200;
        },
        shown))
        << "F1 did not make the game full-screen\n"
        << game->standardError();
    sendKey(server, "keyup", "F1");
    sendKey(server, "keydown", "F1");
    EXPECT_TRUE(waitForOutput(
        x, output,
        [&](const std::vector<uint8_t>& rgb) {
            return desktopPixels(rgb, desktop) > size_t{kOutputWidth} * kOutputHeight / 4 &&
                   pixelsOf(rgb, kCreditColour) >= kCreditPixels;
        },
        shown))
        << "F1 did not bring the window back\n"
        << game->standardError();
    sendKey(server, "keyup", "F1");

    // The session ends: the game saves its results and ends normally.
    compositor.stop();
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << game->whyNoStatus() << "\n" << game->standardError();
    EXPECT_EQ(*status, 0) << game->standardError();
    EXPECT_EQ(std::filesystem::file_size(results()), 10320u);
}
