// A fixture for tests of a built program on a private X server (or none): its working directory,
// the environment a session gives it, keys pressed on its window, and what it leaves behind.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The game's window title.
inline constexpr const char* kWindowTitle = "Brikavela v1.0";
// Long enough for a sanitizer build on a loaded machine to start; a game that does not end by
// then never will.
inline constexpr double kStartSeconds = 15;
inline constexpr const char* kNoXvfb =
    "Xvfb did not start (scripts/install-deps --test installs it)";
// Xvfb's arguments for a keyboard that repeats no key within a test: a held key is one press.
inline const std::vector<std::string> kNoKeyRepeat = {"-ardelay", "3600000"};

using DesktopClock = std::chrono::steady_clock;

// Seconds since a moment of the test.
double secondsSince(DesktopClock::time_point start);

// The whole contents of a file (empty when it cannot be read).
std::vector<uint8_t> bytesOf(const std::filesystem::path& path);

bool contains(const std::string& text, const std::string& part);

// Every line of a text.
std::vector<std::string> linesOf(const std::string& text);

// The game's window once it shows something other than black (it presents frames from its main
// loop); 0, with the failure recorded, when it never does.
Window windowShowingAPicture(XConnection& x, ChildProcess& game);

class Desktop : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path root() const { return root_; }
    std::filesystem::path work() const { return root_ / "work"; }
    std::filesystem::path runtime() const { return root_ / "runtime"; }
    std::filesystem::path results() const { return work() / "results.dat"; }

    // What a session outside any desktop has: no display variables at all. Sanitizer settings
    // pass through, so a sanitizer build of the game reports as the tests do.
    std::vector<std::string> bareEnvironment() const;

    // The bare environment with DISPLAY naming the server.
    std::vector<std::string> environmentOn(const XvfbServer& server) const;

    // Starts a program (argv[0], with the rest of argv) in work(), its standard error kept in
    // the file errors of root() for standardError() unless the streams say otherwise.
    std::unique_ptr<ChildProcess> startProgram(const std::vector<std::string>& argv,
                                               const std::vector<std::string>& environment,
                                               const ChildStreams& streams = {},
                                               const std::string& errors = "stderr.txt");

    // Starts the built game with these arguments, as startProgram does.
    std::unique_ptr<ChildProcess> startGame(const std::vector<std::string>& environment,
                                            const std::vector<std::string>& arguments = {},
                                            const std::string& errors = "stderr.txt");

    // Presses or lets go of a key (an xdotool key name, "shift+l" for two at once) the way a
    // keyboard does (XTEST), on the focused window.
    void sendKey(const XvfbServer& server, const char* action, const char* key);

    // Presses a key and lets go of it, holding it down for a moment as a finger does. On a
    // server of kNoKeyRepeat the hold is one press however long it takes.
    void pressKey(const XvfbServer& server, const char* key);

    // Switches with F1 from the game's window `from` and returns the window that replaces it; 0,
    // with the failure recorded, when none comes. F1 is held down until the new window is there,
    // as a finger holds it until the screen changes (a loaded machine may take long for a
    // frame). On a server of kNoKeyRepeat, however long it is held it is one press.
    Window switchWithF1(const XvfbServer& server, XConnection& x, Window from);

    // A results file unlike the default one, so a save of the tables in memory can be told from
    // a fresh default.
    std::vector<uint8_t> seedResultsFile();

  private:
    std::unique_ptr<ScratchDirectory> scratch_;
    std::filesystem::path root_;
};
