// The built game where it meets real desktops: no graphical session, a video driver that cannot
// start, an X server without OpenGL, a display lost while playing, and a window the player
// resizes. Each case runs the real binary on a private Xvfb (or none) with an environment of
// its own.
#include "tests/support/desktop_fixture.h"
#include "tests/support/ended_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = DesktopClock;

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
// Nothing when the capture is not of that size (a window gone, or not yet at its size).
std::vector<uint8_t> unselectedRootEntries(const std::vector<uint8_t>& rgb) {
    constexpr size_t kRowBytes = 640 * 3;
    if (rgb.size() != 480 * kRowBytes) {
        return {};
    }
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
    // The language a player chose in the menu, as the settings keep it.
    const fs::path chosen = root() / "chosen";
    fs::create_directories(chosen / "brikavela");
    std::ofstream(chosen / "brikavela/settings.ini") << "[interface]\nlanguage = en\n";
    const std::string keptEnglish = "XDG_CONFIG_HOME=" + chosen.string();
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
        {"English chosen in the menu, under C", {"LANG=C", keptEnglish}, {}, true},
        {"--language ru over English chosen in the menu",
         {keptEnglish},
         {"--language", "ru"},
         false},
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
    // An SSH shell or a service has no display; some have a runtime directory, some none, and a
    // driver may be named where there is nothing for it to show on.
    struct Session {
        const char* what;
        std::vector<std::string> variables;
        bool waylandTried; // the line names Wayland
    };
    const Session sessions[] = {
        {"without a runtime directory", {}, false},
        {"with a runtime directory", {"XDG_RUNTIME_DIR=" + runtime().string()}, true},
        {"x11 named", {"SDL_VIDEODRIVER=x11"}, false},
        {"wayland named",
         {"SDL_VIDEODRIVER=wayland", "XDG_RUNTIME_DIR=" + runtime().string()},
         true},
    };
    // What a save killed mid-way left: nothing is written, or swept, where no game can be shown.
    const fs::path stale =
        work() / ("results.dat.brik-save." + std::to_string(endedProcessId()) + ".q1W2e3");
    std::ofstream(stale, std::ios::binary) << std::string(10320, 'x');
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.what);
        std::vector<std::string> environment = bareEnvironment();
        environment.insert(environment.end(), session.variables.begin(), session.variables.end());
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
        EXPECT_EQ(contains(lines[0], "wayland"), session.waylandTried) << errors;
        EXPECT_FALSE(fs::exists(results()));
        EXPECT_TRUE(fs::exists(stale));
    }
}

