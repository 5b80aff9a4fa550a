// The real main loop on the offscreen display, driven by scripted messages and a fake clock.
#include "game/game_record.h"
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "shell/journal.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/key_tables.h"

#include "tests/support/box_recording_test.h"
#include "tests/support/ended_process.h"
#include "tests/support/resident_memory.h"
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr auto kResultsFile = "results.dat";

// Runs each test in a fresh working directory, where the game keeps "results.dat".
class ShellLoop : public BoxRecordingTest {
  protected:
    ShellLoop() : BoxRecordingTest("brik_shell") {}
};

// Each frame before a scripted frame number posts its messages; the clock moves 20 ms a frame.
struct Script {
    std::vector<std::pair<int, Message>> steps;
    void at(int frame, Message m) { steps.push_back({frame, m}); }
    void keyDown(int frame, uint8_t key) { at(frame, {MessageKind::KeyDown, key, false}); }
    void keyUp(int frame, uint8_t key) { at(frame, {MessageKind::KeyUp, key, false}); }

    // Posts the messages of frame `frames` once.
    void post(int frames, int& posted) {
        if (posted == frames) {
            return;
        }
        posted = frames;
        for (auto& [frame, message] : steps) {
            if (frame == frames) {
                postMessageForTests(message);
            }
        }
        advanceFakeClock(20);
    }
};

} // namespace

TEST_F(ShellLoop, AbsentResultsFileGivesDefaultsAndIsWrittenAtExit) {
    LoopHooks hooks;
    hooks.frameLimit = 3;
    EXPECT_EQ(runBrikavela(hooks), 0);
    ASSERT_TRUE(fs::exists(kResultsFile));
    EXPECT_EQ(fs::file_size(kResultsFile), 10320u);
}

namespace {

// Everything of a run that a full-screen toggle must leave alone, as text: the screen, the menu's
// place and options, the game's score, times, pieces, board and edge flags, its message log, both
// tables, and the key tables apart from F1's own entries.
std::string stateOfPlay() {
    std::ostringstream out;
    out << describeFinalState() << "windowActive " << int(windowActive) << "\n";
    if (gameRecord != nullptr) {
        for (const ScoreMessage& m : gameRecord->messages) {
            out << "message " << m.addedAt << " " << m.duration << " " << m.text << "\n";
        }
        out << "edges";
        for (int column = 0; column < currentLevel(*gameRecord).width; ++column) {
            for (int row = 0; row <= currentLevel(*gameRecord).height; ++row) {
                for (uint8_t side : gameRecord->edges[boardIndex(column, row)].sides) {
                    out << int(side);
                }
            }
        }
        out << "\n";
    }
    out << "keys";
    for (int key = 0; key < kKeyTableSize; ++key) {
        if (key != kVkF1) {
            out << int(keyStateTable[key]) << int(heldKeyTable[key]);
        }
    }
    return out.str();
}

// Frames whose messages include an F1 press in the toggle test.
const std::vector<int> kToggleFrames = {3, 5, 7, 16, 20, 22, 28, 32, 36};
// Frame at which the test puts its own position into the running game.
constexpr int kFixtureFrame = 15;

// A run in the menu, then a classic game played, paused in the menu and resumed, with F1
// pressed at kToggleFrames or not at all; the state of play and the mode after every frame.
void runToggleScript(bool pressF1, std::vector<std::string>& states, std::vector<int>& modes,
                     std::vector<bool>& cursors) {
    // Both runs start as a fresh process would: default tables, nothing to resume, and the
    // clock where the fixture starts it.
    setFakeClock(kBoxRecordingStartMs);
    fs::remove(kResultsFile);
    gameResumable = 0;
    resultsTableType = 0;
    Script script;
    script.keyDown(1, kVkDown); // "Опции", so a reset of the menu would show
    script.keyUp(2, kVkDown);
    script.keyDown(9, kVkUp); // back to "Новая игра"
    script.keyUp(10, kVkUp);
    script.keyDown(11, kVkReturn);
    script.keyUp(12, kVkReturn);
    script.keyDown(13, kVkReturn); // the classic game
    script.keyUp(14, kVkReturn);
    script.keyDown(18, kVkDown); // the piece drops while the mode changes
    script.keyUp(24, kVkDown);
    script.keyDown(26, kVkEscape); // paused in the menu
    script.keyUp(27, kVkEscape);
    script.keyDown(30, kVkDown); // the menu's selection moves during the pause
    script.keyUp(31, kVkDown);
    script.keyDown(34, kVkEscape); // and the game goes on
    script.keyUp(35, kVkEscape);
    if (pressF1) {
        // Every key-down of F1, auto-repeats included, is one toggle.
        for (int frame : kToggleFrames) {
            script.keyDown(frame, kVkF1);
        }
    }
    int posted = -1;
    LoopHooks hooks;
    hooks.seed = 2024;
    hooks.frameLimit = 40;
    hooks.beforeMessage = [&](int frames) {
        if (frames == kFixtureFrame && posted != frames) {
            // A position of the test's own: a joined pair on the floor, points, and tables
            // that are not the defaults.
            GameRecord& record = *gameRecord;
            record.board.cells[boardIndex(0, 0)] = 1;
            record.board.cells[boardIndex(1, 0)] = 1;
            record.edges[boardIndex(0, 0)].sides[kEdgeRight] = 1;
            record.edges[boardIndex(1, 0)].sides[kEdgeLeft] = 1;
            record.score = 37;
            std::strcpy(classicHighScores[0].name, "Tester");
            classicHighScores[0].score = 999;
            std::strcpy(colourHighScores[7].name, "Other");
            colourHighScores[7].score = 555;
        }
        script.post(frames, posted);
    };
    hooks.afterFrame = [&](int) {
        states.push_back(stateOfPlay());
        modes.push_back(fullScreen);
        cursors.push_back(cursorVisible());
    };
    EXPECT_EQ(runBrikavela(hooks), 0);
}

} // namespace

