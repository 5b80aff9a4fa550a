// The name typed after a game on a real X keyboard with a Russian layout: the game runs in this
// process on a private X server whose keymap setxkbmap sets, and xdotool presses the keys the
// way a keyboard does (XTEST), so SDL's own X11 keyboard handling makes the events. The name
// reaches the table and results.dat as its Windows-1251 bytes.
#include "game/game_record.h"
#include "platform/clock.h"
#include "scores/high_scores.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/menu_state.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_env.h"
#include "tests/support/whole_program_test.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kToolSeconds = 15;

class KeyboardLayout : public WholeProgramTest {
  protected:
    KeyboardLayout() : WholeProgramTest("brik_layout") {}

    // Runs an X tool (setxkbmap, xdotool) on the private server to its end.
    void runTool(const XvfbServer& server, const std::vector<std::string>& command) {
        ChildProcess tool(command, {"PATH=/usr/bin:/bin", "DISPLAY=" + server.name()}, ".",
                          "tool.txt");
        EXPECT_EQ(tool.waitForExit(kToolSeconds), 0) << command[0] << ": " << tool.standardError();
    }
};

TEST_F(KeyboardLayout, ANameTypedWithTheRussianLayoutIsRecordedInRussian) {
    XvfbServer server(640, 480);
    ASSERT_TRUE(server.ok()) << "Xvfb did not start (scripts/install-deps --test installs it)";
    // Connected first: a server with no client left resets, keymap and all.
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    runTool(server, {BRIK_SETXKBMAP, "-layout", "ru"});
    ScopedEnv display("DISPLAY", server.name().c_str());
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");

    // What the player does, one step a frame. A key is held until the game has taken it, as a
    // finger would on a slow machine; a step that waits returns false until then.
    std::deque<std::function<bool()>> steps;
    auto press = [&](const char* key, std::function<bool()> taken) {
        steps.push_back([&, key] {
            runTool(server, {BRIK_XDOTOOL, "keydown", key});
            return true;
        });
        steps.push_back(taken);
        steps.push_back([&, key] {
            runTool(server, {BRIK_XDOTOOL, "keyup", key});
            return true;
        });
    };
    steps.push_back([&] {
        Window window = x.waitForWindow("Brikavela v1.0", kToolSeconds);
        EXPECT_TRUE(window != 0 && x.waitForFocus(window, kToolSeconds));
        return true;
    });
    press("Return", [] { return menuDepth == 1; });       // New game
    press("Return", [] { return appState == kAppGame; }); // the classic game
    steps.push_back([] {
        // The game over, the name box open and a score that enters the table.
        gameRecord->gameOver = 1;
        gameRecord->gameOverTime = frameClock - 6000;
        gameRecord->playerName[0] = '\0';
        gameRecord->score = 5000;
        gameRecord->startTime = 1000;
        return true;
    });
    // "Иван": xdotool holds Shift for the capital itself, as the layout has it.
    size_t length = 0;
    for (const char* key : {"Cyrillic_I", "Cyrillic_ve", "Cyrillic_a", "Cyrillic_en"}) {
        press(key, [&length] {
            return std::strlen(gameRecord->playerName) > length ? (++length, true) : false;
        });
    }
    std::string typed;
    steps.push_back([&] {
        typed = gameRecord->playerName;
        return true;
    });
    press("Return", [] { return appState == kAppResults; });

    LoopHooks hooks;
    int done = -1;
    hooks.beforeMessage = [&](int frames) {
        if (frames == done) {
            return;
        }
        done = frames;
        // Real time passes for the server's events to arrive; the game's clock goes with it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (steps.empty()) {
            hooks.frameLimit = frames + 1;
            return;
        }
        if (steps.front()()) {
            steps.pop_front();
        }
    };
    // Bounded: a key the game never takes ends the run, and the checks below fail.
    hooks.frameLimit = 2000;
    ASSERT_EQ(runBrikavela(hooks, DisplayStart::Windowed), 0);
    EXPECT_EQ(typed, "\xC8\xE2\xE0\xED"); // "Иван" in Windows-1251
    EXPECT_EQ(appState, kAppResults);
    resetHighScores();
    ASSERT_TRUE(loadHighScores("results.dat"));
    EXPECT_EQ(std::string(classicHighScores[0].name), "\xC8\xE2\xE0\xED");
    EXPECT_EQ(classicHighScores[0].score, 5000);
}

} // namespace
