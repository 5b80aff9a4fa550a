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

// A private PulseAudio server whose one output is a null sink, named "game": what is played there
// can be recorded from its monitor. Its socket lies in the directory given.
class SoundServer {
  public:
    explicit SoundServer(const std::filesystem::path& directory);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // True once the server takes connections.
    bool ok() const { return ok_; }
    // Ends the server, as a crash or `pulseaudio -k` would; start() brings it back on the same
    // socket.
    void stop();
    bool start();

    // What a client sets to use this server and no other (PULSE_SERVER, and no autospawn).
    std::vector<std::string> clientEnvironment() const;
    std::string log() const;

  private:
    std::filesystem::path directory_;
    std::unique_ptr<ChildProcess> process_;
    int starts_ = 0;
    bool ok_ = false;
};

// Records what the sound server's null sink plays (from its monitor, 16-bit stereo at 44.1 kHz)
// for as long as it lives; the constructor returns once the first samples have arrived.
class SinkRecording {
  public:
    SinkRecording(const SoundServer& server, const std::filesystem::path& file);
    ~SinkRecording();
    SinkRecording(const SinkRecording&) = delete;
    SinkRecording& operator=(const SinkRecording&) = delete;

    // Ends the recording and gives the loudest sample recorded (0 for silence, 32767 at most) and
    // how many samples there were.
    int stopAndTakePeak(size_t& samples);
    // What the recorder said, for a failure's message.
    const std::string& log() const { return log_; }

  private:
    std::filesystem::path file_;
    std::string log_;
    std::unique_ptr<ChildProcess> process_;
};

// Weston on the X server (its X11 backend: one output shown in an X window), with its desktop
// shell, serving Wayland clients on a socket in the runtime directory given.
class Compositor {
  public:
    Compositor(const XvfbServer& server, const std::filesystem::path& runtimeDirectory, int width,
               int height);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // True once it takes Wayland clients.
    bool ok() const { return ok_; }
    // Ends the compositor, as the end of a Wayland session does.
    void stop();

    // What a client sets to use this compositor natively, with no X display (WAYLAND_DISPLAY and
    // XDG_RUNTIME_DIR).
    std::vector<std::string> clientEnvironment() const;
    // The X window that shows the compositor's output; 0 until it is there.
    Window outputWindow(XConnection& x) const;
    std::string log() const;

  private:
    std::filesystem::path runtime_;
    std::unique_ptr<ChildProcess> process_;
    bool ok_ = false;
};

// Why a part could not be started: the package that brings it.
inline constexpr const char* kNoOpenbox =
    "openbox did not start (scripts/install-deps --test installs it)";
inline constexpr const char* kNoWeston =
    "weston did not start (scripts/install-deps --test installs it)";
inline constexpr const char* kNoPulseAudio = "PulseAudio did not start (scripts/install-deps "
                                             "--test installs pulseaudio and pulseaudio-utils)";
