// Games that share "results.dat" through the real loop: two games in one directory, each ending
// after the other has saved, and a file the player puts back from a backup while a game runs.
#include "platform/clock.h"
#include "platform/events.h"
#include "scores/high_scores.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "tests/scores/result_rows.h"
#include "tests/support/file_bytes.h"
#include "tests/support/whole_program_test.h"
#include "tools/bot_session.h"
#include "tools/frame_script.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Milliseconds the fake clock moves per frame.
constexpr int32_t kFrameMs = 30;
// Points a classic game of the bot plays for: enough to enter the default table's last rows.
constexpr int32_t kTargetScore = 4;
// Seeds of the games recorded as "Alpha" and "Beta": the bot's score depends on the pieces it is
// given, and with these it scores 4 and 5, enough for each result to stay in the table beside
// the other.
constexpr uint32_t kAlphaSeed = 1;
constexpr uint32_t kBetaSeed = 6;
// What a game in a child process reports when a check it made failed.
constexpr int kCheckFailed = 3;
// Longest a whole game in a child process may take.
constexpr double kGameSeconds = 120;

class SharedResultsTest : public WholeProgramTest {
  protected:
    SharedResultsTest() : WholeProgramTest("brik_shared") {}
    void SetUp() override {
        WholeProgramTest::SetUp();
        setFakeClock(100000);
    }
};

bool holdsName(const ResultRows& rows, const std::string& name) {
    for (const ResultRow& row : rows) {
        if (row.name == name) {
            return true;
        }
    }
    return false;
}

ResultRows classicOnDisk() {
    return rowsInImage(readFileBytes("results.dat"), 0);
}

// Runs a whole game in a child process with a fake clock of its own; the child's exit status is
// what run returns.
pid_t forkGame(const std::function<int()>& run) {
    pid_t child = ::fork();
    if (child == 0) {
        setFakeClock(100000);
        ::_exit(run());
    }
    return child;
}

// The child's exit status, or -1 when it was ended by a signal or had to be killed after
// kGameSeconds.
int waitForGame(pid_t child) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kGameSeconds);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A classic game of the bot, recorded under name; 0 once the visit ended as planned.
int playRecordedGame(const std::string& name) {
    BotSession run(0, kTargetScore, name);
    LoopHooks hooks;
    hooks.frameLimit = 60000;
    hooks.seed = kAlphaSeed;
    hooks.beforeMessage = postEachFrame(kFrameMs, [&run] { return run.next(); });
    int status = runBrikavela(hooks);
    return status != 0 ? status : run.phase() == BotSession::Done ? 0 : kCheckFailed;
}

// A game that starts, tells the test through `ready` once it has loaded the tables, and waits in
// the menu until a byte arrives on `go`; then it ends at once, or first plays a game recorded as
// "Beta" whose results screen must show what the other game recorded.
int playAfterTheOtherGame(int ready, int go, bool recordsToo, const std::string& otherName) {
    ::fcntl(go, F_SETFL, O_NONBLOCK);
    std::unique_ptr<BotSession> bot;
    bool announced = false;
    bool released = false;
    bool resultsShowedTheOther = false;
    int posted = -1;
    LoopHooks hooks;
    hooks.frameLimit = 200000;
    hooks.seed = kBetaSeed;
    hooks.beforeMessage = [&](int drawn) {
        if (drawn == posted) {
            return;
        }
        posted = drawn;
        advanceFakeClock(kFrameMs);
        if (!announced && drawn >= 2) {
            announced = ::write(ready, "r", 1) == 1;
        }
        if (!released) {
            char byte = 0;
            if (::read(go, &byte, 1) != 1) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return;
            }
            released = true;
            if (!recordsToo) {
                postMessageForTests({MessageKind::Close, 0, false});
                return;
            }
            bot = std::make_unique<BotSession>(0, kTargetScore, "Beta");
        }
        for (const Message& m : bot->next()) {
            postMessageForTests(m);
        }
    };
    hooks.afterFrame = [&](int) {
        if (appState == kAppResults && holdsName(rowsOf(classicHighScores), otherName)) {
            resultsShowedTheOther = true;
        }
    };
    int status = runBrikavela(hooks);
    if (status != 0) {
        return status;
    }
    bool done = !recordsToo || (bot && bot->phase() == BotSession::Done);
    return done && (!recordsToo || resultsShowedTheOther) ? 0 : kCheckFailed;
}

