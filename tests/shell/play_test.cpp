// Whole games through the real loop: a bot that must score and enter the tables, and a long soak
// of random input over every screen.
#include "game/game_record.h"
#include "menu/menu_tree.h"
#include "menu/navigation.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "platform/virtual_keys.h"
#include "scores/high_scores.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/key_tables.h"
#include "tests/game/game_test_support.h"
#include "tools/bot_session.h"
#include "tools/frame_script.h"

#include "tests/support/resident_memory.h"
#include "tests/support/scoped_env.h"
#include "tests/support/whole_program_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Milliseconds the fake clock moves per frame: every held down-key frame is one step.
constexpr int32_t kFrameMs = 30;
// The seed of the bot's games: with its pieces the bot reaches the score it plays for in both
// game types, where some seeds leave it short.
constexpr uint32_t kBotSeed = 1;

class PlayTest : public WholeProgramTest {
  protected:
    PlayTest() : WholeProgramTest("brik_play") {}
    void SetUp() override {
        WholeProgramTest::SetUp();
        setFakeClock(100000);
    }
};

bool tableHolds(const HighScoreTable& table, const std::string& name, int32_t score) {
    for (const HighScoreEntry& entry : table.entries) {
        if (name == entry.name && entry.score == score) {
            return true;
        }
    }
    return false;
}

} // namespace

class BotTest : public PlayTest, public ::testing::WithParamInterface<int8_t> {};

// The bot clears rows (and runs) through key messages alone, reaches a score that enters the
// table of its game type, types its name, and the saved file holds it.
TEST_P(BotTest, ScoresEntersTheTableAndTheSavedFileHoldsIt) {
    const int8_t gameType = GetParam();
    const int32_t targetScore = gameType == 0 ? 4 : 60;
    const std::string name = gameType == 0 ? "Bot Classic" : "Bot Colour";
    BotSession run(gameType, targetScore, name);
    // The moment the results screen opens, the file on disk already holds the new table: a kill
    // from then on loses nothing.
    std::string onDiskAtResults;
    std::string tablesAtResults;
    LoopHooks hooks;
    hooks.frameLimit = 60000;
    hooks.seed = kBotSeed;
    hooks.beforeMessage = postEachFrame(kFrameMs, [&run] { return run.next(); });
    hooks.afterFrame = [&](int) {
        if (appState == kAppResults && onDiskAtResults.empty()) {
            std::ifstream in("results.dat", std::ios::binary);
            onDiskAtResults.assign(std::istreambuf_iterator<char>(in), {});
            tablesAtResults.resize(kResultsFileSize);
            encodeHighScores(reinterpret_cast<uint8_t*>(tablesAtResults.data()));
        }
    };
    ASSERT_EQ(runBrikavela(hooks), 0);

    EXPECT_TRUE(run.enteredGame());
    EXPECT_EQ(run.phase(), BotSession::Done);
    EXPECT_GE(run.finalScore(), targetScore);
    EXPECT_EQ(run.shownTable(), gameType);
    ASSERT_TRUE(fs::exists("results.dat"));
    ASSERT_EQ(onDiskAtResults.size(), 10320u) << "nothing on disk when the results showed";
    EXPECT_TRUE(onDiskAtResults == tablesAtResults);

    resetHighScores();
    ASSERT_TRUE(loadHighScores());
    EXPECT_TRUE(tableHolds(*highScoreTableOf(gameType), name, run.finalScore()))
        << "score " << run.finalScore();
    // The shutdown save wrote the same bytes again.
    std::ifstream in("results.dat", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == onDiskAtResults);
}

INSTANTIATE_TEST_SUITE_P(BothTypes, BotTest, ::testing::Values(int8_t{0}, int8_t{1}),
                         [](const auto& info) { return info.param == 0 ? "Classic" : "Colour"; });

namespace {

// Frames between two readings of the resident size in the soak.
constexpr int kMemoryReadEvery = 1000;
// The soak's frames in a default test run, well within a minute; BRIK_SOAK_FRAMES sets more (or
// fewer), as scripts/test --long-soak does.
constexpr int kDefaultSoakFrames = 30000;
// From this many frames on, the soak has been everywhere: in both kinds of game, past a game over,
// on the results screen and through full-screen switches.
constexpr int kSoakFramesThatSeeEverything = 30000;

int soakFrames() {
    const char* frames = std::getenv("BRIK_SOAK_FRAMES");
    return frames != nullptr ? std::atoi(frames) : kDefaultSoakFrames;
}

// Drawing threads the soak takes at least, where the machine has that many cores: it is the
// run's longest test and most of its time is the renderer scaling each frame onto a full-screen
// window, so with a single thread it alone held a whole run up by a minute.
constexpr unsigned kSoakFewestThreads = 6;

// The software renderer's threads for the soak: the cores shared out among the tests the run has
// going at once (BRIK_TEST_JOBS, which scripts/test sets), all of them for a test run alone, and
// at least kSoakFewestThreads within the cores.
unsigned rendererThreads() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const char* jobs = std::getenv("BRIK_TEST_JOBS");
    const unsigned sharing = jobs != nullptr ? std::max(1, std::atoi(jobs)) : 1;
    return std::max({1u, cores / sharing, std::min(cores, kSoakFewestThreads)});
}

} // namespace

