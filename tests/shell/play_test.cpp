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
#include "shell/app_state.h"
#include "shell/key_tables.h"
#include "shell/main_loop.h"
#include "tests/game/game_test_support.h"
#include "tests/support/bot_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// Milliseconds the fake clock moves per frame: every held down-key frame is one step.
constexpr int32_t kFrameMs = 30;

class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("brik_play_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
        resetMessagesForTests();
        setFakeClock(100000);
        answerMessageBoxesWith([](const MessageBoxCall&) { return BoxAnswer::No; });
    }
    void TearDown() override {
        answerMessageBoxesWith(nullptr);
        clearFakeClock();
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    fs::path previous_;
    fs::path dir_;
};

// A key pressed in one frame and released in the next.
void queueTap(std::deque<std::vector<Message>>& frames, uint8_t key) {
    frames.push_back({{MessageKind::KeyDown, key, false}});
    frames.push_back({{MessageKind::KeyUp, key, false}});
}

// Plays one game of the given type with the bot until it has at least targetScore points, then
// lets the stack grow to the top, types `name` and records the result.
struct BotRun {
    int8_t gameType = 0;
    int32_t targetScore = 0;
    std::string name;

    std::deque<std::vector<Message>> scripted;
    BotPlayer bot;
    enum Phase { Menu, Playing, Naming, Results, Done } phase = Menu;
    int32_t finalScore = -1;
    int8_t shownTable = -1;
    bool enteredGame = false;

    void start() {
        queueTap(scripted, kVkReturn); // "Новая игра"
        if (gameType == 1) {
            queueTap(scripted, kVkDown);
        }
        queueTap(scripted, kVkReturn); // the game type
    }

    void typeName() {
        for (char c : name) {
            bool capital = c >= 'A' && c <= 'Z';
            uint8_t key = static_cast<uint8_t>(capital ? c : (c >= 'a' && c <= 'z' ? c - 32 : c));
            std::vector<Message> down;
            if (capital) {
                down.push_back({MessageKind::KeyDown, kVkShift, false});
            }
            down.push_back({MessageKind::KeyDown, key, false});
            scripted.push_back(down);
            std::vector<Message> up = {{MessageKind::KeyUp, key, false}};
            if (capital) {
                up.push_back({MessageKind::KeyUp, kVkShift, false});
            }
            scripted.push_back(up);
        }
        queueTap(scripted, kVkReturn);
    }

    // Messages for the next frame.
    std::vector<Message> next() {
        if (!scripted.empty()) {
            auto messages = scripted.front();
            scripted.pop_front();
            return messages;
        }
        switch (phase) {
        case Menu:
            if (appState == kAppGame) {
                phase = Playing;
                enteredGame = true;
            }
            return {};
        case Playing: {
            const GameRecord& record = *gameRecord;
            if (record.gameOver != 0) {
                finalScore = record.score;
                auto messages = bot.step(record, true);
                if (frameClock - record.gameOverTime > 5200) {
                    phase = Naming;
                    typeName();
                }
                return messages;
            }
            return bot.step(record, record.score >= targetScore);
        }
        case Naming:
            if (appState == kAppResults) {
                phase = Results;
                shownTable = static_cast<int8_t>(resultsTableType);
                queueTap(scripted, kVkReturn);
            }
            return {};
        case Results:
            if (appState == kAppMenu) {
                phase = Done;
                return {{MessageKind::Close, 0, false}};
            }
            return {};
        case Done: return {};
        }
        return {};
    }
};

void runBot(BotRun& run, int frameLimit) {
    run.start();
    int posted = -1;
    LoopHooks hooks;
    hooks.frameLimit = frameLimit;
    hooks.beforeMessage = [&](int frames) {
        if (frames == posted) {
            return;
        }
        posted = frames;
        advanceFakeClock(kFrameMs);
        for (const Message& m : run.next()) {
            postMessageForTests(m);
        }
    };
    ASSERT_EQ(runBrikavela(hooks), 0);
}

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
    BotRun run;
    run.gameType = GetParam();
    run.targetScore = run.gameType == 0 ? 4 : 60;
    run.name = run.gameType == 0 ? "Bot Classic" : "Bot Colour";
    runBot(run, 60000);

    EXPECT_TRUE(run.enteredGame);
    EXPECT_EQ(run.phase, BotRun::Done);
    EXPECT_GE(run.finalScore, run.targetScore);
    EXPECT_EQ(run.shownTable, run.gameType);
    ASSERT_TRUE(fs::exists("results.dat"));

    resetHighScores();
    ASSERT_TRUE(loadHighScores());
    EXPECT_TRUE(tableHolds(*highScoreTableOf(run.gameType), run.name, run.finalScore))
        << "score " << run.finalScore;
}

INSTANTIATE_TEST_SUITE_P(BothTypes, BotTest, ::testing::Values(int8_t{0}, int8_t{1}),
                         [](const auto& info) { return info.param == 0 ? "Classic" : "Colour"; });

namespace {

// Resident memory of this process in kB.
long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

int soakFrames() {
    const char* frames = std::getenv("BRIK_SOAK_FRAMES");
    return frames != nullptr ? std::atoi(frames) : 100000;
}

} // namespace

// Random keys (every key the game reads, F1 included), random clock steps and random minimising
// over the menu, both game types, game over, name entry and results; the board keeps its rules
// after every frame and memory does not grow.
TEST_F(PlayTest, SoakOfRandomInputOverEveryScreen) {
    const int frames = soakFrames();
    std::mt19937 random(20261222);
    const uint8_t keys[] = {kVkUp,    kVkDown,  kVkLeft,  kVkRight, kVkReturn, kVkEscape,
                            kVkBack,  kVkShift, kVkSpace, kVkA,     'B',       'Z',
                            '0',      '7',      kVkDown,  kVkDown,  kVkLeft,   kVkRight};
    int minimisedFor = 0;
    int posted = -1;
    long memoryAtWarmUp = 0;
    long memoryAtEnd = 0;
    int toggles = 0;
    std::vector<uint8_t> screensSeen(3, 0);
    bool sawGameOver = false;
    int32_t lastScore = 0;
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
        } else if (roll == 999 && random() % 8 == 0) {
            postMessageForTests({MessageKind::KeyDown, kVkF1, false});
            postMessageForTests({MessageKind::KeyUp, kVkF1, false});
            ++toggles;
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
            lastScore = record.score;
        }
        if (drawn == frames / 10) {
            memoryAtWarmUp = residentKilobytes();
        }
        if (drawn == frames) {
            memoryAtEnd = residentKilobytes();
        }
    };
    ASSERT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(framesDrawn(), frames);
    EXPECT_TRUE(screensSeen[kAppMenu]);
    if (frames >= 100000) {
        EXPECT_TRUE(screensSeen[kAppGame]);
        EXPECT_TRUE(screensSeen[kAppResults]);
        EXPECT_TRUE(sawGameOver);
        EXPECT_GT(toggles, 0);
        // A few MB of slack for the allocator; a leak per frame or per toggle would show as more.
        EXPECT_LT(memoryAtEnd - memoryAtWarmUp, 8 * 1024)
            << "from " << memoryAtWarmUp << " kB to " << memoryAtEnd << " kB";
    }
    (void)lastScore;
}
