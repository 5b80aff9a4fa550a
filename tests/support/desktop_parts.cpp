#include "tests/support/desktop_parts.h"

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

// How long a part may take to come up on a loaded machine.
constexpr double kPartStartSeconds = 15;
constexpr auto kPollInterval = std::chrono::milliseconds(20);

using Clock = std::chrono::steady_clock;

double secondsFrom(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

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
        process_->waitForExit(0);
        std::this_thread::sleep_for(kPollInterval);
    }
}

WindowManager::~WindowManager() = default;

std::string WindowManager::log() const {
    return process_ ? process_->standardError() : std::string();
}
