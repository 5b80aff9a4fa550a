// The built game where it meets real desktops: no graphical session, a video driver that cannot
// start, an X server without OpenGL, a display lost while playing, and a window the player
// resizes. Each case runs the real binary on a private Xvfb (or none) with an environment of
// its own.
#include "scores/high_scores.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kWindowTitle = "Brikavela v1.0";
// Long enough for a sanitizer build on a loaded machine to start; a game that does not end by
// then never will.
constexpr double kStartSeconds = 15;

constexpr const char* kNoXvfb = "Xvfb did not start (scripts/install-deps --test installs it)";
// Xvfb's arguments for a keyboard that repeats no key within a test: a held key is one press.
const std::vector<std::string> kNoKeyRepeat = {"-ardelay", "3600000"};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Desktop : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchDirectory>("brik_desktop");
        root_ = fs::current_path();
        fs::create_directories(work());
        fs::create_directories(runtime());
        // A session's runtime directory belongs to its user alone.
        ::chmod(runtime().c_str(), 0700);
    }
    void TearDown() override { scratch_.reset(); }

    fs::path work() const { return root_ / "work"; }
    fs::path runtime() const { return root_ / "runtime"; }
    fs::path results() const { return work() / "results.dat"; }

    // What a session outside any desktop has: no display variables at all. Sanitizer settings
    // pass through, so a sanitizer build of the game reports as the tests do.
    std::vector<std::string> bareEnvironment() const {
        std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + root_.string(),
                                                "SDL_AUDIODRIVER=dummy",
                                                // Mesa's software renderer on a shared machine.
                                                "LP_NUM_THREADS=2"};
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (auto variable = inheritedVariable(name)) {
                environment.push_back(*variable);
            }
        }
        return environment;
    }

    std::vector<std::string> environmentOn(const XvfbServer& server) const {
        std::vector<std::string> environment = bareEnvironment();
        environment.push_back("DISPLAY=" + server.name());
        return environment;
    }

    std::unique_ptr<ChildProcess> startGame(const std::vector<std::string>& environment,
                                            const std::vector<std::string>& arguments = {},
                                            const std::string& errors = "stderr.txt") {
        std::vector<std::string> command = {BRIK_GAME};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(command, environment, work().string(),
                                              (root_ / errors).string());
    }

    // Presses or lets go of a key the way a keyboard does (XTEST), on the focused window.
    void sendKey(const XvfbServer& server, const char* action, const char* key) {
        std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "DISPLAY=" + server.name()};
        ChildProcess tool({BRIK_XDOTOOL, action, key}, environment, root_.string(),
                          (root_ / "xdotool.txt").string());
        EXPECT_EQ(tool.waitForExit(kStartSeconds), 0) << tool.standardError();
    }

    // Switches with F1 from the game's window `from` and returns the window that replaces it; 0,
    // with the failure recorded, when none comes. F1 is held down until the new window is there,
    // as a finger holds it until the screen changes (a loaded machine may take long for a
    // frame). The server repeats no key (kNoKeyRepeat), so however long it is held it is one
    // press.
    Window switchWithF1(const XvfbServer& server, XConnection& x, Window from) {
        EXPECT_TRUE(x.waitForFocus(from, kStartSeconds));
        sendKey(server, "keydown", "F1");
        Window to = x.waitForWindow(kWindowTitle, kStartSeconds, from);
        sendKey(server, "keyup", "F1");
        return to;
    }

    // A results file unlike the default one, so a save of the tables in memory can be told from
    // a fresh default.
    std::vector<uint8_t> seedResultsFile() {
        resetHighScores();
        std::strcpy(classicHighScores[0].name, "Lost Display");
        classicHighScores[0].score = 4321;
        std::strcpy(colourHighScores[3].name, "Still Here");
        EXPECT_TRUE(saveHighScores(results().c_str()));
        return bytesOf(results());
    }

  private:
    std::unique_ptr<ScratchDirectory> scratch_;
    fs::path root_;
};

