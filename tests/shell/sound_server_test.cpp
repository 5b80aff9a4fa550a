// The built game's menu sounds through a real sound server (a private PulseAudio with a null
// sink, recorded from its monitor): they sound, the server ends and comes back, and they sound
// again, with one line each for the loss and the return.
#include "tests/support/desktop_fixture.h"
#include "tests/support/desktop_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The built-in move sound is well above this; the null sink plays exact zeros otherwise.
constexpr int kAudiblePeak = 1000;
// How long the game may take to notice the loss, and to come back once the server is there
// again: a few tries at its interval.
constexpr double kLossSeconds = 10;
constexpr double kReturnSeconds = 20;

constexpr const char* kLostLine = "brikavela: the sound output went away";
constexpr const char* kBackLine = "brikavela: the sound output is back";

class SoundServerTest : public Desktop {
  protected:
    // The game's environment on the server: the sound server's client settings in place of the
    // silent driver the other tests use.
    std::vector<std::string> environmentWith(const XvfbServer& x, const SoundServer& sound) {
        std::vector<std::string> environment = environmentOn(x);
        environment.erase(std::remove_if(environment.begin(), environment.end(),
                                         [](const std::string& setting) {
                                             return setting.rfind("SDL_AUDIODRIVER=", 0) == 0;
                                         }),
                          environment.end());
        environment.push_back("SDL_AUDIODRIVER=pulseaudio");
        for (const std::string& setting : sound.clientEnvironment()) {
            environment.push_back(setting);
        }
        return environment;
    }

    // The loudest sample the sink played while the menu's selection moved down once.
    int peakOfAMenuMove(const XvfbServer& x, const SoundServer& sound, const std::string& name) {
        SinkRecording recording(sound, root() / name);
        pressKey(x, "Down");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        size_t samples = 0;
        const int peak = recording.stopAndTakePeak(samples);
        EXPECT_GT(samples, 0u) << "nothing was recorded: " << recording.log();
        return peak;
    }

    static bool waitForLine(ChildProcess& game, const char* line, double seconds) {
        const DesktopClock::time_point start = DesktopClock::now();
        while (secondsSince(start) < seconds) {
            if (contains(game.standardError(), line)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

} // namespace

TEST_F(SoundServerTest, MenuSoundsComeBackWhenTheSoundServerDoes) {
    XvfbServer x(640, 480, kNoKeyRepeat);
    ASSERT_TRUE(x.ok()) << kNoXvfb;
    SoundServer sound(root() / "pulse");
    ASSERT_TRUE(sound.ok()) << kNoPulseAudio << "\n" << sound.log();
    XConnection connection(x.name());
    ASSERT_TRUE(connection.ok());
    auto game = startGame(environmentWith(x, sound), {"--windowed"});
    Window window = windowShowingAPicture(connection, *game);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(connection.waitForFocus(window, kStartSeconds));
    EXPECT_GT(peakOfAMenuMove(x, sound, "before.raw"), kAudiblePeak) << game->standardError();

    sound.stop();
    EXPECT_TRUE(waitForLine(*game, kLostLine, kLossSeconds)) << game->standardError();
    pressKey(x, "Down"); // a sound with the server away is silence, nothing worse
    ASSERT_TRUE(sound.start()) << kNoPulseAudio << "\n" << sound.log();
    EXPECT_TRUE(waitForLine(*game, kBackLine, kReturnSeconds)) << game->standardError();
    pressKey(x, "Up");
    pressKey(x, "Up");
    EXPECT_GT(peakOfAMenuMove(x, sound, "after.raw"), kAudiblePeak) << game->standardError();

    connection.askToClose(window);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << game->whyNoStatus();
    EXPECT_EQ(*status, 0) << game->standardError();
    const std::string errors = game->standardError();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
}