// A toggle closes and reopens the window; the menu, the game, its time and the tables go on as if
// nothing had happened, frame for frame.
TEST_F(ShellLoop, F1AlternatesTheModeAndLeavesMenuGameAndTablesAlone) {
    std::vector<std::string> toggled;
    std::vector<int> modes;
    std::vector<bool> cursors;
    runToggleScript(true, toggled, modes, cursors);
    EXPECT_TRUE(boxes_.empty());
    std::vector<std::string> untouched;
    std::vector<int> steadyModes;
    std::vector<bool> steadyCursors;
    runToggleScript(false, untouched, steadyModes, steadyCursors);

    ASSERT_EQ(modes.size(), 40u);
    // Frame index i is drawn after the messages of frame i; F1 toggles after that frame's draw.
    int expectedMode = 1;
    for (size_t i = 0; i < modes.size(); ++i) {
        if (std::find(kToggleFrames.begin(), kToggleFrames.end(), int(i)) != kToggleFrames.end()) {
            expectedMode = 1 - expectedMode;
        }
        EXPECT_EQ(modes[i], expectedMode) << "frame " << i;
        EXPECT_EQ(cursors[i], modes[i] == 0) << "frame " << i;
        EXPECT_EQ(steadyModes[i], 1) << "frame " << i;
    }
    ASSERT_EQ(toggled.size(), untouched.size());
    for (size_t i = 0; i < toggled.size(); ++i) {
        ASSERT_EQ(toggled[i], untouched[i]) << "frame " << i;
    }
    // The run did reach what the toggles had to leave alone.
    const std::string& last = toggled.back();
    EXPECT_NE(last.find("appState 1 gameResumable 1"), std::string::npos) << last;
    EXPECT_NE(last.find("score 37"), std::string::npos) << last;
    EXPECT_NE(last.find("999 Tester"), std::string::npos) << last;
    EXPECT_NE(last.find("555 Other"), std::string::npos) << last;
}