// Waits up to kGameSeconds for a byte on the pipe.
bool byteArrives(int fd) {
    pollfd watch{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&watch, 1, static_cast<int>(kGameSeconds * 1000)) == 1 &&
           ::read(fd, &byte, 1) == 1;
}

} // namespace

// Two games in one directory, both started on the default tables: the first records "Alpha" and
// ends; the second, still in its menu, ends without a result or records "Beta" of its own. The
// file keeps Alpha either way, and Beta beside it.
TEST_F(SharedResultsTest, TwoGamesInOneDirectoryKeepEachOthersResults) {
    for (bool recordsToo : {false, true}) {
        SCOPED_TRACE(recordsToo ? "the second game records a result" : "it records none");
        fs::remove("results.dat");
        int ready[2];
        int go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        pid_t second =
            forkGame([&] { return playAfterTheOtherGame(ready[1], go[0], recordsToo, "Alpha"); });
        ASSERT_TRUE(byteArrives(ready[0])) << "the second game did not start";
        pid_t first = forkGame([] { return playRecordedGame("Alpha"); });
        EXPECT_EQ(waitForGame(first), 0);
        EXPECT_TRUE(holdsName(classicOnDisk(), "Alpha"));
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        EXPECT_EQ(waitForGame(second), 0) << kCheckFailed << ": Alpha missing from its results";
        for (int fd : {ready[0], ready[1], go[0], go[1]}) {
            ::close(fd);
        }
        const ResultRows rows = classicOnDisk();
        EXPECT_TRUE(holdsName(rows, "Alpha")) << ::testing::PrintToString(rows);
        EXPECT_EQ(holdsName(rows, "Beta"), recordsToo) << ::testing::PrintToString(rows);
        EXPECT_EQ(rowsInImage(readFileBytes("results.dat"), 1), defaultRows(1));
    }
}

// `mv backup results.dat` while the game runs: with no result recorded the backup stays byte for
// byte; with one, the result goes into the backup's tables, which the results screen then shows.
TEST_F(SharedResultsTest, AFilePutBackWhileTheGameRunsIsKept) {
    ResultRows backupRows;
    for (int row = 0; row < 20; ++row) {
        backupRows.push_back({"Kept " + std::to_string(row), 40 - 2 * row});
    }
    const std::vector<uint8_t> backup = resultsImage(backupRows, defaultRows(1));
    auto putBackAt = [&](int frame) {
        return [&, frame](int drawn) {
            if (drawn == frame) {
                writeFileBytes("backup", backup);
                ASSERT_EQ(::rename("backup", "results.dat"), 0);
            }
        };
    };
    {
        SCOPED_TRACE("no result recorded");
        LoopHooks hooks;
        hooks.frameLimit = 10;
        hooks.afterFrame = putBackAt(5);
        ASSERT_EQ(runBrikavela(hooks), 0);
        EXPECT_EQ(readFileBytes("results.dat"), backup);
        EXPECT_EQ(rowsOf(classicHighScores), backupRows);
    }
    {
        SCOPED_TRACE("a result recorded");
        fs::remove("results.dat");
        BotSession run(0, kTargetScore, "Alpha");
        bool resultsShowedTheBackup = false;
        LoopHooks hooks;
        hooks.frameLimit = 60000;
        hooks.seed = kAlphaSeed;
        hooks.beforeMessage = postEachFrame(kFrameMs, [&run] { return run.next(); });
        auto putBack = putBackAt(5);
        hooks.afterFrame = [&](int drawn) {
            putBack(drawn);
            if (appState == kAppResults && holdsName(rowsOf(classicHighScores), "Kept 0")) {
                resultsShowedTheBackup = true;
            }
        };
        ASSERT_EQ(runBrikavela(hooks), 0);
        ASSERT_EQ(run.phase(), BotSession::Done);
        const int32_t score = run.finalScore();
        size_t below = 0;
        while (below < backupRows.size() && backupRows[below].score >= score) {
            ++below;
        }
        EXPECT_EQ(classicOnDisk(), withRowAt(backupRows, below, {"Alpha", score}));
        EXPECT_TRUE(resultsShowedTheBackup);
    }
}