// On an X desktop with a driver named that cannot start there, the box shows on the X display.
TEST_F(Desktop, ANamedDriverThatCannotStartGivesItsReasonAndNoFullScreenQuestion) {
    XvfbServer server(640, 480);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    std::vector<std::string> environment = environmentOn(server);
    environment.push_back("SDL_VIDEODRIVER=wayland");
    environment.push_back("XDG_RUNTIME_DIR=" + runtime().string());
    auto game = startGame(environment);
    Window box = x.waitForWindow("ERROR", kStartSeconds);
    ASSERT_NE(box, 0u) << game->standardError();
    x.askToClose(box);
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

// On an X server that shares memory with the game, the game scales the frame and puts the picture
// on the window itself; on one that does not (a display across the network), OpenGL scales it.
// Both show the same sharp picture.
TEST_F(Desktop, TheWindowOpensAtTheFramesSizeAndGrowsWithSharpPixels) {
    for (const bool sharedMemory : {true, false}) {
        SCOPED_TRACE(sharedMemory ? "memory shared with the X server" : "no memory shared");
        fs::remove_all(root() / ".config"); // the window the last round left is not where it starts
        std::vector<std::string> arguments = kNoKeyRepeat;
        if (!sharedMemory) {
            arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
        }
        XvfbServer server(1600, 1200, arguments);
        ASSERT_TRUE(server.ok()) << kNoXvfb;
        XConnection x(server.name());
        ASSERT_TRUE(x.ok());
        auto game = startGame(environmentOn(server));
        Window fullScreen = x.waitForWindow(kWindowTitle, kStartSeconds);
        ASSERT_NE(fullScreen, 0u) << game->standardError();
        EXPECT_EQ(x.sizeOf(fullScreen), std::make_pair(1600, 1200));

        // F1: the game reopens in a window of the frame's size, which the window manager may
        // resize.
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
}

namespace {

// A committed replay of a finished classic game, copied where a game is started.
const fs::path kSharedReplay = fs::path(BRIK_JOURNAL_DIR) / "classic.replay";

} // namespace

// A replay file the game cannot play is named in one line with why (in the interface's language),
// the exit status is 2, and nothing is opened or written.
TEST_F(Desktop, AReplayFileItCannotPlaySaysWhyInOneLineAndExitsTwo) {
    std::vector<uint8_t> good = bytesOf(kSharedReplay);
    ASSERT_GT(good.size(), 100u);
    std::vector<uint8_t> damaged = good;
    damaged[good.size() / 2] ^= 0x10;
    std::vector<uint8_t> newer = good;
    newer[17] = 9;
    const std::vector<uint8_t> foreign = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
    const std::vector<uint8_t> cut(good.begin(), good.begin() + 100);
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        std::vector<std::string> language;
        std::string says;
    } cases[] = {
        {"damaged.replay", damaged, {}, "файл повтора damaged.replay испорчен"},
        {"damaged.replay",
         damaged,
         {"--language", "en"},
         "the replay file damaged.replay is damaged"},
        {"cut.replay", cut, {}, "файл повтора cut.replay испорчен"},
        {"newer.replay", newer, {}, "newer.replay - повтор более новой версии Brikavela"},
        {"picture.png", foreign, {}, "picture.png - не файл повтора Brikavela"},
        {"empty.replay", {}, {}, "empty.replay - не файл повтора Brikavela"},
        {"missing.replay",
         {},
         {},
         "не удалось прочитать missing.replay: No such file or directory"},
        {"folder", {}, {}, "folder - это каталог, а не файл повтора"},
        {"huge.replay", {}, {}, "huge.replay слишком велик для файла повтора"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const fs::path path = work() / c.file;
        if (std::string(c.file) == "folder") {
            fs::create_directories(path);
        } else if (std::string(c.file) == "huge.replay") {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(good.data()), static_cast<long>(good.size()));
            fs::resize_file(path, 5 * 1024 * 1024);
        } else if (std::string(c.file) != "missing.replay") {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.bytes.data()),
                       static_cast<long>(c.bytes.size()));
        }
        std::vector<std::string> arguments = c.language;
        arguments.insert(arguments.end(), {"--replay", c.file});
        auto game = startGame(bareEnvironment(), arguments);
        std::optional<int> status = game->waitForExit(kStartSeconds);
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_EQ(*status, 2);
        const std::vector<std::string> lines = linesOf(game->standardError());
        ASSERT_EQ(lines.size(), 1u) << game->standardError();
        EXPECT_EQ(lines[0], "brikavela: " + c.says);
        EXPECT_FALSE(fs::exists(results()));
    }
}

// A shared replay plays alone on a desktop, faster while the right arrow is held, and the game
// ends with it; shown again, Escape ends it at once. No results file appears.
TEST_F(Desktop, AReplayFilePlaysAloneAndEndsWithItsGameOrOnEscape) {
    fs::copy_file(kSharedReplay, work() / "shared.replay");
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "to its end");
        XvfbServer server(640, 480);
        ASSERT_TRUE(server.ok()) << kNoXvfb;
        auto game = startGame(environmentOn(server), {"--windowed", "--replay", "shared.replay"});
        XConnection x(server.name());
        ASSERT_TRUE(x.ok());
        Window window = windowShowingAPicture(x, *game);
        ASSERT_NE(window, 0u);
        ASSERT_TRUE(x.waitForFocus(window, kStartSeconds));
        Clock::time_point start = Clock::now();
        std::optional<int> status;
        if (escape) {
            // Held until the game ends: a press let go of before the next frame is lost, as the
            // key tables have it.
            sendKey(server, "keydown", "Escape");
            status = game->waitForExit(kStartSeconds);
            sendKey(server, "keyup", "Escape");
        } else {
            // The game lasted 8.5 s and its end holds 9 s more; held, the arrow plays it 8 times
            // faster, which a busy machine may slow (a step counts 250 ms at most).
            sendKey(server, "keydown", "Right");
            status = game->waitForExit(60);
            sendKey(server, "keyup", "Right");
        }
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_EQ(*status, 0) << game->standardError();
        EXPECT_LT(secondsSince(start), escape ? 3.0 : 16.0);
        EXPECT_FALSE(fs::exists(results()));
        EXPECT_FALSE(fs::exists(work() / "results.dat.replays"));
    }
}