TEST_F(ShellLoop, RefusedFullScreenWithYesGivesAWindow) {
    refuseFullScreenForTests(true);
    answer_ = BoxAnswer::Yes;
    LoopHooks hooks;
    hooks.frameLimit = 2;
    EXPECT_EQ(runBrikavela(hooks), 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].caption, std::string(texts::kFullScreenQuestionCaption));
    EXPECT_EQ(boxes_[0].text, std::string(texts::kFullScreenQuestion));
    EXPECT_EQ(boxes_[0].buttons, BoxButtons::YesNo);
    EXPECT_EQ(fullScreen, 0);
    EXPECT_TRUE(fs::exists(kResultsFile));
}

// Nothing is written, and nothing removed: what a killed save left waits for a run that saves.
TEST_F(ShellLoop, RefusedFullScreenWithNoEndsTheProgramWritingNothing) {
    const std::string stale =
        "results.dat.brik-save." + std::to_string(endedProcessId()) + ".q1W2e3";
    std::ofstream(stale, std::ios::binary) << std::string(10320, 'x');
    refuseFullScreenForTests(true);
    answer_ = BoxAnswer::No;
    EXPECT_NE(runBrikavela({}), 0);
    EXPECT_TRUE(fs::exists(stale));
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].text, std::string(texts::kProgramWillClose));
    EXPECT_EQ(boxes_[1].caption, std::string(texts::kErrorCaption));
    EXPECT_FALSE(windowIsOpen());
    EXPECT_FALSE(fs::exists(kResultsFile));
}

// A windowed start (the --windowed option) asks nothing even where full-screen is refused, and
// F1 still switches both ways from there.
TEST_F(ShellLoop, WindowedStartOpensAWindowWithoutAskingAndF1StillSwitches) {
    refuseFullScreenForTests(true);
    LoopHooks hooks;
    hooks.frameLimit = 3;
    std::vector<int> modes;
    hooks.afterFrame = [&](int) { modes.push_back(fullScreen); };
    EXPECT_EQ(runBrikavela(hooks, DisplayStart::Windowed), 0);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(modes, std::vector<int>(3, 0));
    EXPECT_TRUE(fs::exists(kResultsFile));

    refuseFullScreenForTests(false);
    Script script;
    script.keyDown(1, kVkF1);
    script.keyUp(2, kVkF1);
    script.keyDown(3, kVkF1);
    int posted = -1;
    modes.clear();
    std::vector<bool> cursors;
    hooks.frameLimit = 5;
    hooks.beforeMessage = [&](int frames) { script.post(frames, posted); };
    hooks.afterFrame = [&](int) {
        modes.push_back(fullScreen);
        cursors.push_back(cursorVisible());
    };
    EXPECT_EQ(runBrikavela(hooks, DisplayStart::Windowed), 0);
    // Each entry is the mode after that frame's step, the F1 toggle included.
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(cursors, (std::vector<bool>{true, false, false, true, true}));
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ShellLoop, DecliningAWindowDuringTheToggleEndsThroughTheNormalShutdown) {
    Script script;
    script.keyDown(2, kVkF1); // to windowed: always possible
    script.keyDown(4, kVkF1); // back to full-screen: refused below, and No is answered
    int posted = -1;
    LoopHooks hooks;
    hooks.frameLimit = 50;
    hooks.beforeMessage = [&](int frames) {
        script.post(frames, posted);
        if (frames == 4) {
            refuseFullScreenForTests(true);
        }
    };
    answer_ = BoxAnswer::No;
    EXPECT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(framesDrawn(), 5);
    EXPECT_FALSE(windowIsOpen());
    EXPECT_TRUE(fs::exists(kResultsFile));
}

TEST_F(ShellLoop, CloseRequestAndSignalEndThroughTheNormalShutdown) {
    for (int signal : {0, SIGTERM, SIGINT, SIGHUP}) {
        fs::remove(kResultsFile);
        LoopHooks hooks;
        hooks.beforeMessage = [&](int frames) {
            if (frames == 3) {
                if (signal == 0) {
                    postMessageForTests({MessageKind::Close, 0, false});
                } else {
                    std::raise(signal);
                }
            }
        };
        hooks.frameLimit = 100;
        EXPECT_EQ(runBrikavela(hooks), 0) << signal;
        EXPECT_EQ(framesDrawn(), 3) << signal;
        EXPECT_FALSE(windowIsOpen()) << signal;
        EXPECT_TRUE(fs::exists(kResultsFile)) << signal;
    }
}

