// Window changes and quitting as SDL delivers them: what reaches windowActive and the frame
// clock of paints, and what a running game makes of them through the whole program.
#include "game/game_record.h"
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "scores/high_scores.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/key_tables.h"
#include "tests/platform/sdl_boundary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct WindowCase {
    const char* name;
    bool minimisedFirst; // the window is minimised before the event
    Uint8 event;
    bool otherWindow; // the event is about a window that is not the open one
    int expectedActive;
    bool expectedPaints; // frames keep coming afterwards
};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}

// Only minimising makes the window inactive; a window that merely lost the focus, or was hidden
// without being minimised, still counts as active.
const WindowCase kWindowCases[] = {
    {"Minimised", false, SDL_WINDOWEVENT_MINIMIZED, false, 0, false},
    {"FocusLost", false, SDL_WINDOWEVENT_FOCUS_LOST, false, 1, true},
    {"Hidden", false, SDL_WINDOWEVENT_HIDDEN, false, 1, true},
    {"Moved", false, SDL_WINDOWEVENT_MOVED, false, 1, true},
    {"Restored", true, SDL_WINDOWEVENT_RESTORED, false, 1, true},
    {"ShownAgain", true, SDL_WINDOWEVENT_SHOWN, false, 1, true},
    {"FocusGained", true, SDL_WINDOWEVENT_FOCUS_GAINED, false, 1, true},
    {"StillMinimisedWhenFocusLost", true, SDL_WINDOWEVENT_FOCUS_LOST, false, 0, false},
    {"AnotherWindowMinimised", false, SDL_WINDOWEVENT_MINIMIZED, true, 1, true},
    {"AnotherWindowRestored", true, SDL_WINDOWEVENT_RESTORED, true, 0, false},
};

class SdlWindowEvents : public SdlBoundaryTest, public ::testing::WithParamInterface<WindowCase> {};

class SdlWindowClose : public SdlBoundaryTest {};

class SdlEventsInAGame : public SdlWholeProgramTest {
  protected:
    SdlEventsInAGame() : SdlWholeProgramTest("brik_sdl_events") {}
};

// Enter, then Enter again: from the menu's root into a classic game, on the keypad's Enter.
void startClassicGame(EventScript& script) {
    script.tap(1, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    script.tap(3, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM);
}

} // namespace

TEST_P(SdlWindowEvents, OnlyMinimisingMakesTheWindowInactive) {
    const WindowCase& c = GetParam();
    if (c.minimisedFirst) {
        pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, windowId_);
        deliverWaitingMessages();
        Message message;
        ASSERT_FALSE(pollMessage(message)) << "no frames while minimised";
        ASSERT_EQ(windowActive, 0);
    }
    pushWindowEvent(c.event, c.otherWindow ? windowId_ + 100 : windowId_);
    deliverWaitingMessages();
    EXPECT_EQ(windowActive, c.expectedActive);
    Message message;
    bool taken = pollMessage(message);
    EXPECT_EQ(taken && message.kind == MessageKind::Paint, c.expectedPaints);
}

INSTANTIATE_TEST_SUITE_P(EachChange, SdlWindowEvents, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Minimising is followed by exactly one more frame, so a running game sees the change; then the
// frames stop until the window comes back.
TEST_F(SdlWindowEvents, MinimisingPaintsOnceMore) {
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED, windowId_);
    Message message;
    ASSERT_TRUE(pollMessage(message));
    EXPECT_EQ(message.kind, MessageKind::Activate);
    EXPECT_TRUE(message.minimised);
    ASSERT_TRUE(pollMessage(message));
    EXPECT_EQ(message.kind, MessageKind::Paint);
    EXPECT_FALSE(pollMessage(message));
    EXPECT_FALSE(pollMessage(message));
}

// The window manager's close button and SDL_QUIT (the session ending) both ask the loop to end.
TEST_F(SdlWindowClose, CloseAndQuitBecomeCloseMessages) {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE, windowId_);
    pushQuit();
    std::vector<Message> taken = deliverWaitingMessages();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].kind, MessageKind::Close);
    EXPECT_EQ(taken[1].kind, MessageKind::Close);
}

