// The player's own settings, keys, mouse and sounds of play through the real loop, fed real SDL
// events: what is kept is there after a restart, and without a settings file the game is the
// game's own.
#include "game/game_record.h"
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/mixer.h"
#include "platform/resources.h"
#include "render/results_screen.h"
#include "scores/high_scores.h"
#include "settings/settings.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/menu_state.h"

#include "tests/platform/sdl_boundary.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

class PlayerSettingsLoop : public SdlWholeProgramTest {
  protected:
    PlayerSettingsLoop() : SdlWholeProgramTest("brik_player_settings") {}

    fs::path settingsPath() const { return fs::current_path() / "config/brikavela/settings.ini"; }

    std::string settingsText() const {
        std::ifstream in(settingsPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void writeSettings(const std::string& text) const {
        fs::create_directories(settingsPath().parent_path());
        std::ofstream(settingsPath(), std::ios::binary) << text;
    }
};

// One step of a run: called before each frame until it answers true.
using Step = std::function<bool()>;

// Runs the game in a window through the steps, one frame apart at least, the fake clock moving
// 20 ms a frame; the run ends once they are done (or, bounded, when one never is).
void runSteps(std::deque<Step> steps, SettingsFile* settings,
              DisplayStart start = DisplayStart::Windowed) {
    LoopHooks hooks;
    int done = -1;
    hooks.beforeMessage = [&](int frames) {
        if (frames == done) {
            return;
        }
        done = frames;
        advanceFakeClock(20);
        if (steps.empty()) {
            hooks.frameLimit = frames + 1;
            return;
        }
        if (steps.front()()) {
            steps.pop_front();
        }
    };
    hooks.frameLimit = 3000;
    ASSERT_EQ(runBrikavela(hooks, start, nullptr, settings), 0);
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps were never done";
}

Step tap(SDL_Keycode sym, SDL_Scancode code) {
    return [=] {
        pushKey(SDL_KEYDOWN, sym, code, KMOD_NONE);
        pushKey(SDL_KEYUP, sym, code, KMOD_NONE);
        return true;
    };
}

Step until(std::function<bool()> condition) {
    return condition;
}

// Taps Down or Up, a frame apart, until the open level's selection is `index`.
Step selectEntry(int index) {
    return [=] {
        const int now = menuSelection[menuDepth];
        if (now == index) {
            return true;
        }
        const bool down = now < index;
        pushKey(SDL_KEYDOWN, down ? SDLK_DOWN : SDLK_UP, down ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP,
                KMOD_NONE);
        pushKey(SDL_KEYUP, down ? SDLK_DOWN : SDLK_UP, down ? SDL_SCANCODE_DOWN : SDL_SCANCODE_UP,
                KMOD_NONE);
        return false;
    };
}

Step waitFrames(int frames) {
    auto left = std::make_shared<int>(frames);
    return [left] { return --*left <= 0; };
}

const Step kEnter = tap(SDLK_RETURN, SDL_SCANCODE_RETURN);

// From the root, into a classic game.
void startClassicGame(std::deque<Step>& steps) {
    steps.push_back(selectEntry(0));
    steps.push_back(kEnter);
    steps.push_back(until([] { return menuDepth == 1; }));
    steps.push_back(selectEntry(0));
    steps.push_back(kEnter);
    steps.push_back(until([] { return appState == kAppGame; }));
}

// Column of the falling piece after a key was tapped, against the one before it.
struct MoveSeen {
    int before = -1;
    int after = -1;
};

// Taps the key in a game and notes the piece's column before and a few frames after.
void tapAndWatch(std::deque<Step>& steps, SDL_Keycode sym, SDL_Scancode code, MoveSeen& seen) {
    steps.push_back([&seen] {
        seen.before = gameRecord->current.column;
        return true;
    });
    steps.push_back(tap(sym, code));
    steps.push_back(waitFrames(3));
    steps.push_back([&seen] {
        seen.after = gameRecord->current.column;
        return true;
    });
}

TEST_F(PlayerSettingsLoop, AnOptionChangedInTheMenuIsThereAfterARestart) {
    SettingsFile first = loadSettingsFile(settingsPath().string());
    std::deque<Step> steps;
    steps.push_back(selectEntry(1)); // Опции
    steps.push_back(kEnter);
    steps.push_back(until([] { return menuDepth == 1; }));
    steps.push_back(tap(SDLK_RIGHT, SDL_SCANCODE_RIGHT)); // the title's quality: blur
    steps.push_back(until([] { return titleOptionEntry(kTitleQualityOption)->value == 1; }));
    steps.push_back(selectEntry(7)); // Язык интерфейса
    steps.push_back(tap(SDLK_RIGHT, SDL_SCANCODE_RIGHT));
    steps.push_back(waitFrames(2));
    steps.push_back(tap(SDLK_RIGHT, SDL_SCANCODE_RIGHT)); // English
    steps.push_back(waitFrames(2));
    runSteps(steps, &first);
    // Written as the options changed, in the sections and words a player would write.
    EXPECT_NE(settingsText().find("[title]\nquality = blur\n"), std::string::npos)
        << settingsText();
    EXPECT_NE(settingsText().find("[interface]\nlanguage = en\n"), std::string::npos)
        << settingsText();

    int8_t shown = -1;
    SettingsFile second = loadSettingsFile(settingsPath().string());
    runSteps({[&] {
                 shown = titleOptionEntry(kTitleQualityOption)->value;
                 return true;
             }},
             &second);
    EXPECT_EQ(shown, 1);

    // Without a settings file the game starts with its own options.
    runSteps({[&] {
                 shown = titleOptionEntry(kTitleQualityOption)->value;
                 return true;
             }},
             nullptr);
    EXPECT_EQ(shown, 0);
}

TEST_F(PlayerSettingsLoop, AHandWrittenKeyMovesThePieceAndTheOldKeyDoesNot) {
    writeSettings("# my keys\n[keys]\nleft = A\n");
    SettingsFile settings = loadSettingsFile(settingsPath().string());
    MoveSeen arrow;
    MoveSeen letter;
    std::deque<Step> steps;
    startClassicGame(steps);
    tapAndWatch(steps, SDLK_LEFT, SDL_SCANCODE_LEFT, arrow);
    tapAndWatch(steps, SDLK_a, SDL_SCANCODE_A, letter);
    runSteps(steps, &settings);
    EXPECT_EQ(arrow.after, arrow.before);
    EXPECT_EQ(letter.after, letter.before - 1);

    // The game's own keys without the file.
    MoveSeen ownArrow;
    MoveSeen ownLetter;
    std::deque<Step> own;
    startClassicGame(own);
    tapAndWatch(own, SDLK_LEFT, SDL_SCANCODE_LEFT, ownArrow);
    tapAndWatch(own, SDLK_a, SDL_SCANCODE_A, ownLetter);
    runSteps(own, nullptr);
    EXPECT_EQ(ownArrow.after, ownArrow.before - 1);
    EXPECT_EQ(ownLetter.after, ownLetter.before);
    // The hand-written file is as the player wrote it.
    EXPECT_EQ(settingsText(), "# my keys\n[keys]\nleft = A\n");
}

TEST_F(PlayerSettingsLoop, AKeyBoundInTheControlsMenuIsSavedAndUsedNextTime) {
    SettingsFile settings = loadSettingsFile(settingsPath().string());
    std::deque<Step> steps;
    steps.push_back(selectEntry(1)); // Опции
    steps.push_back(kEnter);
    steps.push_back(until([] { return menuDepth == 1; }));
    steps.push_back(selectEntry(3)); // Управление
    steps.push_back(kEnter);
    steps.push_back(until([] { return menuDepth == 2; }));
    steps.push_back(kEnter); // left: waits for its key
    steps.push_back(waitFrames(2));
    steps.push_back(tap(SDLK_d, SDL_SCANCODE_D));
    steps.push_back(until([] { return gameRecord->keyLeft == 'D'; }));
    runSteps(steps, &settings);
    EXPECT_NE(settingsText().find("[keys]\nleft = D\n"), std::string::npos) << settingsText();

    SettingsFile again = loadSettingsFile(settingsPath().string());
    MoveSeen arrow;
    MoveSeen letter;
    std::deque<Step> play;
    startClassicGame(play);
    tapAndWatch(play, SDLK_LEFT, SDL_SCANCODE_LEFT, arrow);
    tapAndWatch(play, SDLK_d, SDL_SCANCODE_D, letter);
    runSteps(play, &again);
    EXPECT_EQ(arrow.after, arrow.before);
    EXPECT_EQ(letter.after, letter.before - 1);
}

// A mouse event over the game's window at a place of the 640 x 480 window (y down).
void pushMouse(Uint32 type, int x, int y, Uint8 button = 0, int wheel = 0) {
    SDL_Event event{};
    event.type = type;
    const Uint32 window = displayWindowId();
    if (type == SDL_MOUSEMOTION) {
        event.motion.windowID = window;
        event.motion.x = x;
        event.motion.y = y;
    } else if (type == SDL_MOUSEWHEEL) {
        event.wheel.windowID = window;
        event.wheel.y = wheel;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    } else {
        event.button.windowID = window;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

Step click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    return [=] {
        pushMouse(SDL_MOUSEMOTION, x, y);
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y, button);
        pushMouse(SDL_MOUSEBUTTONUP, x, y, button);
        return true;
    };
}

Step pointAt(int x, int y) {
    return [=] {
        pushMouse(SDL_MOUSEMOTION, x, y);
        return true;
    };
}

// Where the window (640 x 480, y down) shows the middle of the text row of entry `index` of a
// level of `count` entries that fits the screen: its rows stand at y 220 + 15 count, 30 apart,
// and are 14 high.
int entryRowY(int count, int index) {
    const int row = 220 + 15 * count - 30 * index;
    return 479 - (row + 7);
}

TEST_F(PlayerSettingsLoop, TheMouseSelectsClicksScrollsAndResumesInTheMenu) {
    int8_t afterFirstSight = -1;
    int8_t afterMove = -1;
    int8_t afterWheel = -1;
    std::deque<Step> steps;
    // Where the mouse is when the window opens under it selects nothing: it was not moved.
    steps.push_back(pointAt(320, entryRowY(4, 2)));
    steps.push_back(waitFrames(2));
    steps.push_back([&] {
        afterFirstSight = menuSelection[0];
        return true;
    });
    steps.push_back(pointAt(321, entryRowY(4, 2))); // Лучшие результаты
    steps.push_back(waitFrames(2));
    steps.push_back([&] {
        afterMove = menuSelection[0];
        return true;
    });
    steps.push_back([] {
        pushMouse(SDL_MOUSEWHEEL, 0, 0, 0, -1); // a step towards the player: down
        return true;
    });
    steps.push_back(waitFrames(2));
    steps.push_back([&] {
        afterWheel = menuSelection[0];
        return true;
    });
    // A click on Новая игра opens it, a click on its first entry starts the classic game.
    steps.push_back(click(320, entryRowY(4, 0)));
    steps.push_back(until([] { return menuDepth == 1; }));
    steps.push_back(click(320, entryRowY(3, 0)));
    steps.push_back(until([] { return appState == kAppGame && gameRecord->modeIndex == 0; }));
    // Paused with Escape, the game comes back with the right button.
    steps.push_back(tap(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE));
    steps.push_back(until([] { return appState == kAppMenu; }));
    steps.push_back(waitFrames(2));
    steps.push_back(click(100, 100, SDL_BUTTON_RIGHT));
    steps.push_back(until([] { return appState == kAppGame; }));
    runSteps(steps, nullptr);
    EXPECT_EQ(afterFirstSight, 0);
    EXPECT_EQ(afterMove, 2);
    EXPECT_EQ(afterWheel, 3);
}

TEST_F(PlayerSettingsLoop, AClickMarksAResultsRowAndTheRightButtonLeaves) {
    int8_t marked = -1;
    int8_t unmarked = -1;
    std::deque<Step> steps;
    steps.push_back(selectEntry(2)); // Лучшие результаты
    steps.push_back(kEnter);
    steps.push_back(until([] { return menuDepth == 1; }));
    steps.push_back(selectEntry(0));
    steps.push_back(kEnter);
    steps.push_back(until([] { return appState == kAppResults; }));
    // Row 3's bar spans y 339 to 358 of the frame (rows 20 apart from 399 - 20 row, 20 high).
    steps.push_back(click(320, 479 - 348));
    steps.push_back(waitFrames(2));
    steps.push_back([&] {
        marked = resultsMarkedRow;
        return true;
    });
    steps.push_back(click(320, 479 - 348, SDL_BUTTON_RIGHT));
    steps.push_back(waitFrames(2));
    steps.push_back([&] {
        unmarked = resultsMarkedRow;
        return true;
    });
    steps.push_back(click(320, 479 - 348, SDL_BUTTON_RIGHT));
    steps.push_back(until([] { return appState == kAppMenu; }));
    runSteps(steps, nullptr);
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(unmarked, kNoMarkedRow);
}

// Full-screen hides the pointer, as ever; moved over the menu it shows for two seconds of
// stillness, and in a game it stays hidden however it moves. In a window it always shows.
TEST_F(PlayerSettingsLoop, InFullScreenThePointerShowsForTwoSecondsAfterItMovesOutsideAGame) {
    std::vector<std::pair<const char*, bool>> seen;
    auto note = [&seen](const char* when) {
        return [&seen, when] {
            seen.emplace_back(when, cursorVisible());
            return true;
        };
    };
    std::deque<Step> steps;
    steps.push_back(waitFrames(2));
    steps.push_back(note("at start"));
    steps.push_back(pointAt(10, 10));
    steps.push_back(pointAt(20, 10));
    steps.push_back(waitFrames(2));
    steps.push_back(note("just moved"));
    steps.push_back(waitFrames(90)); // 1.8 s
    steps.push_back(note("1.8 s later"));
    steps.push_back(waitFrames(15)); // 2.1 s
    steps.push_back(note("2.1 s later"));
    startClassicGame(steps);
    steps.push_back(pointAt(30, 10));
    steps.push_back(waitFrames(2));
    steps.push_back(note("moved in a game"));
    runSteps(steps, nullptr, DisplayStart::FullScreen);
    const std::vector<std::pair<const char*, bool>> expected = {{"at start", false},
                                                                {"just moved", true},
                                                                {"1.8 s later", true},
                                                                {"2.1 s later", false},
                                                                {"moved in a game", false}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].second, expected[i].second) << expected[i].first;
    }
}