// Every line of a text.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Waits until the window shows something other than black: the game has presented frames from
// its main loop. False when it never does.
bool waitForAPicture(XConnection& x, Window window) {
    Clock::time_point start = Clock::now();
    while (secondsSince(start) < kStartSeconds) {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgb = x.capture(window, width, height);
        if (std::any_of(rgb.begin(), rgb.end(), [](uint8_t byte) { return byte != 0; })) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The game's window once it shows a picture; 0, with the failure recorded, when it never does.
Window windowShowingAPicture(XConnection& x, ChildProcess& game) {
    Window window = x.waitForWindow(kWindowTitle, kStartSeconds);
    if (window == 0) {
        ADD_FAILURE() << "no window\n" << game.standardError();
        return 0;
    }
    if (!waitForAPicture(x, window)) {
        ADD_FAILURE() << "no picture\n" << game.standardError();
        return 0;
    }
    return window;
}

// True when the picture is made of 2 x 2 blocks of one colour each (every pixel of a frame shown
// twice its size), and not all black.
bool everyPixelDoubled(const std::vector<uint8_t>& rgb, int width, int height) {
    bool lit = false;
    for (int y = 0; y + 1 < height; y += 2) {
        for (int x = 0; x + 1 < width; x += 2) {
            const uint8_t* corner = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                const uint8_t* other = &rgb[(static_cast<size_t>(y + dy) * width + x + dx) * 3];
                if (!std::equal(corner, corner + 3, other)) {
                    return false;
                }
            }
            lit = lit || (corner[0] | corner[1] | corner[2]) != 0;
        }
    }
    return lit;
}

// The rows of a 640 x 480 capture (top row first) that show the menu's second, third and fourth
// root entries (drawing-space y 185 to 270): not the selected first one, whose highlight turns.
std::vector<uint8_t> unselectedRootEntries(const std::vector<uint8_t>& rgb) {
    constexpr size_t kRowBytes = 640 * 3;
    return std::vector<uint8_t>(rgb.begin() + (480 - 270) * kRowBytes,
                                rgb.begin() + (480 - 185) * kRowBytes);
}

bool hasWhite(const std::vector<uint8_t>& rgb) {
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        if (rgb[i] == 255 && rgb[i + 1] == 255 && rgb[i + 2] == 255) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST_F(Desktop, TheDesktopsLanguageOrTheCommandLineChoosesTheMenusLanguage) {
    const struct {
        const char* what;
        std::vector<std::string> variables;
        std::vector<std::string> arguments;
        bool english;
    } cases[] = {
        {"no locale", {}, {}, false},
        {"LANG=C", {"LANG=C"}, {}, false},
        {"a Russian desktop", {"LANG=ru_RU.UTF-8"}, {}, false},
        {"an American desktop", {"LANG=en_US.UTF-8"}, {}, true},
        {"a German desktop", {"LANG=de_DE.UTF-8"}, {}, true},
        {"--language ru on an American desktop", {"LANG=en_US.UTF-8"}, {"--language", "ru"}, false},
        {"--language en under C", {"LANG=C"}, {"--language", "en"}, true},
    };
    // All at once, each on its own server: the start-up fade takes five seconds.
    std::vector<std::unique_ptr<XvfbServer>> servers;
    std::vector<std::unique_ptr<ChildProcess>> games;
    for (const auto& c : cases) {
        servers.push_back(std::make_unique<XvfbServer>(640, 480));
        ASSERT_TRUE(servers.back()->ok()) << kNoXvfb;
        std::vector<std::string> environment = environmentOn(*servers.back());
        environment.insert(environment.end(), c.variables.begin(), c.variables.end());
        games.push_back(
            startGame(environment, c.arguments, "stderr" + std::to_string(games.size()) + ".txt"));
    }
    std::vector<uint8_t> russian;
    std::vector<uint8_t> english;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        XConnection x(servers[i]->name());
        ASSERT_TRUE(x.ok());
        Window window = windowShowingAPicture(x, *games[i]);
        ASSERT_NE(window, 0u);
        // Full white shows only once the fade is over.
        std::vector<uint8_t> entries;
        const Clock::time_point start = Clock::now();
        int width = 0;
        int height = 0;
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            entries = unselectedRootEntries(x.capture(window, width, height));
        } while (!hasWhite(entries) && secondsSince(start) < kStartSeconds);
        ASSERT_EQ(std::make_pair(width, height), std::make_pair(640, 480));
        ASSERT_TRUE(hasWhite(entries)) << "the menu never came up";
        std::vector<uint8_t>& same = cases[i].english ? english : russian;
        if (same.empty()) {
            same = entries;
        } else {
            EXPECT_TRUE(entries == same)
                << "the entries differ from the other runs in the language";
        }
        x.askToClose(window);
        EXPECT_EQ(games[i]->waitForExit(kStartSeconds), 0);
    }
    EXPECT_FALSE(russian == english);
}

