/*
 * Runs the built game, or another program, in a scratch directory on a private X server. SetUp
 * makes the directories, the environment functions build the variable list from nothing, and
 * startProgram hands both to a ChildProcess. Tests then wait for the game's window through an
 * XConnection and drive it with keys, each sent by a short xdotool run. Waits for windows,
 * pictures and tools are bounded by kStartSeconds.
 */
#include "tests/support/desktop_fixture.h"

#include "scores/high_scores.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace fs = std::filesystem;

namespace {

// How long a test holds a key down: several frames even of a slow sanitizer build.
constexpr int kKeyHoldMs = 300;

// Waits until the window shows something other than black. False when it never does.
bool waitForAPicture(XConnection& x, Window window) {
    DesktopClock::time_point start = DesktopClock::now();
    while (secondsSince(start) < kStartSeconds) {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgb = x.capture(window, width, height);
        // An empty capture has no byte other than 0, so it counts as black and the wait goes on.
        if (std::any_of(rgb.begin(), rgb.end(), [](uint8_t byte) { return byte != 0; })) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

} // namespace

double secondsSince(DesktopClock::time_point start) {
    return std::chrono::duration<double>(DesktopClock::now() - start).count();
}

std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A newline ends a line rather than starting another: "a\n\nb\n" gives "a", "" and "b", and an
    // empty text gives no lines.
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

// The window and its picture are waited for in turn, each with its own kStartSeconds. The game's
// standard error joins the failure message, since it may say why nothing came.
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

void Desktop::SetUp() {
    scratch_ = std::make_unique<ScratchDirectory>("brik_desktop");
    root_ = fs::current_path();
    fs::create_directories(work());
    fs::create_directories(runtime());
    // A session's runtime directory belongs to its user alone.
    ::chmod(runtime().c_str(), 0700);
}

void Desktop::TearDown() {
    scratch_.reset();
}

std::vector<std::string> Desktop::bareEnvironment() const {
    // ChildProcess passes on exactly this list, so whatever the program needs must be named here.
    // HOME is the test's own root, which keeps files sought under it apart from the user's.
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + root_.string(),
                                            "SDL_AUDIODRIVER=dummy",
                                            // Mesa's software renderer on a shared machine.
                                            "LP_NUM_THREADS=2"};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        // A variable that is not set adds no entry, rather than an empty one.
        if (auto variable = inheritedVariable(name)) {
            environment.push_back(*variable);
        }
    }
    return environment;
}

std::vector<std::string> Desktop::environmentOn(const XvfbServer& server) const {
    std::vector<std::string> environment = bareEnvironment();
    environment.push_back("DISPLAY=" + server.name());
    return environment;
}

std::unique_ptr<ChildProcess> Desktop::startProgram(const std::vector<std::string>& argv,
                                                    const std::vector<std::string>& environment,
                                                    const ChildStreams& streams,
                                                    const std::string& errors) {
    // The error file lies in root_, outside the program's working directory. It is truncated at
    // each start, so two programs running together need different names for errors.
    return std::make_unique<ChildProcess>(argv, environment, work().string(),
                                          (root_ / errors).string(), streams);
}

std::unique_ptr<ChildProcess> Desktop::startGame(const std::vector<std::string>& environment,
                                                 const std::vector<std::string>& arguments,
                                                 const std::string& errors) {
    std::vector<std::string> argv = {BRIK_GAME};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return startProgram(argv, environment, {}, errors);
}

void Desktop::sendKey(const XvfbServer& server, const char* action, const char* key) {
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "DISPLAY=" + server.name()};
    ChildProcess tool({BRIK_XDOTOOL, action, key}, environment, root_.string(),
                      (root_ / "xdotool.txt").string());
    // waitForExit gives nothing on a timeout or a signal, and that is unequal to 0 as well, so
    // these fail the test just as a bad exit status does.
    EXPECT_EQ(tool.waitForExit(kStartSeconds), 0) << tool.standardError();
}

void Desktop::pressKey(const XvfbServer& server, const char* key) {
    // The pause follows the release too, so the game has time to see the key up before a next
    // press; one call takes at least 600 ms.
    for (const char* action : {"keydown", "keyup"}) {
        sendKey(server, action, key);
        std::this_thread::sleep_for(std::chrono::milliseconds(kKeyHoldMs));
    }
}

Window Desktop::switchWithF1(const XvfbServer& server, XConnection& x, Window from) {
    // The key goes to whichever window has the focus, so F1 must wait until the game's window has
    // it.
    EXPECT_TRUE(x.waitForFocus(from, kStartSeconds));
    sendKey(server, "keydown", "F1");
    Window to = x.waitForWindow(kWindowTitle, kStartSeconds, from);
    // The release is sent even when no new window came, so F1 is not left held down on the server.
    sendKey(server, "keyup", "F1");
    return to;
}

std::vector<uint8_t> Desktop::seedResultsFile() {
    // The tables changed here are those of the test's own process; the game sees them only through
    // the file. Resetting first leaves the defaults in all but the entries set below, whatever an
    // earlier test did.
    resetHighScores();
    std::strcpy(classicHighScores[0].name, "Lost Display");
    classicHighScores[0].score = 4321;
    std::strcpy(colourHighScores[3].name, "Still Here");
    EXPECT_TRUE(saveHighScores(results().c_str()));
    // The bytes are read back from disk, so a test can compare them with the file after the game
    // has run.
    return bytesOf(results());
}