// Started under nohup, the game keeps running when its terminal goes away.
TEST_F(ShellLoop, AHangUpIgnoredAtStartStaysIgnored) {
    auto previous = std::signal(SIGHUP, SIG_IGN);
    LoopHooks hooks;
    hooks.beforeMessage = [](int frames) {
        if (frames == 3) {
            std::raise(SIGHUP);
        }
    };
    hooks.frameLimit = 6;
    EXPECT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(framesDrawn(), 6);
    EXPECT_EQ(std::signal(SIGHUP, previous), SIG_IGN) << "the ignored hang-up comes back";
}

// A save killed mid-way leaves its temporary; the next run's save clears it, and only it.
TEST_F(ShellLoop, TheNextSaveSweepsWhatAKilledSaveLeft) {
    const pid_t ended = endedProcessId();
    const std::string stale = "results.dat.brik-save." + std::to_string(ended) + ".q1W2e3";
    for (const std::string& name : {stale, std::string("results.dat.backup")}) {
        std::ofstream(name, std::ios::binary) << std::string(10320, 'x');
    }
    LoopHooks hooks;
    hooks.frameLimit = 2;
    EXPECT_EQ(runBrikavela(hooks), 0);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists("results.dat.backup"));
    EXPECT_EQ(fs::file_size(kResultsFile), 10320u);
}

// A run that ends before it has a window (a close asked for while it starts, windowed mode
// declined) writes nothing, not even the sweep of a killed save's temporary.
TEST_F(ShellLoop, ARunThatEndsBeforeItsWindowWritesNothing) {
    const std::string stale =
        "results.dat.brik-save." + std::to_string(endedProcessId()) + ".q1W2e3";
    std::ofstream(stale, std::ios::binary) << std::string(10320, 'x');
    for (bool closeAsked : {true, false}) {
        SCOPED_TRACE(closeAsked ? "a close asked for" : "windowed mode declined");
        boxes_.clear();
        if (closeAsked) {
            requestCloseMessage();
        } else {
            refuseFullScreenForTests(true);
            answer_ = BoxAnswer::No;
        }
        LoopHooks hooks;
        hooks.frameLimit = 3;
        EXPECT_EQ(runBrikavela(hooks), closeAsked ? 0 : 1);
        EXPECT_EQ(framesDrawn(), 0);
        EXPECT_FALSE(windowIsOpen());
        EXPECT_EQ(boxes_.size(), closeAsked ? 0u : 2u);
        EXPECT_FALSE(fs::exists(kResultsFile));
        EXPECT_TRUE(fs::exists(stale));
    }
}

TEST_F(ShellLoop, MinimisingStopsUpdatesAndPausesARunningGame) {
    Script script;
    // Enter "Новая игра", then the classic game.
    script.keyDown(1, kVkReturn);
    script.keyUp(2, kVkReturn);
    script.keyDown(3, kVkReturn);
    script.keyUp(4, kVkReturn);
    int posted = -1;
    int minimisedPolls = 0;
    int32_t clockWhenMinimised = 0;
    uint8_t stateBeforeMinimise = 0;
    LoopHooks hooks;
    hooks.frameLimit = 12;
    hooks.beforeMessage = [&](int frames) {
        if (frames == 6 && minimisedPolls == 0) {
            stateBeforeMinimise = appState;
            simulateMinimiseForTests(true);
            minimisedPolls = 1;
            return;
        }
        if (minimisedPolls > 0 && minimisedPolls < 5) {
            if (minimisedPolls == 2) {
                clockWhenMinimised = frameClock;
            }
            advanceFakeClock(1000);
            ++minimisedPolls;
            return;
        }
        if (minimisedPolls == 5) {
            // Five polls while minimised ran no update: the frame clock stood still.
            EXPECT_EQ(frameClock, clockWhenMinimised);
            EXPECT_EQ(windowActive, 0);
            simulateMinimiseForTests(false);
            minimisedPolls = 6;
            return;
        }
        script.post(frames, posted);
    };
    EXPECT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(stateBeforeMinimise, kAppGame);
    EXPECT_EQ(minimisedPolls, 6);
    EXPECT_EQ(appState, kAppMenu);
    EXPECT_EQ(gameResumable, 1);
    EXPECT_EQ(menuDepth, 0);
}