TEST_F(Desktop, AWindowResizedPastTheScreenComesBackWithinIt) {
    XvfbServer server(640, 480);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    auto game = startGame(environmentOn(server), {"--windowed"});
    Window window = windowShowingAPicture(x, *game);
    ASSERT_NE(window, 0u);
    // Many times, so that some land while a frame is being presented.
    for (int resize = 0; resize < 40; ++resize) {
        int side = resize % 2 == 0 ? 32767 : 16384;
        x.moveAndResize(window, 0, 0, side, side);
        std::this_thread::sleep_for(std::chrono::milliseconds(resize % 7 * 3));
    }
    bool within = false;
    std::pair<int, int> size;
    for (int look = 0; look < 100 && !within; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        size = x.sizeOf(window);
        within = size.first <= 640 && size.second <= 480;
    }
    game->waitForExit(0);
    ASSERT_FALSE(game->ended()) << "ended by signal " << game->endingSignal() << "\n"
                                << game->standardError();
    EXPECT_TRUE(within) << size.first << " x " << size.second;
    x.moveAndResize(window, 0, 0, 320, 240);
    EXPECT_NE(windowShowingAPicture(x, *game), 0u);

    x.askToClose(window);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 0);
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

namespace {

// Where the game keeps the player's settings for a desktop whose home is root.
fs::path settingsFileUnder(const fs::path& root) {
    return root / ".config/brikavela/settings.ini";
}

std::string textOf(const fs::path& path) {
    const std::vector<uint8_t> bytes = bytesOf(path);
    return {bytes.begin(), bytes.end()};
}

} // namespace

// A player who switched to a window and gave it a size finds the next start in that window, at
// that size: the settings file keeps both.
TEST_F(Desktop, TheNextStartOpensTheWindowThePlayerLeft) {
    XvfbServer server(1920, 1200, kNoKeyRepeat);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    auto game = startGame(environmentOn(server));
    Window fullScreen = windowShowingAPicture(x, *game);
    ASSERT_NE(fullScreen, 0u);
    EXPECT_EQ(x.sizeOf(fullScreen), std::make_pair(1920, 1200));
    Window window = switchWithF1(server, x, fullScreen);
    ASSERT_NE(window, 0u) << game->standardError();
    x.moveAndResize(window, 100, 100, 1280, 960);
    bool drawn = false;
    for (int attempt = 0; attempt < 150 && !drawn; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgb = x.capture(window, width, height);
        drawn = width == 1280 && height == 960 && everyPixelDoubled(rgb, width, height);
    }
    ASSERT_TRUE(drawn) << "the game never drew for the new size\n" << game->standardError();
    x.askToClose(window);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 0) << game->standardError();
    EXPECT_EQ(textOf(settingsFileUnder(root())), "[window]\nstart = window\nsize = 1280x960\n");

    auto again = startGame(environmentOn(server));
    Window reopened = windowShowingAPicture(x, *again);
    ASSERT_NE(reopened, 0u) << again->standardError();
    EXPECT_EQ(x.sizeOf(reopened), std::make_pair(1280, 960));
    x.askToClose(reopened);
    status = again->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 0);
}

// A settings file with a line the game cannot read starts the game as it always starts (full
// screen, its own options), with one line on standard error naming the file and the line, and
// the file is left as the player wrote it.
TEST_F(Desktop, ADamagedSettingsFileStartsWithTheDefaultsAndOneLineNamingIt) {
    XvfbServer server(1024, 768, kNoKeyRepeat);
    ASSERT_TRUE(server.ok()) << kNoXvfb;
    XConnection x(server.name());
    ASSERT_TRUE(x.ok());
    const fs::path settings = settingsFileUnder(root());
    fs::create_directories(settings.parent_path());
    const std::string written = "[window]\nstart = somewhere else\n";
    std::ofstream(settings, std::ios::binary) << written;
    auto game = startGame(environmentOn(server));
    Window window = windowShowingAPicture(x, *game);
    ASSERT_NE(window, 0u) << game->standardError();
    EXPECT_EQ(x.sizeOf(window), std::make_pair(1024, 768));
    x.askToClose(window);
    std::optional<int> status = game->waitForExit(kStartSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_EQ(*status, 0);
    const std::vector<std::string> lines = linesOf(game->standardError());
    ASSERT_EQ(lines.size(), 1u) << game->standardError();
    EXPECT_TRUE(contains(lines[0], settings.string())) << lines[0];
    EXPECT_TRUE(contains(lines[0], "line 2: start = somewhere else")) << lines[0];
    EXPECT_EQ(textOf(settings), written);
}
