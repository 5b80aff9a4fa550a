// However a run ends, a finished game's result is kept: a colour game has ended with 30 points
// over a table of noughts, "Lost" is typed on the keyboard into the name box, and then the run
// is ended by a signal, by the window closing, by the display going away or by the menu, never by
// Enter. The whole game runs on a private Xvfb (brik_finished_game, the real loop with that
// finished game on its screen).
#include "scores/high_scores.h"
#include "tests/support/desktop_fixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFinalScore = 30;
constexpr const char* kOverLine = "brik_finished_game: over";

// How a test ends the run.
enum class Ending {
    Terminate,        // kill -TERM
    Interrupt,        // Ctrl+C
    HangUp,           // the terminal closes
    WindowClosed,     // the window manager's close button
    ConnectionKilled, // xkill
    ServerEnded,      // the X session ends
    MenuExit,         // Escape, then Выход and Да
};

struct RunEnd {
    const char* name;
    Ending ending;
    bool nameBoxOpen; // false: the game has just ended, its name box opens only in 5 s
};

void PrintTo(const RunEnd& c, std::ostream* out) {
    *out << c.name;
}

// Runs of brik_finished_game on a private server, over a results file where any result enters.
class FinishedGameTest : public Desktop {
  protected:
    // Every colour row 0 points, so any result enters at the top; the classic table as default.
    void seedNoughts() {
        resetHighScores();
        for (int row = 0; row < kHighScoreRows; ++row) {
            std::strcpy(colourHighScores[row].name, "Nought");
            colourHighScores[row].score = 0;
        }
        ASSERT_TRUE(saveHighScores(results().c_str()));
    }