// Minimising a running game pauses it to the menu; losing the focus or being hidden does not.
TEST_F(SdlEventsInAGame, MinimisingPausesTheGameLosingTheFocusOrHidingDoesNot) {
    struct Case {
        Uint8 event;
        uint8_t expectedState;
    };
    for (Case c :
         {Case{SDL_WINDOWEVENT_MINIMIZED, kAppMenu}, Case{SDL_WINDOWEVENT_FOCUS_LOST, kAppGame},
          Case{SDL_WINDOWEVENT_HIDDEN, kAppGame}}) {
        SCOPED_TRACE(static_cast<int>(c.event));
        resetMessagesForTests();
        EventScript script;
        startClassicGame(script);
        uint8_t stateBefore = 0xFF;
        script.at(6, [&] {
            stateBefore = appState;
            pushWindowEvent(c.event, displayWindowId());
        });
        int pollsWhileInactive = 0;
        LoopHooks hooks;
        hooks.frameLimit = 12;
        hooks.beforeMessage = [&](int frames) {
            script.runBefore(frames);
            // Without frames the game waits for the window: bring it back after a few polls.
            if (windowActive == 0 && frames >= 6 && ++pollsWhileInactive == 3) {
                pushWindowEvent(SDL_WINDOWEVENT_RESTORED, displayWindowId());
            }
        };
        ASSERT_EQ(runBrikavela(hooks), 0);
        EXPECT_EQ(stateBefore, kAppGame);
        EXPECT_EQ(appState, c.expectedState);
        EXPECT_EQ(gameResumable, 1);
        EXPECT_EQ(pollsWhileInactive >= 3, c.event == SDL_WINDOWEVENT_MINIMIZED);
        EXPECT_EQ(windowActive, 1);
    }
}

// SDL_QUIT and the window's close button end the loop through the normal shutdown: no further
// frame, and the tables are saved.
TEST_F(SdlEventsInAGame, QuitAndCloseEndThroughTheNormalShutdown) {
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "SDL_QUIT" : "close button");
        fs::remove("results.dat");
        EventScript script;
        script.at(3, [quit] {
            if (quit) {
                pushQuit();
            } else {
                pushWindowEvent(SDL_WINDOWEVENT_CLOSE, displayWindowId());
            }
        });
        LoopHooks hooks;
        hooks.frameLimit = 100;
        hooks.beforeMessage = [&](int frames) { script.runBefore(frames); };
        EXPECT_EQ(runBrikavela(hooks), 0);
        EXPECT_EQ(framesDrawn(), 3);
        EXPECT_TRUE(fs::exists("results.dat"));
    }
}

