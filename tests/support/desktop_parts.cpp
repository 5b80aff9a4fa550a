/*
 * Runs the programs a desktop test needs around the game: a window manager, a sound server with a
 * recorder on its output, and a Wayland compositor drawn inside an X server. Each class starts its
 * program through ChildProcess with an environment of its own, then polls until the program really
 * answers, ends or runs out of time. For the window manager, sound server and compositor, ok_
 * becomes true only after that answer. A SinkRecording needs a SoundServer that is already up,
 * since it connects as one of its clients.
 */
#include "tests/support/desktop_parts.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// How long a part may take to come up on a loaded machine.
constexpr double kPartStartSeconds = 15;
// The pause between two looks at a starting program: short enough not to slow the tests, long
// enough not to take the processor from the program being waited for.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time neither cuts a wait short nor
// stretches it.
double secondsFrom(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

// HOME and XDG_CONFIG_HOME point into the test's own directory, which keeps the user's openbox
// settings from changing how windows behave. The constructor returns once a window manager is seen
// on the server, or without setting ok_ when that does not happen.
WindowManager::WindowManager(const XvfbServer& server, const fs::path& home) {
    fs::create_directories(home);
    const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + home.string(),
                                                  "DISPLAY=" + server.name(),
                                                  "XDG_CONFIG_HOME=" + (home / "config").string()};
    process_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/openbox", "--sm-disable"},
                                       environment, home.string(), (home / "openbox.log").string());
    XConnection x(server.name());
    const Clock::time_point start = Clock::now();
    while (x.ok() && !process_->ended() && secondsFrom(start) < kPartStartSeconds) {
        if (x.windowManagerRunning()) {
            ok_ = true;
            return;
        }
        // A wait of zero seconds does not block, but it reaps a child that has exited, and that is
        // what makes ended() true. Without it a program that failed at once would be waited for
        // the full 15 seconds.
        process_->waitForExit(0);
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Nothing asks openbox to quit: releasing process_ kills it if it still runs.
WindowManager::~WindowManager() = default;

std::string WindowManager::log() const {
    return process_ ? process_->standardError() : std::string();
}

namespace {

// Whether a program listens on the Unix socket at path.
bool socketListens(const fs::path& path) {
    // Connecting is the test, not the presence of the socket file: the file exists before the
    // server listens and can outlive a server that died.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The structure was zeroed and the last byte is never written, so the path stays null-ended. A
    // path longer than sun_path holds is cut, so the test directories must stay short.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool listens =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return listens;
}

} // namespace

// The client settings are written before the first start, so they are there for any client that
// clientEnvironment() sends to this directory.
SoundServer::SoundServer(const fs::path& directory) : directory_(directory) {
    fs::create_directories(directory_);
    // A client that cannot reach this server must not start one of its own.
    std::ofstream(directory_ / "client.conf") << "autospawn = no\n";
    start();
}

SoundServer::~SoundServer() {
    stop();
}

// Can be called again to restart the server: the socket path stays the same, so environments
// already handed out remain valid, and each start writes a log with a new number instead of
// overwriting the last one.
bool SoundServer::start() {
    stop();
    const std::string socket = (directory_ / "native").string();
    const std::vector<std::string> environment = {
        "PATH=/usr/bin:/bin", "HOME=" + directory_.string(),
        "PULSE_RUNTIME_PATH=" + directory_.string(), "PULSE_STATE_PATH=" + directory_.string()};
    // No configuration of the machine's: one protocol socket and one null sink, never idle.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            "/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
            "--disable-shm=yes", "--use-pid-file=no", "--log-target=stderr", "-L",
            "module-native-protocol-unix socket=" + socket + " auth-anonymous=1", "-L",
            "module-null-sink sink_name=game"},
        environment, directory_.string(),
        (directory_ / ("pulseaudio-" + std::to_string(++starts_) + ".log")).string());
    const Clock::time_point begun = Clock::now();
    while (!process_->ended() && secondsFrom(begun) < kPartStartSeconds) {
        if (socketListens(socket)) {
            ok_ = true;
            return true;
        }
        process_->waitForExit(0);
        std::this_thread::sleep_for(kPollInterval);
    }
    // The process is kept after a failed start so that log() can still tell why; the next stop()
    // releases it.
    ok_ = false;
    return false;
}

// Asks the server to end and gives it up to 15 seconds; the reset then kills it if it is still
// there. The reset also makes log() return an empty string, so read the log before stopping.
void SoundServer::stop() {
    if (process_ && !process_->ended()) {
        ::kill(process_->pid(), SIGTERM);
        process_->waitForExit(kPartStartSeconds);
    }
    process_.reset();
    ok_ = false;
}

// Built from the directory alone, so it is the same whether the server runs or not. The entries
// are meant to be added to a client's environment.
std::vector<std::string> SoundServer::clientEnvironment() const {
    return {"PULSE_SERVER=unix:" + (directory_ / "native").string(),
            "PULSE_CLIENTCONFIG=" + (directory_ / "client.conf").string()};
}

std::string SoundServer::log() const {
    return process_ ? process_->standardError() : std::string();
}

