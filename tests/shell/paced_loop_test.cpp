// The real main loop with paced presents: the time until the next frame belongs to the update
// step, so the timed rules of play keep their speed whatever the display's refresh rate.
#include "game/game_record.h"
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/virtual_keys.h"
#include "shell/main_loop.h"
#include "state/app_state.h"

#include "tests/support/whole_program_test.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

class PacedLoop : public WholeProgramTest {
  protected:
    PacedLoop() : WholeProgramTest("brik_paced_loop") {}
    // Offscreen presents run free unless told otherwise; here they are paced as on a desktop.
    void SetUp() override {
        WholeProgramTest::SetUp();
        choosePacingForTests(PacingChoice::Always);
    }
    void TearDown() override {
        choosePacingForTests(PacingChoice::Automatic);
        pretendRefreshRateForTests(0);
        WholeProgramTest::TearDown();
    }
};

// What drawing a frame costs on the injected clock: well inside every period, and long enough
// that an update step the frame holds up comes late.
constexpr int64_t kFrameCostUs = 2000;

// A display the loop runs on: its refresh rate, whether the loop paces the presents at all, and
// how long a frame holds the loop up (a swap that waits for vertical sync holds it a period).
struct DisplayCase {
    const char* name;
    int refreshHz;
    PacingChoice pacing;
    int64_t frameCostUs;
};

const DisplayCase kDisplays[] = {
    {"30 Hz", 30, PacingChoice::Always, kFrameCostUs},
    {"60 Hz", 60, PacingChoice::Always, kFrameCostUs},
    {"75 Hz", 75, PacingChoice::Always, kFrameCostUs},
    {"144 Hz", 144, PacingChoice::Always, kFrameCostUs},
    {"unpaced", 0, PacingChoice::Never, kFrameCostUs},
    {"swap waits for 30 Hz", 30, PacingChoice::Never, 33333},
    {"swap waits for 60 Hz", 60, PacingChoice::Never, 16667},
    {"swap waits for 144 Hz", 144, PacingChoice::Never, 6944},
};
// Gravity steps watched before the down key is held, counting the game's start as the first.
constexpr size_t kGravitySteps = 2;
// Steps watched while the down key is held.
constexpr size_t kHeldSteps = 14;

// The playing times at which the piece stepped down, without and with the down key held, the
// frames drawn while gravity alone moved it, and how far behind the clock the latest update step
// of the game ran (the clock when it ran, less the reading it was given).
struct StepTimes {
    std::vector<int32_t> gravity;
    std::vector<int32_t> held;
    int gravityFrames = 0;
    int32_t mostLateMs = 0;
};

// Gaps between consecutive times.
std::vector<int32_t> gapsOf(const std::vector<int32_t>& times) {
    std::vector<int32_t> gaps;
    for (size_t i = 1; i < times.size(); ++i) {
        gaps.push_back(times[i] - times[i - 1]);
    }
    return gaps;
}

// A classic game started from the menu on the given display, on an injected clock that only
// the loop's waits and the frames' drawing move.
StepTimes playOn(const DisplayCase& display) {
    choosePacingForTests(display.pacing);
    pretendRefreshRateForTests(display.refreshHz);
    setFakeClock(50000);
    StepTimes steps;
    bool downPosted = false;
    bool closePosted = false;
    int posted = -1;
    LoopHooks hooks;
    hooks.frameLimit = 20000; // a safety net: the run ends by itself long before
    hooks.afterFrame = [&](int) {
        advanceFakeClockUs(display.frameCostUs);
        if (!downPosted && !steps.gravity.empty()) {
            ++steps.gravityFrames;
        }
    };
    // Every step is seen, also where the loop runs several update steps before it next takes a
    // message (after a swap that waited for the display).
    auto noteStep = [&]() {
        if (appState != kAppGame || gameRecord == nullptr || steps.held.size() > kHeldSteps) {
            return;
        }
        const int32_t stepped = gameRecord->lastStepTime;
        std::vector<int32_t>& times = downPosted ? steps.held : steps.gravity;
        if (times.empty() || times.back() != stepped) {
            times.push_back(stepped);
        }
    };
    hooks.onClock = [&](int32_t reading) {
        if (appState == kAppGame) {
            steps.mostLateMs = std::max(steps.mostLateMs, processClockMs() - reading);
        }
        noteStep();
    };
    hooks.beforeMessage = [&](int frames) {
        if (frames != posted && frames <= 4) {
            posted = frames;
            // "Новая игра", then the classic game.
            const MessageKind kinds[] = {MessageKind::KeyDown, MessageKind::KeyUp};
            if (frames >= 1) {
                postMessageForTests({kinds[(frames - 1) % 2], kVkReturn, false});
            }
        }
        if (appState != kAppGame || gameRecord == nullptr || closePosted) {
            return;
        }
        noteStep();
        if (!downPosted && steps.gravity.size() == kGravitySteps + 1) {
            downPosted = true;
            postMessageForTests({MessageKind::KeyDown, kVkDown, false});
        }
        if (steps.held.size() == kHeldSteps + 1) {
            closePosted = true;
            postMessageForTests({MessageKind::Close, 0, false});
        }
    };
    EXPECT_EQ(runBrikavela(hooks), 0) << display.name;
    return steps;
}

} // namespace

