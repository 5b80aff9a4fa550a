// A replay as a player reaches it, every key a real SDL event through the platform and the real
// loop: a game played to a result, its row marked, Space shows the game, the right arrow held
// plays it faster, Escape comes back to the same table and row; after a restart the row still
// plays, to its end.
#include "game/replay_playback.h"
#include "platform/clock.h"
#include "platform/virtual_keys.h"
#include "scores/high_scores.h"
#include "shell/main_loop.h"
#include "state/app_state.h"

#include "tests/platform/sdl_boundary.h"
#include "tools/bot_session.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFrameMs = 30;

// The SDL key a virtual-key code comes from.
struct SdlKey {
    SDL_Keycode sym;
    SDL_Scancode code;
};

SdlKey sdlKeyOf(uint8_t vk) {
    if (vk >= kVkA && vk <= kVkZ) {
        return {SDLK_a + (vk - kVkA), static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - kVkA))};
    }
    if (vk == kVk0) {
        return {SDLK_0, SDL_SCANCODE_0};
    }
    if (vk > kVk0 && vk <= kVk9) {
        return {SDLK_1 + (vk - kVk0 - 1),
                static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - kVk0 - 1))};
    }
    switch (vk) {
    case kVkLeft:
        return {SDLK_LEFT, SDL_SCANCODE_LEFT};
    case kVkRight:
        return {SDLK_RIGHT, SDL_SCANCODE_RIGHT};
    case kVkUp:
        return {SDLK_UP, SDL_SCANCODE_UP};
    case kVkDown:
        return {SDLK_DOWN, SDL_SCANCODE_DOWN};
    case kVkReturn:
        return {SDLK_RETURN, SDL_SCANCODE_RETURN};
    case kVkEscape:
        return {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE};
    case kVkSpace:
        return {SDLK_SPACE, SDL_SCANCODE_SPACE};
    case kVkShift:
        return {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT};
    case kVkBack:
        return {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE};
    default:
        ADD_FAILURE() << "no SDL key for " << int(vk);
        return {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN};
    }
}

// Pushes a message of the bot's as the SDL event a keyboard would give.
void pushAsSdl(const Message& m) {
    if (m.kind == MessageKind::Close) {
        pushQuit();
        return;
    }
    const SdlKey key = sdlKeyOf(m.key);
    pushKey(m.kind == MessageKind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP, key.sym, key.code, KMOD_NONE);
}

void pressSdl(uint8_t vk) {
    pushAsSdl({MessageKind::KeyDown, vk, false});
}
void releaseSdl(uint8_t vk) {
    pushAsSdl({MessageKind::KeyUp, vk, false});
}

// One thing to do before a frame, then one to check after it.
struct Step {
    std::function<void()> before;
    std::function<void()> after;
};

// Runs steps one frame each, after a lead that runs until it says it is done.
class Player {
  public:
    explicit Player(std::function<bool()> lead) : lead_(std::move(lead)) {}

    void then(std::function<void()> before, std::function<void()> after = {}) {
        steps_.push_back({std::move(before), std::move(after)});
    }
    // A key pressed before one frame and released before the next.
    void tap(uint8_t vk, std::function<void()> after = {}) {
        then([vk] { pressSdl(vk); });
        then([vk] { releaseSdl(vk); }, std::move(after));
    }

    LoopHooks hooks() {
        LoopHooks hooks;
        // The same games every time: the bot may lose one before its target.
        hooks.seed = 20261225;
        hooks.frameLimit = 60000;
        hooks.beforeMessage = [this](int drawn) {
            if (drawn == posted_) {
                return;
            }
            posted_ = drawn;
            advanceFakeClock(kFrameMs);
            if (!leadDone_) {
                leadDone_ = lead_();
                if (!leadDone_) {
                    return;
                }
            }
            if (steps_.empty()) {
                pushQuit();
                return;
            }
            current_ = std::move(steps_.front());
            steps_.pop_front();
            if (current_.before) {
                current_.before();
            }
        };
        hooks.afterFrame = [this](int) {
            if (leadDone_ && current_.after) {
                current_.after();
                current_.after = nullptr;
            }
        };
        return hooks;
    }

  private:
    std::function<bool()> lead_;
    std::deque<Step> steps_;
    Step current_;
    bool leadDone_ = false;
    int posted_ = -1;
};

class ReplayThroughSdl : public SdlWholeProgramTest {
  protected:
    ReplayThroughSdl() : SdlWholeProgramTest("brik_replay_sdl") {}
};