// The samples of a compiled-in sound of the game, as its 16-bit mono WAV resource holds them.
std::vector<int16_t> samplesOfSound(const char* name) {
    const std::span<const uint8_t> wave = findResource(kResourceWave, name);
    std::vector<int16_t> samples;
    // The generated files are a 44-byte header and then the samples.
    constexpr size_t kHeader = 44;
    for (size_t i = kHeader; i + 1 < wave.size(); i += 2) {
        samples.push_back(static_cast<int16_t>(wave[i] | wave[i + 1] << 8));
    }
    return samples;
}

// Whether the left channel of the captured stereo output (32-bit samples) carries the first
// `count` samples of sound somewhere, each within one step of 16 bits.
bool captureCarries(const std::vector<int32_t>& stereo, const std::vector<int16_t>& sound,
                    size_t count) {
    count = std::min(count, sound.size());
    const size_t frames = stereo.size() / 2;
    for (size_t f = 0; f + count <= frames; ++f) {
        bool all = true;
        for (size_t i = 0; i < count && all; ++i) {
            all = std::abs(stereo[2 * (f + i)] / 65536.0 - sound[i]) <= 1.0;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

// What reached SDL's disk audio driver during a classic game in which a full row clears and
// then a piece lands, each with real time to sound alone.
std::vector<int32_t> soundsOfAGame(SettingsFile* settings, const fs::path& capture) {
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", capture.c_str());
    forgetMixerOutputFailureForTests();
    auto pause = [](int ms) {
        return [ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return true;
        };
    };
    std::deque<Step> steps;
    startClassicGame(steps);
    steps.push_back(pause(400)); // the menu's enter sound is over
    steps.push_back([] {
        const LevelRecord& level = currentLevel(*gameRecord);
        for (int column = 0; column < level.width; ++column) {
            gameRecord->board.cells[boardIndex(column, 0)] = 1;
        }
        return true;
    });
    steps.push_back(until([] { return gameRecord->score > 0; })); // the next step clears it
    steps.push_back(pause(400));
    steps.push_back([] {
        pushKey(SDL_KEYDOWN, SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE);
        return true;
    });
    steps.push_back(until([] {
        for (uint8_t cell : gameRecord->board.cells) {
            if (cell != 0) {
                return true;
            }
        }
        return false;
    }));
    steps.push_back([] {
        pushKey(SDL_KEYUP, SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE);
        return true;
    });
    steps.push_back(pause(300));
    runSteps(steps, settings);
    const std::vector<uint8_t> raw = readFileBytes(capture.string());
    std::vector<int32_t> stereo(raw.size() / 4);
    std::memcpy(stereo.data(), raw.data(), stereo.size() * 4);
    return stereo;
}

TEST_F(PlayerSettingsLoop, WithGameSoundsOnALandingAndAClearSoundAndWithoutTheFilePlayIsSilent) {
    const std::vector<int16_t> rows = samplesOfSound("rows1.wav");
    const std::vector<int16_t> landing = samplesOfSound("landing.wav");
    const std::vector<int16_t> enter = samplesOfSound("menu2.wav");
    ASSERT_GT(rows.size(), 1000u);
    ASSERT_GT(landing.size(), 1000u);
    constexpr size_t kCompared = 1000;

    writeSettings("[sound]\ngame = on\n");
    SettingsFile on = loadSettingsFile(settingsPath().string());
    const std::vector<int32_t> heard = soundsOfAGame(&on, fs::current_path() / "on.raw");
    EXPECT_TRUE(captureCarries(heard, rows, kCompared));
    EXPECT_TRUE(captureCarries(heard, landing, kCompared));

    const std::vector<int32_t> silent = soundsOfAGame(nullptr, fs::current_path() / "off.raw");
    // The output worked: the menu's own sound is there, and nothing of play.
    EXPECT_TRUE(captureCarries(silent, enter, kCompared));
    EXPECT_FALSE(captureCarries(silent, rows, kCompared));
    EXPECT_FALSE(captureCarries(silent, landing, kCompared));
}

} // namespace