TEST_F(Desktop, WithoutAGraphicalSessionTheGameSaysSoInOneLineAndEndsAtOnce) {
    // An SSH shell or a service has no display; some have a runtime directory, some none.
    for (bool runtimeDirectory : {false, true}) {
        SCOPED_TRACE(runtimeDirectory ? "with a runtime directory" : "without a runtime directory");
        std::vector<std::string> environment = bareEnvironment();
        if (runtimeDirectory) {
            environment.push_back("XDG_RUNTIME_DIR=" + runtime().string());
        }
        Clock::time_point start = Clock::now();
        auto game = startGame(environment);
        std::optional<int> status = game->waitForExit(kStartSeconds);
        double seconds = secondsSince(start);
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_EQ(*status, 1);
        EXPECT_LT(seconds, 1.0);

        // One line, naming what is missing; no box was asked for (boxes are echoed there too).
        std::string errors = game->standardError();
        std::vector<std::string> lines = linesOf(errors);
        ASSERT_EQ(lines.size(), 1u) << errors;
        EXPECT_TRUE(contains(lines[0], "graphical session")) << errors;
        EXPECT_TRUE(contains(lines[0], "DISPLAY and WAYLAND_DISPLAY are not set")) << errors;
        // Wayland is still tried wherever a compositor could be listening.
        EXPECT_EQ(contains(lines[0], "wayland"), runtimeDirectory) << errors;
        EXPECT_FALSE(fs::exists(results()));
    }
}

TEST_F(Desktop, ANamedDriverThatCannotStartGivesItsReasonAndNoFullScreenQuestion) {
    std::vector<std::string> environment = bareEnvironment();
    environment.push_back("SDL_VIDEODRIVER=wayland");
    environment.push_back("XDG_RUNTIME_DIR=" + runtime().string());
    auto game = startGame(environment);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 1);
    std::string errors = game->standardError();
    EXPECT_TRUE(contains(errors, "the video driver \"wayland\" could not start: ")) << errors;
    EXPECT_TRUE(contains(errors, "Window Creation Error.")) << errors;
    EXPECT_FALSE(contains(errors, "Fullscreen")) << errors;
    EXPECT_FALSE(contains(errors, "Program Will Now Close.")) << errors;
    EXPECT_FALSE(fs::exists(results()));
}

TEST_F(Desktop, AnXServerWithoutOpenGlShowsTheWindowErrorWithSdlsReason) {
    XvfbServer server(640, 480, {"-extension", "GLX"});
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    auto game = startGame(environmentOn(server));

    // The box is on the screen, and the reason is on standard error beside its text.
    Window box = x.waitForWindow("ERROR", kStartSeconds);
    ASSERT_NE(box, 0u) << game->standardError();
    std::string errors = game->standardError();
    EXPECT_TRUE(contains(errors, "SDL_CreateWindow failed: GLX")) << errors;
    EXPECT_TRUE(contains(errors, "Window Creation Error.")) << errors;
    EXPECT_FALSE(contains(errors, "Fullscreen")) << errors;

    x.askToClose(box);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 1);
    EXPECT_FALSE(fs::exists(results()));
}

TEST_F(Desktop, LosingTheDisplayEndsTheGameWithinTwoSecondsWithTheResultsSaved) {
    for (bool serverEnds : {false, true}) {
        SCOPED_TRACE(serverEnds ? "the X server ends" : "the window's connection is killed");
        std::vector<uint8_t> seed = seedResultsFile();
        XvfbServer server(640, 480);
        ASSERT_TRUE(server.ok()) << kNoXvfb;
        auto game = startGame(environmentOn(server));
        {
            XConnection x(server.name());
            ASSERT_TRUE(x.ok());
            Window window = windowShowingAPicture(x, *game);
            ASSERT_NE(window, 0u);
            // Changing the file now would show whether it is written again from the tables.
            fs::remove(results());
            if (!serverEnds) {
                x.killClientOf(window);
            }
        }
        Clock::time_point lost = Clock::now();
        if (serverEnds) {
            server.stop();
        }
        std::optional<int> status = game->waitForExit(2.0);
        double seconds = secondsSince(lost);
        ASSERT_TRUE(status.has_value()) << "still running after losing the display";
        EXPECT_EQ(*status, 0);
        EXPECT_LE(seconds, 2.0);
        EXPECT_TRUE(contains(game->standardError(), "connection to the display was lost"))
            << game->standardError();
        EXPECT_EQ(bytesOf(results()), seed);
    }
}

TEST_F(Desktop, ADisplayLostWhenTheResultsCannotBeSavedEndsWithAFailure) {
    // Where the results file should go there is a directory: nothing can replace it.
    fs::create_directories(results());
    XvfbServer server(640, 480);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    auto game = startGame(environmentOn(server));
    {
        XConnection x(server.name());
        ASSERT_TRUE(x.ok());
        Window window = windowShowingAPicture(x, *game);
        ASSERT_NE(window, 0u);
        x.killClientOf(window);
    }
    std::optional<int> status = game->waitForExit(2.0);
    ASSERT_TRUE(status.has_value()) << "still running after losing the display";
    EXPECT_EQ(*status, 1);
    EXPECT_TRUE(contains(game->standardError(), "the results could not be saved"))
        << game->standardError();
    EXPECT_TRUE(fs::is_directory(results()));
}