// Gravity steps once more than 1000 ms have passed since the last step, the held down key once
// more than 25 ms have: with the clock read every millisecond, 1001-1002 ms and 26-27 ms apart,
// on every display. Frames stay one refresh period apart.
TEST_F(PacedLoop, GravityAndTheHeldDownKeyKeepTheirSpeedAtEveryRefreshRate) {
    for (const DisplayCase& display : kDisplays) {
        StepTimes steps = playOn(display);
        ASSERT_EQ(steps.gravity.size(), kGravitySteps + 1) << display.name;
        ASSERT_EQ(steps.held.size(), kHeldSteps + 1) << display.name;
        for (int32_t gap : gapsOf(steps.gravity)) {
            EXPECT_GE(gap, 1001) << display.name;
            EXPECT_LE(gap, 1002) << display.name;
        }
        // The first held step follows a gravity step that was not held.
        std::vector<int32_t> held(steps.held.begin() + 1, steps.held.end());
        for (int32_t gap : gapsOf(held)) {
            EXPECT_GE(gap, 26) << display.name;
            EXPECT_LE(gap, 27) << display.name;
        }
        // A step runs at the millisecond it reads, so the game sees a key that comes between
        // two frames within a millisecond; only the steps a frame held up come late, by at most
        // what the frame took.
        const int32_t frameMs = static_cast<int32_t>((display.frameCostUs + 999) / 1000);
        EXPECT_LE(steps.mostLateMs, frameMs + 1) << display.name;
        if (display.pacing == PacingChoice::Always) {
            const int32_t spanMs = steps.gravity.back() - steps.gravity.front();
            const int expectedFrames = spanMs * display.refreshHz / 1000;
            EXPECT_GE(steps.gravityFrames, expectedFrames - 2) << display.name;
            EXPECT_LE(steps.gravityFrames, expectedFrames + 2) << display.name;
        }
    }
}

// On the real clock, in the menu, where no rule runs by the clock: the loop runs an update step
// after each frame and sleeps through to the next, and a key that comes while it sleeps wakes it
// and counts before the next frame is drawn.
TEST_F(PacedLoop, TheMenuSleepsFromFrameToFrameAndAKeyWakesIt) {
    constexpr int kFrames = 12;
    // Counting starts after the frames of start-up.
    constexpr int kCountedFrom = 3;
    constexpr int kKeyFrame = 8;
    // 5 Hz: a key pushed soon after a frame comes long before the next, however loaded the
    // machine.
    pretendRefreshRateForTests(5);
    int idleUpdates = 0;
    int movedBeforeFrame = -1;
    std::thread typist;
    LoopHooks hooks;
    hooks.frameLimit = kFrames;
    hooks.onIdleUpdate = [&] {
        if (framesDrawn() >= kCountedFrom) {
            ++idleUpdates;
        }
    };
    hooks.beforeMessage = [&](int frames) {
        if (movedBeforeFrame < 0 && menuSelection[0] == 1) {
            movedBeforeFrame = frames + 1;
        }
    };
    hooks.afterFrame = [&](int frames) {
        if (frames == kKeyFrame) {
            // The loop is asleep by the time the key comes, as a player's would be.
            typist = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
                SDL_Event event{};
                event.type = SDL_KEYDOWN;
                event.key.state = SDL_PRESSED;
                event.key.keysym.sym = SDLK_DOWN;
                event.key.keysym.scancode = SDL_SCANCODE_DOWN;
                SDL_PushEvent(&event);
            });
        }
    };
    EXPECT_EQ(runBrikavela(hooks), 0);
    typist.join();

    // An update step after each frame (unless the next is due by then, on a loaded machine) and
    // one more for the key: no waking up in between.
    EXPECT_GT(idleUpdates, 0);
    EXPECT_LE(idleUpdates, 2 * (kFrames - kCountedFrom));
    // The key moved the selection before the next frame was drawn.
    EXPECT_EQ(movedBeforeFrame, kKeyFrame + 1);
}

namespace {

// CPU time of the calling thread: the loop's own, without the software renderer's threads.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

} // namespace

