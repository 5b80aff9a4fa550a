// The built game as a process: the standard streams it is started with, signals and a lost
// display while it starts, and a signal while it waits on a box. Each case runs the real binary
// on a private Xvfb.
#include "tests/support/desktop_fixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// An audio driver SDL does not have: the game then writes its "no sound" line at start-up.
constexpr const char* kNoSoundDriver = "SDL_AUDIODRIVER=brikavela_no_such_driver";

// The environment on the server with the "no sound" line written at start-up.
std::vector<std::string> withoutSound(std::vector<std::string> environment) {
    for (std::string& variable : environment) {
        if (variable.rfind("SDL_AUDIODRIVER=", 0) == 0) {
            variable = kNoSoundDriver;
        }
    }
    return environment;
}

// What one of a process's descriptors is open on ("" when it is not open).
std::string descriptorTarget(pid_t pid, int descriptor) {
    std::error_code error;
    fs::path target = fs::read_symlink(
        fs::path("/proc") / std::to_string(pid) / "fd" / std::to_string(descriptor), error);
    return error ? "" : target.string();
}

// A pipe whose reading end is closed: writing to the other end raises SIGPIPE.
class BrokenPipe {
  public:
    BrokenPipe() {
        if (::pipe(ends_) == 0) {
            ::close(ends_[0]);
        }
    }
    ~BrokenPipe() { ::close(ends_[1]); }
    BrokenPipe(const BrokenPipe&) = delete;
    BrokenPipe& operator=(const BrokenPipe&) = delete;

    int writingEnd() const { return ends_[1]; }

  private:
    int ends_[2] = {-1, -1};
};

} // namespace

// Standard error is a pipe no one reads (a terminal closed under `game 2>&1 | tee`, a log reader
// that died): the lines the game writes fail, and the game goes on and saves.
TEST_F(Desktop, AStandardErrorNoOneReadsCostsNoSave) {
    for (bool displayLost : {true, false}) {
        SCOPED_TRACE(displayLost ? "the display is lost" : "no sound, then the window is closed");
        seedResultsFile();
        XvfbServer server(640, 480);
        ASSERT_TRUE(server.ok()) << kNoXvfb;
        BrokenPipe pipe;
        ChildStreams streams;
        streams.error = {ChildStream::Descriptor, pipe.writingEnd()};
        std::vector<std::string> environment = environmentOn(server);
        auto game = startProgram({BRIK_GAME}, displayLost ? environment : withoutSound(environment),
                                 streams);
        {
            XConnection x(server.name());
            ASSERT_TRUE(x.ok());
            Window window = windowShowingAPicture(x, *game);
            ASSERT_NE(window, 0u);
            fs::remove(results());
            if (displayLost) {
                x.killClientOf(window);
            } else {
                x.askToClose(window);
            }
        }
        std::optional<int> status = game->waitForExit(kStartSeconds);
        ASSERT_TRUE(status.has_value()) << "still running, or ended by a signal";
        EXPECT_EQ(*status, 0);
        EXPECT_TRUE(fs::exists(results()));
    }
}

// Started with standard output and error closed (and standard input too), the game finds them
// open on /dev/null: nothing it writes goes into a connection or file that took their numbers.
TEST_F(Desktop, ClosedStandardStreamsAreOpenedOnNullDevice) {
    for (bool inputClosed : {false, true}) {
        SCOPED_TRACE(inputClosed ? "0, 1 and 2 closed" : "1 and 2 closed");
        XvfbServer server(640, 480);
        ASSERT_TRUE(server.ok()) << kNoXvfb;
        ChildStreams streams;
        streams.output = {ChildStream::Closed};
        streams.error = {ChildStream::Closed};
        if (inputClosed) {
            streams.input = {ChildStream::Closed};
        }
        auto game = startProgram({BRIK_GAME}, withoutSound(environmentOn(server)), streams);
        XConnection x(server.name());
        ASSERT_TRUE(x.ok());
        Window window = windowShowingAPicture(x, *game);
        ASSERT_NE(window, 0u);
        for (int descriptor : {0, 1, 2}) {
            EXPECT_EQ(descriptorTarget(game->pid(), descriptor), "/dev/null") << descriptor;
        }
        x.askToClose(window);
        std::optional<int> status = game->waitForExit(kStartSeconds);
        ASSERT_TRUE(status.has_value()) << "still running, or ended by a signal";
        EXPECT_EQ(*status, 0);
        EXPECT_TRUE(fs::exists(results()));
        fs::remove(results());
    }
}

// The X server ends while the game starts, at moments spread over start-up (connecting, loading
// OpenGL, making the window and its context, the first frames): one line on standard error and
// status 1, or, once the window is up, the results saved and status 0; never a crash.
TEST_F(Desktop, AServerLostDuringStartUpEndsTheGameInOneLine) {
    for (int delayMs : {5, 15, 25, 35, 45, 55, 65, 80, 100, 130, 170, 220}) {
        for (bool killed : {true, false}) {
            SCOPED_TRACE(std::to_string(delayMs) + (killed ? " ms, killed" : " ms, ended"));
            // The game may look for the server after it has gone: no other test's server may
            // answer there.
            XvfbServer server(640, 480, {}, XvfbNumber::Apart);
            ASSERT_TRUE(server.ok()) << kNoXvfb;
            auto game = startGame(environmentOn(server));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            if (killed) {
                server.kill();
            } else {
                server.stop();
            }
            std::optional<int> status = game->waitForExit(kStartSeconds);
            std::string errors = game->standardError();
            ASSERT_TRUE(status.has_value()) << game->whyNoStatus() << "\n" << errors;
            std::vector<std::string> lines = linesOf(errors);
            if (*status == 0) {
                EXPECT_EQ(lines, (std::vector<std::string>{
                                     "brikavela: the connection to the display was lost",
                                     "brikavela: the results were saved"}));
                continue;
            }
            EXPECT_EQ(*status, 1);
            ASSERT_EQ(lines.size(), 1u) << errors;
            // Before the game reached the server it found no graphical session there.
            EXPECT_TRUE(lines[0] == "brikavela: the connection to the display was lost" ||
                        contains(lines[0], "cannot start without a graphical session"))
                << errors;
            fs::remove(results());
        }
    }
}

