// The parts of a real desktop a test starts for itself beside its private X server: a window
// manager (openbox), a sound server (PulseAudio with a null sink) and a Wayland compositor
// (weston on the X server). Each runs until it is destroyed.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/xvfb_server.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Openbox managing the server's screen, with its own configuration (the Debian default).
class WindowManager {
  public:
    // home: a directory of the test's that openbox may take as its home.
    WindowManager(const XvfbServer& server, const std::filesystem::path& home);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // True once openbox manages the screen (it has said so on the root window).
    bool ok() const { return ok_; }
    // What openbox wrote on standard error, for a failure's message.
    std::string log() const;

  private:
    std::unique_ptr<ChildProcess> process_;
    bool ok_ = false;
};

// Why a part could not be started: the package that brings it.
inline constexpr const char* kNoOpenbox =
    "openbox did not start (scripts/install-deps --test installs it)";