    // Waits until the game says that it is over (it does right after its first frame).
    bool waitUntilOver(ChildProcess& game) {
        DesktopClock::time_point start = DesktopClock::now();
        while (secondsSince(start) < kStartSeconds) {
            if (contains(game.standardError(), kOverLine)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

class RunEndTest : public FinishedGameTest, public ::testing::WithParamInterface<RunEnd> {
  protected:
    void typeLost(const XvfbServer& server) {
        for (const char* key : {"shift+l", "o", "s", "t"}) {
            pressKey(server, key);
        }
    }

    // Ends the run; the test's own connection is closed first where the server goes away.
    void end(Ending ending, XvfbServer& server, std::unique_ptr<XConnection>& x, Window window,
             ChildProcess& game) {
        switch (ending) {
        case Ending::Terminate:
            ::kill(game.pid(), SIGTERM);
            break;
        case Ending::Interrupt:
            ::kill(game.pid(), SIGINT);
            break;
        case Ending::HangUp:
            ::kill(game.pid(), SIGHUP);
            break;
        case Ending::WindowClosed:
            x->askToClose(window);
            break;
        case Ending::ConnectionKilled:
            x->killClientOf(window);
            break;
        case Ending::ServerEnded:
            x.reset();
            server.stop();
            break;
        case Ending::MenuExit:
            // The menu opens on its first entry; Выход is the fourth, and its question opens on
            // Нет.
            for (const char* key : {"Escape", "Down", "Down", "Down", "Return", "Up", "Return"}) {
                pressKey(server, key);
            }
            break;
        }
    }
};

TEST_P(RunEndTest, AResultInTheNameBoxIsKept) {
    const RunEnd& c = GetParam();
    seedNoughts();
    XvfbServer server(640, 480, kNoKeyRepeat);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    auto x = std::make_unique<XConnection>(server.name());
    ASSERT_TRUE(x->ok());
    std::vector<std::string> argv = {BRIK_FINISHED_GAME};
    if (c.nameBoxOpen) {
        argv.push_back("--name-box");
    }
    auto game = startProgram(argv, environmentOn(server));
    Window window = windowShowingAPicture(*x, *game);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitUntilOver(*game)) << game->standardError();
    if (c.nameBoxOpen) {
        ASSERT_TRUE(x->waitForFocus(window, kStartSeconds));
        typeLost(server);
    }
    end(c.ending, server, x, window, *game);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    std::string errors = game->standardError();
    ASSERT_TRUE(status.has_value()) << game->whyNoStatus() << "\n" << errors;
    EXPECT_EQ(*status, 0) << errors;

    resetHighScores();
    ASSERT_TRUE(loadHighScores(results().c_str()));
    EXPECT_STREQ(colourHighScores[0].name, c.nameBoxOpen ? "Lost" : "");
    EXPECT_EQ(colourHighScores[0].score, kFinalScore);
    for (int row = 1; row < kHighScoreRows; ++row) {
        EXPECT_STREQ(colourHighScores[row].name, "Nought") << row;
        EXPECT_EQ(colourHighScores[row].score, 0) << row;
    }
    EXPECT_EQ(classicHighScores[0].score, 20) << "the classic table is as it was";
    if (c.ending == Ending::ConnectionKilled || c.ending == Ending::ServerEnded) {
        EXPECT_TRUE(contains(errors, "the results were saved")) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RunEndTest,
    ::testing::Values(RunEnd{"Terminate", Ending::Terminate, true},
                      RunEnd{"Interrupt", Ending::Interrupt, true},
                      RunEnd{"HangUp", Ending::HangUp, true},
                      RunEnd{"WindowClosed", Ending::WindowClosed, true},
                      RunEnd{"ConnectionKilled", Ending::ConnectionKilled, true},
                      RunEnd{"ServerEnded", Ending::ServerEnded, true},
                      RunEnd{"MenuExit", Ending::MenuExit, true},
                      RunEnd{"TerminateBeforeTheNameBox", Ending::Terminate, false},
                      RunEnd{"ConnectionKilledBeforeTheNameBox", Ending::ConnectionKilled, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The process strace started to trace: its only child.
pid_t tracedChild(pid_t strace) {
    std::ifstream children("/proc/" + std::to_string(strace) + "/task/" + std::to_string(strace) +
                           "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

// Two games with a result in the name box end 0.3 s apart, the first one's every flush slowed to
// three seconds (strace delays its fsync calls): the second waits for the first one's save and
// then merges, so both results are in the file, and both games end normally.
TEST_F(FinishedGameTest, TwoGamesEndingTogetherKeepBothResultsHoweverSlowTheFirstSave) {
    if (::access("/usr/bin/strace", X_OK) != 0) {
        GTEST_SKIP() << "strace is missing (scripts/install-deps --test installs it)";
    }
    seedNoughts();
    XvfbServer server(640, 480, kNoKeyRepeat);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    std::vector<std::string> environment = environmentOn(server);
    environment.push_back("MESA_SHADER_CACHE_DISABLE=true");
    // LeakSanitizer cannot work in a traced process: a sanitizer build's traced game leaves it out.
    std::vector<std::string> traced = environment;
    for (std::string& variable : traced) {
        if (variable.rfind("ASAN_OPTIONS=", 0) == 0) {
            variable += ":detect_leaks=0";
        }
    }
    if (std::none_of(traced.begin(), traced.end(), [](const std::string& variable) {
            return variable.rfind("ASAN_OPTIONS=", 0) == 0;
        })) {
        traced.push_back("ASAN_OPTIONS=detect_leaks=0");
    }
    auto slow = startProgram({"/usr/bin/strace", "-f", "--seccomp-bpf", "-o", "/dev/null", "-e",
                              "trace=fsync", "-e", "inject=fsync:delay_enter=3000000",
                              BRIK_FINISHED_GAME, "--name-box"},
                             traced, {}, "slow.txt");
    auto quick = startProgram({BRIK_FINISHED_GAME, "--name-box"}, environment, {}, "quick.txt");
    ASSERT_TRUE(waitUntilOver(*slow)) << slow->standardError();
    ASSERT_TRUE(waitUntilOver(*quick)) << quick->standardError();
    const pid_t slowGame = tracedChild(slow->pid());
    if (slowGame <= 0) {
        GTEST_SKIP() << "strace could not trace the game here: " << slow->standardError();
    }
    ASSERT_EQ(::kill(slowGame, SIGTERM), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(quick->pid(), SIGTERM), 0);
    for (ChildProcess* game : {slow.get(), quick.get()}) {
        std::optional<int> status = game->waitForExit(4 * kStartSeconds);
        ASSERT_TRUE(status.has_value()) << game->whyNoStatus() << "\n" << game->standardError();
        EXPECT_EQ(*status, 0) << game->standardError();
        EXPECT_FALSE(contains(game->standardError(), "was not saved")) << game->standardError();
    }
    resetHighScores();
    ASSERT_TRUE(loadHighScores(results().c_str()));
    for (int row = 0; row < 2; ++row) {
        EXPECT_STREQ(colourHighScores[row].name, "") << row;
        EXPECT_EQ(colourHighScores[row].score, kFinalScore) << row;
    }
    EXPECT_STREQ(colourHighScores[2].name, "Nought");
}

} // namespace