// Whether the process has a handler of its own for the signal (its "SigCgt" mask).
bool catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return ((mask >> (signal - 1)) & 1u) != 0;
        }
    }
    return false;
}

// A signal moments after the game is started (a terminal closed at once, Ctrl+C on a launch
// typed by mistake) ends it as the signal ends it later: status 0, nothing said. From its first
// instruction on, that is: while the system still loads the libraries the program is linked with
// (some milliseconds), the signal's default applies. The hang-up, which nothing else catches,
// must be caught before the window is there.
TEST_F(Desktop, ASignalDuringStartUpEndsTheGameNormally) {
    bool hangUpCaughtBeforeTheWindow = false;
    for (int delayMs : {5, 20, 60, 120, 200}) {
        for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
            SCOPED_TRACE(std::to_string(delayMs) + " ms, signal " + std::to_string(signal));
            XvfbServer server(640, 480);
            ASSERT_TRUE(server.ok()) << kNoXvfb;
            XConnection x(server.name());
            ASSERT_TRUE(x.ok());
            auto game = startGame(environmentOn(server));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            bool windowShown = x.waitForWindow(kWindowTitle, 0) != 0;
            bool caught = catches(game->pid(), signal);
            hangUpCaughtBeforeTheWindow =
                hangUpCaughtBeforeTheWindow || (signal == SIGHUP && caught && !windowShown);
            ::kill(game->pid(), signal);
            std::optional<int> status = game->waitForExit(kStartSeconds);
            if (!caught && game->endingSignal() == signal) {
                continue; // still in the system's loader
            }
            ASSERT_TRUE(status.has_value()) << game->whyNoStatus();
            EXPECT_EQ(*status, 0);
            EXPECT_EQ(game->standardError(), "");
            fs::remove(results());
        }
    }
    EXPECT_TRUE(hangUpCaughtBeforeTheWindow);
}

// Whether no window of this title is shown within the time (its process may take a moment to go).
bool goneWithin(XConnection& x, const std::string& title, double seconds) {
    DesktopClock::time_point start = DesktopClock::now();
    while (x.waitForWindow(title, 0) != 0) {
        if (secondsSince(start) > seconds) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A box that waits for a click does not hold up the end: asked to end while "Window Creation
// Error." is open (OpenGL cannot be loaded: an empty libGL.so.1 comes first on the library path),
// the game takes the box down and ends as it would have after it, with status 1.
TEST_F(Desktop, ASignalWhileABoxIsOpenEndsTheGameAsWithoutIt) {
    const fs::path brokenLibraries = root() / "broken-gl";
    fs::create_directories(brokenLibraries);
    std::ofstream(brokenLibraries / "libGL.so.1").flush();
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE("signal " + std::to_string(signal));
        XvfbServer server(640, 480);
        ASSERT_TRUE(server.ok()) << kNoXvfb;
        XConnection x(server.name());
        ASSERT_TRUE(x.ok());
        std::vector<std::string> environment = environmentOn(server);
        environment.push_back("LD_LIBRARY_PATH=" + brokenLibraries.string());
        auto game = startGame(environment);
        Window box = x.waitForWindow("ERROR", kStartSeconds);
        ASSERT_NE(box, 0u) << game->standardError();

        // A box nobody clicks would hold the game up for good.
        ::kill(game->pid(), signal);
        std::optional<int> status = game->waitForExit(kStartSeconds);
        ASSERT_TRUE(status.has_value()) << game->whyNoStatus();
        EXPECT_EQ(*status, 1);
        EXPECT_TRUE(goneWithin(x, "ERROR", kStartSeconds)) << "the box is still on the screen";
        std::string errors = game->standardError();
        EXPECT_TRUE(contains(errors, "Window Creation Error.")) << errors;
        EXPECT_FALSE(fs::exists(results()));
    }
}

// A fault while the display is there is a fault, not a lost display: the game ends by it.
TEST_F(Desktop, AFaultWithTheDisplayThereIsNotTakenForALostDisplay) {
    XvfbServer server(640, 480);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    std::vector<std::string> environment = environmentOn(server);
    // A sanitizer build would report the fault itself and end with its own status.
    bool sanitizerOptions = false;
    for (std::string& variable : environment) {
        if (variable.rfind("ASAN_OPTIONS=", 0) == 0) {
            variable += ":handle_segv=0";
            sanitizerOptions = true;
        }
    }
    if (!sanitizerOptions) {
        environment.push_back("ASAN_OPTIONS=handle_segv=0");
    }
    auto game = startGame(environment);
    ASSERT_NE(windowShowingAPicture(x, *game), 0u);
    ::kill(game->pid(), SIGSEGV);
    EXPECT_FALSE(game->waitForExit(kStartSeconds).has_value());
    EXPECT_EQ(game->endingSignal(), SIGSEGV);
    EXPECT_FALSE(contains(game->standardError(), "connection to the display"))
        << game->standardError();
}