namespace {

// Pushes a key's press and its release into SDL's queue together, as a macro tool, an on-screen
// keyboard or `xdotool key` sends them: both wait when the loop next takes an event.
void pushTap(SDL_Keycode sym, SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = code;
        SDL_PushEvent(&event);
    }
}

// A tap on one screen: where the run stands when the key is tapped, and what the tap must do.
struct TapCase {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode code;
    uint8_t key;
    bool inGame;              // a classic game is started first
    void (*position)();       // the test's own position, set just before the tap (or null)
    std::string (*outcome)(); // what the player sees of the tap
    std::string expected;
};

std::string selectionAndDepth() {
    return "depth " + std::to_string(menuDepth) + " selection " +
           std::to_string(menuSelection[menuDepth]);
}

std::string pieceColumnAndRow() {
    return "column " + std::to_string(gameRecord->current.column) + " row " +
           std::to_string(gameRecord->current.row);
}

// The name box is open: the game ended six seconds ago.
void gameOverWithTheNameBox() {
    gameRecord->gameOver = 1;
    gameRecord->gameOverTime = frameClock - 6000;
    gameRecord->playerName[0] = '\0';
}

std::string typedName() {
    return std::string("name \"") + gameRecord->playerName + "\" appState " +
           std::to_string(appState);
}

void resultsScreen() {
    appState = kAppResults;
}

std::string screenShown() {
    return "appState " + std::to_string(appState) + " depth " + std::to_string(menuDepth);
}

std::string displayMode() {
    return "fullScreen " + std::to_string(fullScreen);
}

// Where the classic game's first piece stands (seed 2024) before the taps of the game cases.
const std::string kPieceAtStart = "column 3 row 16";

const TapCase kTaps[] = {
    {"menu: down moves the selection", SDLK_DOWN, SDL_SCANCODE_DOWN, kVkDown, false, nullptr,
     selectionAndDepth, "depth 0 selection 1"},
    {"menu: Enter opens the submenu", SDLK_RETURN, SDL_SCANCODE_RETURN, kVkReturn, false, nullptr,
     selectionAndDepth, "depth 1 selection 0"},
    {"game: left moves the piece once", SDLK_LEFT, SDL_SCANCODE_LEFT, kVkLeft, true, nullptr,
     pieceColumnAndRow, "column 2 row 16"},
    {"game: down steps the piece once", SDLK_DOWN, SDL_SCANCODE_DOWN, kVkDown, true, nullptr,
     pieceColumnAndRow, "column 3 row 15"},
    {"name entry: a letter is typed", SDLK_a, SDL_SCANCODE_A, kVkA, true, gameOverWithTheNameBox,
     typedName, "name \"a\" appState 1"},
    {"name entry: Enter records the result", SDLK_RETURN, SDL_SCANCODE_RETURN, kVkReturn, true,
     gameOverWithTheNameBox, typedName, "name \"\" appState 2"},
    {"results: Escape returns to the menu", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, kVkEscape, false,
     resultsScreen, screenShown, "appState 0 depth 0"},
    {"F1 switches to a window", SDLK_F1, SDL_SCANCODE_F1, kVkF1, false, nullptr, displayMode,
     "fullScreen 0"},
};

} // namespace