// On the real clock, in a game: between the frames the loop runs an update step every
// millisecond, sleeping in between rather than spinning.
TEST_F(PacedLoop, AGameUpdatesEveryMillisecondBetweenFramesAndSleeps) {
    constexpr int kFrames = 30;
    constexpr int kCountedFrom = 10;
    // 20 Hz: time between the frames even where drawing one takes long on a loaded machine.
    pretendRefreshRateForTests(20);
    int idleUpdates = 0;
    // From one update step between frames to the next with no frame between them: the update,
    // the wait and the poll, as wall time and as the loop's CPU time.
    int lastIdleFrame = -1;
    int64_t lastIdleUs = 0;
    double lastIdleCpu = 0;
    int64_t idleWallUs = 0;
    double idleCpu = 0;
    // Idle update steps that read a millisecond an earlier idle step had already read.
    int repeatedReadings = 0;
    bool idleStepComing = false;
    std::optional<int32_t> lastIdleReading;
    int posted = -1;
    LoopHooks hooks;
    hooks.frameLimit = kFrames;
    hooks.onClock = [&](int32_t reading) {
        if (!idleStepComing) {
            return;
        }
        idleStepComing = false;
        if (lastIdleReading && reading <= *lastIdleReading) {
            ++repeatedReadings;
        }
        lastIdleReading = reading;
    };
    hooks.onIdleUpdate = [&] {
        if (framesDrawn() < kCountedFrom) {
            return;
        }
        idleStepComing = true;
        ++idleUpdates;
        const int64_t nowUs = processClockUs();
        const double cpu = threadCpuSeconds();
        if (lastIdleFrame == framesDrawn()) {
            idleWallUs += nowUs - lastIdleUs;
            idleCpu += cpu - lastIdleCpu;
        }
        lastIdleFrame = framesDrawn();
        lastIdleUs = nowUs;
        lastIdleCpu = cpu;
    };
    hooks.beforeMessage = [&](int frames) {
        if (frames != posted && frames >= 1 && frames <= 4) {
            posted = frames;
            // "Новая игра", then the classic game.
            postMessageForTests(
                {frames % 2 == 1 ? MessageKind::KeyDown : MessageKind::KeyUp, kVkReturn, false});
        }
    };
    EXPECT_EQ(runBrikavela(hooks), 0);

    EXPECT_EQ(appState, kAppGame);
    // Some 45 a frame at 20 Hz (the fake clock of the test above counts them exactly), never two
    // for one millisecond of the clock: a wait that overran on a loaded machine is made up
    // afterwards one step for each millisecond it missed, never more.
    ASSERT_GT(idleWallUs, 0) << "no two update steps between frames";
    EXPECT_EQ(repeatedReadings, 0) << idleUpdates << " update steps";
    // A spinning wait would burn the whole of the time (or its share of a loaded machine's
    // cores); one that sleeps costs some tens of microseconds a millisecond.
    EXPECT_LT(idleCpu, idleWallUs / 1e6 / 4) << idleUpdates << " update steps";
}

// A message handled between two update steps (a key let go, a frame drawn) ends the wait for the
// next millisecond early; the loop still runs the update step once a millisecond, never twice
// for one reading of the clock.
TEST_F(PacedLoop, AMessageBetweenUpdateStepsRunsNoStepTwiceInAMillisecond) {
    constexpr int kFrames = 30;
    constexpr int kCountedFrom = 10;
    pretendRefreshRateForTests(20);
    int repeatedReadings = 0;
    int idleUpdates = 0;
    bool idleStepComing = false;
    std::optional<int32_t> lastIdleReading;
    int posted = -1;
    LoopHooks hooks;
    hooks.frameLimit = kFrames;
    hooks.onClock = [&](int32_t reading) {
        if (!idleStepComing) {
            return;
        }
        idleStepComing = false;
        if (lastIdleReading && reading <= *lastIdleReading) {
            ++repeatedReadings;
        }
        lastIdleReading = reading;
    };
    hooks.onIdleUpdate = [&] {
        if (framesDrawn() >= kCountedFrom) {
            idleStepComing = true;
            ++idleUpdates;
            // A key no move has, let go: a message for the loop before the next step.
            postMessageForTests({MessageKind::KeyUp, 'Q', false});
        }
    };
    hooks.beforeMessage = [&](int frames) {
        if (frames != posted && frames >= 1 && frames <= 4) {
            posted = frames;
            // "Новая игра", then the classic game.
            postMessageForTests(
                {frames % 2 == 1 ? MessageKind::KeyDown : MessageKind::KeyUp, kVkReturn, false});
        }
    };
    EXPECT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(appState, kAppGame);
    EXPECT_GT(idleUpdates, 100) << "the game updates between frames";
    EXPECT_EQ(repeatedReadings, 0) << idleUpdates << " update steps";
}