// Records the monitor of the null sink named "game", which carries whatever clients play into it,
// as raw samples written straight to the file through the recorder's standard output.
SinkRecording::SinkRecording(const SoundServer& server, const fs::path& file) : file_(file) {
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
    for (const std::string& setting : server.clientEnvironment()) {
        environment.push_back(setting);
    }
    // Truncating matters for the wait below, which takes a size above 0 as the sign that this
    // recording has begun; samples left by an earlier one would end it at once.
    const int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ChildStreams streams;
    streams.output = {ChildStream::Descriptor, out};
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/parec", "-d", "game.monitor", "--format=s16le",
                                 "--rate=44100", "--channels=2", "--latency-msec=20"},
        environment, file.parent_path().string(), file.string() + ".log", streams);
    ::close(out);
    // The recorder takes a second or two to deliver its first samples: the recording starts then.
    const Clock::time_point begun = Clock::now();
    // With an error code file_size does not throw; on failure it returns the largest value, which
    // is not 0 and so ends the wait.
    std::error_code none;
    while (!process_->ended() && secondsFrom(begun) < kPartStartSeconds &&
           fs::file_size(file_, none) == 0) {
        process_->waitForExit(0);
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Stops the recorder if the test did not. After an explicit stop this only reads the file again.
SinkRecording::~SinkRecording() {
    size_t ignored = 0;
    stopAndTakePeak(ignored);
}

// The recorder must have ended before the file is read, or its last samples could be missing. Left
// and right are counted separately, so one second of sound is 88200 samples; an empty or
// unreadable file gives a peak and a count of 0.
int SinkRecording::stopAndTakePeak(size_t& samples) {
    if (process_ && !process_->ended()) {
        ::kill(process_->pid(), SIGTERM);
        process_->waitForExit(kPartStartSeconds);
    }
    std::ifstream in(file_, std::ios::binary);
    if (process_) {
        log_ = process_->standardError();
    }
    int peak = 0;
    samples = 0;
    uint8_t sample[2];
    while (in.read(reinterpret_cast<char*>(sample), 2)) {
        // Low byte first, then narrowed to 16 bits to recover the sign: bytes 00 80 give 0x8000,
        // which is -32768. Its magnitude 32768 fits an int but not an int16_t, so the peak is kept
        // as an int.
        const int value = static_cast<int16_t>(sample[0] | sample[1] << 8);
        peak = std::max(peak, value < 0 ? -value : value);
        ++samples;
    }
    return peak;
}

namespace {

// Used in three places that must agree: the argument to weston, the path polled for a listener and
// the clients' WAYLAND_DISPLAY.
constexpr const char* kWaylandSocket = "wayland-brik";
// Must equal the title weston gives its output window, or the constructor never finds the window
// and waits out its time.
constexpr const char* kOutputTitle = "Weston Compositor - screen0";

} // namespace

Compositor::Compositor(const XvfbServer& server, const fs::path& runtimeDirectory, int width,
                       int height)
    : runtime_(runtimeDirectory) {
    fs::create_directories(runtime_);
    // Wayland's runtime directory belongs to its user alone.
    fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
    const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + runtime_.string(),
                                                  "XDG_RUNTIME_DIR=" + runtime_.string(),
                                                  "DISPLAY=" + server.name()};
    // Wayland clients repeat held keys themselves, at the compositor's rate: as on a server of
    // kNoKeyRepeat, a key held down within a test is one press however long the test holds it.
    const fs::path config = runtime_ / "weston.ini";
    std::ofstream(config) << "[keyboard]\nrepeat-delay=3600000\nrepeat-rate=1\n";
    // Standard output and error go to the same file, so log() shows both. The file lies beside the
    // runtime directory, not in it.
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{
            "/usr/bin/weston", "--backend=x11-backend.so", "--config=" + config.string(),
            std::string("--socket=") + kWaylandSocket, "--width=" + std::to_string(width),
            "--height=" + std::to_string(height), "--idle-time=0"},
        environment, runtime_.string(), (runtime_.parent_path() / "weston.log").string(),
        ChildStreams{{ChildStream::Null}, {ChildStream::ErrorFile}, {ChildStream::ErrorFile}});
    const Clock::time_point begun = Clock::now();
    XConnection x(server.name());
    while (x.ok() && !process_->ended() && secondsFrom(begun) < kPartStartSeconds) {
        // Both are needed: clients connect through the socket, while the test looks at the picture
        // and sends keys through the X window.
        if (socketListens(runtime_ / kWaylandSocket) && outputWindow(x) != 0) {
            ok_ = true;
            return;
        }
        process_->waitForExit(0);
        std::this_thread::sleep_for(kPollInterval);
    }
}

Compositor::~Compositor() {
    stop();
}

// Unlike SoundServer::stop() this keeps process_, so log() still works afterwards. A second call,
// such as the destructor's, sends no signal to a compositor that has ended.
void Compositor::stop() {
    if (process_ && !process_->ended()) {
        ::kill(process_->pid(), SIGTERM);
        process_->waitForExit(kPartStartSeconds);
    }
    ok_ = false;
}

// A client finds the socket by joining the two values, so it needs both.
std::vector<std::string> Compositor::clientEnvironment() const {
    return {std::string("WAYLAND_DISPLAY=") + kWaylandSocket,
            "XDG_RUNTIME_DIR=" + runtime_.string()};
}

// Looks with a wait of 0, because the constructor's loop does the waiting; that loop takes 0 as no
// window yet.
Window Compositor::outputWindow(XConnection& x) const {
    return x.waitForWindow(kOutputTitle, 0);
}

std::string Compositor::log() const {
    return process_ ? process_->standardError() : std::string();
}