// Random keys (every key the game reads, F1 included), random clock steps and random minimising
// over the menu, both game types, game over, name entry and results; the board keeps its rules
// after every frame and memory does not grow.
TEST_F(PlayTest, SoakOfRandomInputOverEveryScreen) {
    const int frames = soakFrames();
    // The soak is about the loop, not the drawing threads, and it is the suite's longest test:
    // unless the environment chose, the software renderer gets the soak's share of the cores
    // instead of the few the game asks for at 640 x 480.
    std::optional<ScopedEnv> sharedCoresDrawing;
    if (std::getenv("LP_NUM_THREADS") == nullptr) {
        sharedCoresDrawing.emplace("LP_NUM_THREADS", std::to_string(rendererThreads()).c_str());
    }
    std::mt19937 random(20261222);
    const uint8_t keys[] = {kVkUp,   kVkDown,  kVkLeft,  kVkRight, kVkReturn, kVkEscape,
                            kVkBack, kVkShift, kVkSpace, kVkA,     'B',       'Z',
                            '0',     '7',      kVkDown,  kVkDown,  kVkLeft,   kVkRight};
    int minimisedFor = 0;
    int posted = -1;
    // The highest resident size read early in the run, after the warm-up (its second tenth to
    // its third), and late (its last fifth). Each full-screen toggle remakes the display's
    // buffers, and the size swings by several MB as the new ones fill: single readings taken at
    // different places in that swing are not comparable, peaks are.
    long earlyPeak = 0;
    long latePeak = 0;
    // Full-screen toggles that took place (the run starts full-screen).
    int toggles = 0;
    int lastMode = 1;
    std::vector<uint8_t> screensSeen(4, 0);
    bool sawGameOver = false;
    LoopHooks hooks;
    hooks.frameLimit = frames;
    hooks.beforeMessage = [&](int drawn) {
        if (minimisedFor > 0) {
            // Polls while minimised: come back after a few.
            advanceFakeClock(static_cast<int32_t>(random() % 2000));
            if (--minimisedFor == 0) {
                simulateMinimiseForTests(false);
            }
            return;
        }
        if (drawn == posted) {
            return;
        }
        posted = drawn;
        advanceFakeClock(static_cast<int32_t>(random() % 60));
        // Escape now and then, Enter often enough to leave the results and start games.
        unsigned roll = random() % 1000;
        if (roll < 300) {
            uint8_t key = keys[random() % std::size(keys)];
            postMessageForTests({MessageKind::KeyDown, key, false});
        } else if (roll < 550) {
            uint8_t key = keys[random() % std::size(keys)];
            postMessageForTests({MessageKind::KeyUp, key, false});
        } else if (roll < 553 && drawn > 1000) {
            simulateMinimiseForTests(true);
            minimisedFor = 3;
        } else if (roll == 999) {
            postMessageForTests({MessageKind::KeyDown, kVkF1, false});
            postMessageForTests({MessageKind::KeyUp, kVkF1, false});
        }
        // Keep the exit confirmation from ending the soak early.
        if (menuDepth == 1 && menuStack[1] != nullptr && menuStack[1]->itemCount == 2) {
            menuSelection[1] = 1;
        }
    };
    hooks.afterFrame = [&](int drawn) {
        screensSeen[appState] = 1;
        if (gameRecord != nullptr && appState == kAppGame) {
            const GameRecord& record = *gameRecord;
            ASSERT_TRUE(edgeFlagsConsistent(record, currentLevel(record))) << "frame " << drawn;
            if (record.gameOver == 0) {
                ASSERT_GE(record.score, 0);
            } else {
                sawGameOver = true;
            }
        }
        if (fullScreen != lastMode) {
            lastMode = fullScreen;
            ++toggles;
        }
        const bool early = drawn >= frames / 10 && drawn <= frames * 3 / 10;
        const bool late = drawn >= frames * 8 / 10;
        if ((early || late) && drawn % kMemoryReadEvery == 0) {
            long& peak = early ? earlyPeak : latePeak;
            peak = std::max(peak, residentKilobytes());
        }
    };
    ASSERT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(framesDrawn(), frames);
    EXPECT_TRUE(screensSeen[kAppMenu]);
    if (frames >= kSoakFramesThatSeeEverything) {
        EXPECT_TRUE(screensSeen[kAppGame]);
        EXPECT_TRUE(screensSeen[kAppResults]);
        EXPECT_TRUE(sawGameOver);
        EXPECT_GT(toggles, 0);
        // A few MB of slack for the allocator; a leak per frame or per toggle would show as more.
        EXPECT_TRUE(!kResidentMemoryIsMeaningful || latePeak - earlyPeak < 8 * 1024)
            << "from " << earlyPeak << " kB to " << latePeak << " kB";
    }
}