// With NumLock off the keypad's arrows and Enter walk the menu to the results and back, start a
// game and move, turn and drop its piece; with NumLock on its digits do none of that.
TEST_F(SdlEventsInAGame, TheKeypadPlaysMenuResultsAndGame) {
    std::map<std::string, int> seen;
    EventScript script;
    // Down twice to "Лучшие результаты", into it, the classic table, then back to the menu.
    script.tap(1, SDLK_KP_2, SDL_SCANCODE_KP_2);
    script.tap(3, SDLK_KP_2, SDL_SCANCODE_KP_2);
    script.tap(5, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    script.tap(7, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    script.at(9, [&] { seen["results"] = appState; });
    script.tap(9, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    script.at(11, [&] {
        seen["back"] = appState;
        seen["selection"] = menuSelection[0];
    });
    // NumLock on: keypad 8 is a digit and leaves the selection where it is.
    script.tap(11, SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM);
    script.at(13, [&] { seen["numlock"] = menuSelection[0]; });
    script.tap(13, SDLK_KP_8, SDL_SCANCODE_KP_8);
    script.tap(15, SDLK_KP_8, SDL_SCANCODE_KP_8);
    script.tap(17, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    script.tap(19, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    script.at(21, [&] {
        seen["game"] = appState;
        seen["column"] = gameRecord->current.column;
    });
    script.tap(21, SDLK_KP_4, SDL_SCANCODE_KP_4);
    script.at(23, [&] { seen["left"] = gameRecord->current.column; });
    script.tap(23, SDLK_KP_6, SDL_SCANCODE_KP_6);
    script.tap(25, SDLK_KP_6, SDL_SCANCODE_KP_6);
    script.at(27, [&] { seen["right"] = gameRecord->current.column; });
    script.tap(27, SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM);
    script.at(29, [&] { seen["numlockLeft"] = gameRecord->current.column; });
    LoopHooks hooks;
    hooks.frameLimit = 31;
    hooks.beforeMessage = [&](int frames) { script.runBefore(frames); };
    ASSERT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(seen["results"], kAppResults);
    EXPECT_EQ(seen["back"], kAppMenu);
    EXPECT_EQ(seen["selection"], 2);
    EXPECT_EQ(seen["numlock"], 2);
    EXPECT_EQ(seen["game"], kAppGame);
    EXPECT_EQ(seen["left"], seen["column"] - 1);
    EXPECT_EQ(seen["right"], seen["column"] + 1);
    EXPECT_EQ(seen["numlockLeft"], seen["right"]);
}

// A name typed with a Russian layout, through SDL's key-down and text-input events and the whole
// program: the table and results.dat hold its Windows-1251 bytes.
TEST_F(SdlEventsInAGame, ANameTypedWithARussianLayoutIsRecordedAsItsCodePageBytes) {
    // The keys of "Иван" on a Russian layout, each with the text SDL sends behind its key-down.
    const struct {
        SDL_Keycode sym;
        SDL_Scancode code;
        Uint16 mod;
        const char* text;
    } keys[] = {{0x0438, SDL_SCANCODE_B, KMOD_LSHIFT, "И"},
                {0x0432, SDL_SCANCODE_D, KMOD_NONE, "в"},
                {0x0430, SDL_SCANCODE_F, KMOD_NONE, "а"},
                {0x043D, SDL_SCANCODE_Y, KMOD_NONE, "н"}};
    const std::string ivan = "\xC8\xE2\xE0\xED";
    std::string shown;
    uint8_t screen = 0;
    EventScript script;
    script.tap(1, SDLK_RETURN, SDL_SCANCODE_RETURN);
    script.tap(3, SDLK_RETURN, SDL_SCANCODE_RETURN); // a classic game
    script.at(5, [] {
        // The game is over and the name box open.
        gameRecord->gameOver = 1;
        gameRecord->gameOverTime = frameClock - 6000;
        gameRecord->playerName[0] = '\0';
        gameRecord->score = 5000;
        gameRecord->startTime = 1000;
    });
    script.at(6, [] { pushKey(SDL_KEYDOWN, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT); });
    int frame = 7;
    for (const auto& key : keys) {
        script.at(frame, [key] {
            pushKey(SDL_KEYDOWN, key.sym, key.code, key.mod);
            pushText(key.text);
        });
        script.at(frame + 1, [key] { pushKey(SDL_KEYUP, key.sym, key.code, key.mod); });
        if (frame == 7) {
            script.at(frame + 1, [] { pushKey(SDL_KEYUP, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0); });
        }
        frame += 2;
    }
    script.at(frame, [&] { shown = gameRecord->playerName; });
    script.tap(frame, SDLK_RETURN, SDL_SCANCODE_RETURN);
    script.at(frame + 3, [&] { screen = appState; });
    LoopHooks hooks;
    hooks.frameLimit = frame + 4;
    hooks.beforeMessage = [&](int frames) { script.runBefore(frames); };
    ASSERT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(shown, ivan);
    EXPECT_EQ(screen, kAppResults);
    EXPECT_EQ(std::string(classicHighScores[0].name), ivan);
    // Saved as soon as it entered the table, and read back as the same bytes.
    resetHighScores();
    ASSERT_TRUE(loadHighScores("results.dat"));
    EXPECT_EQ(std::string(classicHighScores[0].name), ivan);
    EXPECT_EQ(classicHighScores[0].score, 5000);
}