int rowOf(int gameType, const std::string& name, int32_t score) {
    const HighScoreTable& table = *highScoreTableOf(gameType);
    for (int row = kHighScoreRows - 1; row >= 0; --row) {
        if (name == table[row].name && table[row].score == score) {
            return row;
        }
    }
    return -1;
}

int32_t replayClock() {
    const ReplayPlayback* playback = watchedReplay();
    return playback != nullptr ? playback->clock() : -1;
}

} // namespace

TEST_F(ReplayThroughSdl,
       ARecordedResultsRowPlaysItsGameFasterOnTheRightArrowAndAgainAfterARestart) {
    const std::string name = "Sdl Bot";
    BotSession bot(0, 4, name);
    // The bot plays and types its name; the player takes over on the results screen.
    Player first([&bot] {
        if (appState == kAppResults) {
            return true;
        }
        for (const Message& m : bot.next()) {
            pushAsSdl(m);
        }
        return false;
    });
    int row = -1;
    int32_t clockBefore = 0;
    std::vector<int32_t> normalSteps;
    std::vector<int32_t> fastSteps;
    first.then([] {},
               [&] {
                   EXPECT_EQ(resultsMarkedRow, kNoMarkedRow) << "the screen opens as it always did";
                   row = rowOf(0, name, bot.finalScore());
               });
    first.tap(kVkDown, [&] {
        ASSERT_GE(row, 0);
        EXPECT_EQ(resultsMarkedRow, row) << "the first press marks the result just recorded";
    });
    first.tap(kVkSpace, [&] {
        ASSERT_EQ(appState, kAppReplay);
        ASSERT_NE(watchedReplay(), nullptr);
        EXPECT_EQ(watchedReplay()->tape().playerName, name);
    });
    for (int i = 0; i < 8; ++i) {
        first.then([&] { clockBefore = replayClock(); },
                   [&] { normalSteps.push_back(replayClock() - clockBefore); });
    }
    first.then([&] {
        clockBefore = replayClock();
        pressSdl(kVkRight);
    });
    for (int i = 0; i < 8; ++i) {
        first.then([&] { clockBefore = replayClock(); },
                   [&] { fastSteps.push_back(replayClock() - clockBefore); });
    }
    first.then([] { releaseSdl(kVkRight); });
    first.tap(kVkEscape, [&] {
        EXPECT_EQ(appState, kAppResults);
        EXPECT_EQ(resultsTableType, 0);
        EXPECT_EQ(resultsMarkedRow, row);
        EXPECT_EQ(watchedReplay(), nullptr);
    });
    first.tap(kVkEscape, [] { EXPECT_EQ(resultsMarkedRow, kNoMarkedRow); });
    first.tap(kVkEscape, [] { EXPECT_EQ(appState, kAppMenu); });
    ASSERT_EQ(runBrikavela(first.hooks()), 0);
    ASSERT_GE(row, 0);
    for (int32_t step : normalSteps) {
        EXPECT_EQ(step, kFrameMs);
    }
    for (int32_t step : fastSteps) {
        EXPECT_EQ(step, kReplayFastFactor * kFrameMs);
    }
    EXPECT_EQ(normalSteps.size(), 8u);
    EXPECT_EQ(fastSteps.size(), 8u);

    // A new run: the menu to the classic table, down to the row, and the game plays to its end.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Player second([] { return true; });
    second.tap(kVkDown);
    second.tap(kVkDown);
    second.tap(kVkReturn);
    second.tap(kVkReturn, [] { ASSERT_EQ(appState, kAppResults); });
    for (int i = 0; i <= row; ++i) {
        second.tap(kVkDown);
    }
    second.tap(kVkSpace, [&] {
        EXPECT_EQ(resultsMarkedRow, row);
        ASSERT_EQ(appState, kAppReplay);
    });
    second.then([] { pressSdl(kVkRight); });
    bool ended = false;
    bool matched = false;
    for (int i = 0; i < 400; ++i) {
        second.then([] {},
                    [&] {
                        const ReplayPlayback* playback = watchedReplay();
                        ended = ended || (playback != nullptr && playback->ended());
                        matched = matched ||
                                  (playback != nullptr && playback->ended() && playback->matches());
                    });
    }
    second.then([] { releaseSdl(kVkRight); });
    second.tap(kVkEscape, [] { EXPECT_EQ(appState, kAppResults); });
    ASSERT_EQ(runBrikavela(second.hooks()), 0);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(matched);
}