// A press whose release waits in the queue with it counts as one held for a moment, for every
// consumer of the key tables: those of the update step and those that read keys while drawn.
// Released, the key reads 0 in both tables.
TEST_F(ShellLoop, AKeyTappedInOneBatchCountsOnceOnEveryScreen) {
    constexpr int kTapFrame = 8;
    for (const TapCase& tap : kTaps) {
        setFakeClock(kBoxRecordingStartMs);
        Script script;
        if (tap.inGame) {
            script.keyDown(1, kVkReturn); // "Новая игра"
            script.keyUp(2, kVkReturn);
            script.keyDown(3, kVkReturn); // the classic game
            script.keyUp(4, kVkReturn);
        }
        int posted = -1;
        std::string before;
        std::string after;
        LoopHooks hooks;
        hooks.seed = 2024;
        hooks.frameLimit = kTapFrame + 4;
        hooks.beforeMessage = [&](int frames) {
            if (frames == kTapFrame && posted != frames) {
                if (tap.position != nullptr) {
                    tap.position();
                }
                before = tap.outcome();
                pushTap(tap.sym, tap.code);
            }
            script.post(frames, posted);
        };
        hooks.onRunEnd = [&] { after = tap.outcome(); };
        EXPECT_EQ(runBrikavela(hooks), 0) << tap.name;
        if (tap.inGame && tap.position == nullptr) {
            EXPECT_EQ(before, kPieceAtStart) << tap.name;
        }
        EXPECT_NE(before, tap.expected) << tap.name;
        EXPECT_EQ(after, tap.expected) << tap.name;
        EXPECT_EQ(keyStateTable[tap.key], 0) << tap.name;
        EXPECT_EQ(heldKeyTable[tap.key], 0) << tap.name;
    }
}

TEST_F(ShellLoop, AltModifiedKeysNeverReachTheTables) {
    auto pushKey = [](SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    };
    LoopHooks hooks;
    hooks.frameLimit = 4;
    hooks.beforeMessage = [&](int frames) {
        static int pushedAt = -1;
        if (frames == 1 && pushedAt != 1) {
            pushedAt = 1;
            pushKey(SDLK_a, SDL_SCANCODE_A, KMOD_LALT);
            pushKey(SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE);
            pushKey(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
            pushKey(SDLK_b, SDL_SCANCODE_B, KMOD_NONE);
            pushKey(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE);
        }
    };
    EXPECT_EQ(runBrikavela(hooks), 0);
    EXPECT_EQ(heldKeyTable[kVkA], 0);
    EXPECT_EQ(heldKeyTable[121], 0); // F10
    EXPECT_EQ(heldKeyTable[18], 0);  // Alt
    EXPECT_EQ(heldKeyTable[kVkA + 1], 1);
    EXPECT_EQ(heldKeyTable[kVkReturn], 1); // keypad Enter is Enter
}

// Every opening makes a new context, title images and texture; those of the earlier opening go.
TEST_F(ShellLoop, AHundredTogglesDoNotGrowMemory) {
    Script script;
    for (int frame = 1; frame <= 2 * 110; frame += 2) {
        script.keyDown(frame, kVkF1);
    }
    long afterTen = 0;
    long afterHundredTen = 0;
    int posted = -1;
    LoopHooks hooks;
    hooks.frameLimit = 2 * 110 + 2;
    hooks.beforeMessage = [&](int frames) { script.post(frames, posted); };
    hooks.afterFrame = [&](int frames) {
        if (frames == 2 * 10 + 2) {
            afterTen = residentKilobytes();
        }
        if (frames == 2 * 110 + 2) {
            afterHundredTen = residentKilobytes();
        }
    };
    EXPECT_EQ(runBrikavela(hooks), 0);
    RecordProperty("kB after 10 toggles", std::to_string(afterTen));
    RecordProperty("kB after 110 toggles", std::to_string(afterHundredTen));
    EXPECT_GT(afterTen, 0);
    if (!kResidentMemoryIsMeaningful) {
        return;
    }
    // A leaked pair of 512 x 128 images is 384 kB: a hundred of them would be 38 MB.
    EXPECT_LT(afterHundredTen - afterTen, 6 * 1024)
        << "from " << afterTen << " kB to " << afterHundredTen << " kB";
}
