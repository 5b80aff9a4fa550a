// The real game on SDL's audio drivers: without an output it says so in one line on standard
// error, however many sounds it loads and whatever the driver prints on its own; with one it
// prints nothing.
#include "tests/sound/wav_fixture.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

using namespace wavfixture;

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Generous for a sanitizer build on a busy machine: how long start-up may take to reach the
// sounds, how long the game runs on after the first line before it is asked to end, and how
// long it may take to end then (in seconds).
constexpr auto kStartUpPatience = std::chrono::seconds(30);
constexpr auto kRunOn = std::chrono::milliseconds(1500);
constexpr double kEndPatience = 30;
// How often start-up is looked at again.
constexpr auto kLookAgain = std::chrono::milliseconds(20);

// A run of the game: what it wrote on standard error and how it ended.
struct GameRun {
    std::string errors;
    // Its exit status; none when it was ended by a signal or did not end in time.
    std::optional<int> exitStatus;
};

// The environment with these variables set (or replaced).
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& o : overrides) {
            replaced = replaced || entry.compare(0, o.find('=') + 1, o, 0, o.find('=') + 1) == 0;
        }
        if (!replaced) {
            out.push_back(entry);
        }
    }
    out.insert(out.end(), overrides.begin(), overrides.end());
    return out;
}

// Whether the process holds a file of this name open (as the menu sounds' readers do).
bool holdsOpen(pid_t pid, const std::string& name) {
    std::error_code error;
    for (const auto& fd :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::filesystem::path target = std::filesystem::read_symlink(fd.path(), error);
        if (!error && target.filename() == name) {
            return true;
        }
    }
    return false;
}

// Starts the game in dir with the environment overrides. It runs until `ready` says so (or the
// patience runs out), then kRunOn longer, and is then asked to end with SIGTERM.
GameRun runGame(const std::filesystem::path& dir, const std::vector<std::string>& overrides,
                bool (*ready)(pid_t, const std::string& errors)) {
    GameRun run;
    // Standard error is kept outside the game's directory, so the game never sees the file.
    TempDir kept;
    ChildProcess game({BRIK_GAME_BINARY}, environmentWith(overrides), dir.string(),
                      kept.path("stderr.txt").string());
    if (game.pid() <= 0) {
        ADD_FAILURE() << "the game did not start";
        return run;
    }
    auto giveUp = Clock::now() + kStartUpPatience;
    while (!ready(game.pid(), game.standardError()) && Clock::now() < giveUp) {
        std::this_thread::sleep_for(kLookAgain);
    }
    EXPECT_TRUE(ready(game.pid(), game.standardError())) << "start-up never reached the sounds";
    std::this_thread::sleep_for(kRunOn);
    ::kill(game.pid(), SIGTERM);
    run.exitStatus = game.waitForExit(kEndPatience);
    EXPECT_TRUE(game.ended()) << "the game did not end on SIGTERM";
    run.errors = game.standardError();
    return run;
}

bool printedALine(pid_t, const std::string& errors) {
    return errors.find('\n') != std::string::npos;
}

bool bothSoundsOpen(pid_t pid, const std::string&) {
    return holdsOpen(pid, "menu1.wav") && holdsOpen(pid, "menu2.wav");
}

// A normal end (the signal handler is set up before start-up) with status 0.
void expectCleanEnd(const GameRun& run) {
    EXPECT_EQ(run.exitStatus, std::optional<int>(0))
        << "no exit status means a signal or no end; stderr:\n"
        << run.errors;
}

size_t lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class AudioOutputLines : public ::testing::Test {
  protected:
    void SetUp() override {
        Bytes sound = pcmWave(1, 22050, 16, countingBytes(2000));
        dir_.write("menu1.wav", sound);
        dir_.write("menu2.wav", sound);
    }
    TempDir dir_;
};

struct Unavailable {
    const char* label;
    std::vector<std::string> environment;
};

class NoOutput : public AudioOutputLines, public ::testing::WithParamInterface<Unavailable> {};

TEST_P(NoOutput, OneLineSaysThereIsNoSound) {
    std::vector<std::string> env = GetParam().environment;
    env.push_back("SDL_VIDEODRIVER=offscreen");
    GameRun run = runGame(dir_.path(""), env, printedALine);
    expectCleanEnd(run);
    EXPECT_EQ(lines(run.errors), 1u) << run.errors;
    EXPECT_EQ(run.errors.rfind("brikavela: no sound: ", 0), 0u) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, NoOutput,
    ::testing::Values(
        // alsa-lib prints its own lines for a device it cannot open, on any machine.
        Unavailable{"alsaWithoutItsDevice",
                    {"SDL_AUDIODRIVER=alsa", "AUDIODEV=brik-no-such-pcm-device"}},
        Unavailable{"noSuchDriver", {"SDL_AUDIODRIVER=brik-no-such-driver"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudioOutputLines, WithAnOutputNothingIsPrinted) {
    std::string capture = dir_.path("output.raw").string();
    GameRun run = runGame(
        dir_.path(""),
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture},
        bothSoundsOpen);
    expectCleanEnd(run);
    // SDL announces its disk driver on every opening, in two lines of its own log; nothing else
    // may be printed.
    std::string announcement = "CRITICAL: You are using the SDL disk i/o audio driver!\n"
                               "CRITICAL:  Writing to file [" +
                               capture + "].\n";
    EXPECT_EQ(run.errors, announcement) << "one opening for both sounds, and no complaint";
    EXPECT_GT(std::filesystem::file_size(capture), 0u) << "the output was opened and written";
}

} // namespace