TEST_F(Desktop, TheWindowOpensAtTheFramesSizeAndGrowsWithSharpPixels) {
    XvfbServer server(1600, 1200, kNoKeyRepeat);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    auto game = startGame(environmentOn(server));
    Window fullScreen = x.waitForWindow(kWindowTitle, kStartSeconds);
    ASSERT_NE(fullScreen, 0u) << game->standardError();
    EXPECT_EQ(x.sizeOf(fullScreen), std::make_pair(1600, 1200));

    // F1: the game reopens in a window of the frame's size, which the window manager may resize.
    Window window = switchWithF1(server, x, fullScreen);
    ASSERT_NE(window, 0u) << game->standardError();
    EXPECT_EQ(x.sizeOf(window), std::make_pair(640, 480));
    XConnection::SizeHints hints = x.sizeHintsOf(window);
    EXPECT_TRUE(hints.maxWidth == 0 || hints.maxWidth >= 1280) << hints.maxWidth;
    EXPECT_TRUE(hints.maxHeight == 0 || hints.maxHeight >= 960) << hints.maxHeight;
    EXPECT_EQ(hints.minWidth, 320);
    EXPECT_EQ(hints.minHeight, 240);

    // Dragged to twice the size, the frame fills it with every pixel doubled, not blurred. A
    // capture may catch a frame half drawn, so a few are taken.
    x.moveAndResize(window, 0, 0, 1280, 960);
    bool doubled = false;
    int width = 0;
    int height = 0;
    for (int attempt = 0; attempt < 50 && !doubled; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<uint8_t> rgb = x.capture(window, width, height);
        doubled = width == 1280 && height == 960 && everyPixelDoubled(rgb, width, height);
    }
    EXPECT_TRUE(doubled) << width << " x " << height;

    x.askToClose(window);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(fs::exists(results()));
}

TEST_F(Desktop, AWindowReopensAfterFullScreenAtTheSizeAndPlaceThePlayerGaveIt) {
    XvfbServer server(1920, 1200, kNoKeyRepeat);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    auto game = startGame(environmentOn(server), {"--windowed"});
    Window window = windowShowingAPicture(x, *game);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(x.sizeOf(window), std::make_pair(640, 480));
    EXPECT_EQ(x.positionOf(window), std::make_pair((1920 - 640) / 2, (1200 - 480) / 2));

    // F1 to full-screen and F1 back: the window that comes back is the one the player left.
    auto toggleTwice = [&](Window from) {
        Window fullScreen = switchWithF1(server, x, from);
        if (fullScreen == 0) {
            ADD_FAILURE() << "no full-screen window\n" << game->standardError();
            return fullScreen;
        }
        EXPECT_EQ(x.sizeOf(fullScreen), std::make_pair(1920, 1200));
        Window back = switchWithF1(server, x, fullScreen);
        if (back == 0) {
            ADD_FAILURE() << "no window back from full-screen\n" << game->standardError();
        }
        return back;
    };
    // Waits until the game draws for the window's new size: it has seen the resize.
    auto waitForSize = [&](Window w, int width, int height) {
        Clock::time_point start = Clock::now();
        while (secondsSince(start) < kStartSeconds) {
            int shownWidth = 0;
            int shownHeight = 0;
            std::vector<uint8_t> rgb = x.capture(w, shownWidth, shownHeight);
            if (shownWidth == width && shownHeight == height &&
                everyPixelDoubled(rgb, shownWidth, shownHeight)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };

    x.moveAndResize(window, 300, 120, 1280, 960);
    ASSERT_TRUE(waitForSize(window, 1280, 960)) << "the game never drew for the new size\n"
                                                << game->standardError();
    Window back = toggleTwice(window);
    ASSERT_NE(back, 0u);
    EXPECT_EQ(x.sizeOf(back), std::make_pair(1280, 960));
    EXPECT_EQ(x.positionOf(back), std::make_pair(300, 120));

    // Left where no screen shows it, the window comes back at its size, centred on the screen.
    // The game learns of the move before the F1 that follows it: X delivers events in order.
    x.moveAndResize(back, 5000, 3000, 1280, 960);
    Window centred = toggleTwice(back);
    ASSERT_NE(centred, 0u);
    EXPECT_EQ(x.sizeOf(centred), std::make_pair(1280, 960));
    EXPECT_EQ(x.positionOf(centred), std::make_pair((1920 - 1280) / 2, (1200 - 960) / 2));

    x.askToClose(centred);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 0);
}
