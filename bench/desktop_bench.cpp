// The whole program on a desktop, measured from outside beside the floor program in one run:
// frames per second and CPU ms per frame of the menu, both games, the results screen, the name
// box after a game, the menu with the title at its slowest quality and a replay played alone,
// each screen's share of one core, and start-up to the first frame.
//
// Both programs run unchanged, full-screen on the X display in DISPLAY (./scripts/bench starts
// an Xvfb of the chosen size), paced to the display and with the same number of drawing threads.
// Their CPU time is the process's over all threads (utime + stime of /proc/PID/stat, which
// llvmpipe's rendering threads add to); their presents are counted by the preloaded
// libbrik_swap_counter.so. The game is driven into each screen with xdotool key presses,
// as a player would. The floor runs before and after the game and its figures pool both runs.
//
// Usage: brik_bench_desktop GAME FLOOR COUNTER_LIBRARY [SECONDS]
//   SECONDS: length of each measured stretch (5 by default). Prints Markdown tables.
#include "bench/swap_counter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// How long a program may take to show its first frame.
constexpr double kFirstFrameTimeoutS = 20.0;
// A screen is left to settle this long after the keys that open it.
constexpr double kSettleS = 1.0;
// The menu is measured once the start-up fade (5.1 s from start) is over.
constexpr double kMenuFromS = 6.0;
// A key is held this long, and the next one waits this long after its release: the game takes
// one message per loop pass and samples its key table once per update, so a press and release
// that arrive together would be lost.
constexpr int kKeyHoldMs = 80;
constexpr int kKeyGapMs = 200;
// A new game with the drop key held this long is over: the pieces pile up in the middle.
constexpr double kDropToGameOverS = 6.0;
// The name box stands still this long after the game ends: the words have parted.
constexpr double kGameOverToNameBoxS = 7.0;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// CPU seconds of a process over all its threads, dead ones included; -1 when it is gone.
double processCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return -1;
    }
    // The command name may hold spaces; the fields after it start with the state (field 3).
    const size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long long ticks = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14 || index == 15) { // utime, stime
            ticks += std::atoll(field.c_str());
        }
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A program under measurement with its swap counter.
struct Measured {
    pid_t pid = -1;
    SwapCounter* counter = nullptr;
    int64_t launchNs = 0;
};

Measured launch(const std::string& program, const std::string& counterLibrary,
                const fs::path& counterFile, const fs::path& workDirectory,
                const std::vector<std::string>& arguments = {}) {
    Measured m;
    fs::remove(counterFile);
    m.counter = mapSwapCounter(counterFile.c_str());
    if (m.counter == nullptr) {
        std::perror("brik_bench_desktop: counter file");
        std::exit(1);
    }
    m.launchNs = monotonicNs();
    m.pid = fork();
    if (m.pid == 0) {
        setenv(kSwapCounterVariable, counterFile.c_str(), 1);
        setenv("LD_PRELOAD", counterLibrary.c_str(), 1);
        // The game as it starts for a new player: no settings of anyone's.
        setenv("XDG_CONFIG_HOME", (workDirectory / "config").c_str(), 1);
        if (chdir(workDirectory.c_str()) != 0) {
            _exit(126);
        }
        const int log = open("output.log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return m;
}

// Seconds from launch to the end of the first swap, or -1 when none came in time.
double waitForFirstFrame(Measured& m) {
    const auto start = Clock::now();
    while (m.counter->swaps.load(std::memory_order_acquire) == 0) {
        if (waitpid(m.pid, nullptr, WNOHANG) != 0) {
            // Ended and reaped: its id may be reused, so stop() must not signal it.
            m.pid = -1;
            return -1;
        }
        if (secondsSince(start) > kFirstFrameTimeoutS) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return static_cast<double>(m.counter->firstSwapNs.load() - m.launchNs) / 1e9;
}

void stop(Measured& m) {
    if (m.pid > 0) {
        kill(m.pid, SIGTERM);
        int status = 0;
        waitpid(m.pid, &status, 0);
        m.pid = -1;
    }
    munmap(m.counter, sizeof(SwapCounter));
}

// One measured stretch of a screen.
struct Stretch {
    double frames = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double fps() const { return frames / wallSeconds; }
    double cpuMsPerFrame() const { return frames > 0 ? 1000.0 * cpuSeconds / frames : 0; }
    double coreShare() const { return cpuSeconds / wallSeconds; }
};

Stretch measureStretch(const Measured& m, double seconds) {
    const int64_t swapsBefore = m.counter->swaps.load(std::memory_order_acquire);
    const double cpuBefore = processCpuSeconds(m.pid);
    const auto start = Clock::now();
    sleepSeconds(seconds);
    Stretch s;
    s.wallSeconds = secondsSince(start);
    s.cpuSeconds = processCpuSeconds(m.pid) - cpuBefore;
    s.frames = static_cast<double>(m.counter->swaps.load(std::memory_order_acquire) - swapsBefore);
    return s;
}

void run(const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// A key pressed and released by name (an X keysym name such as Return or Down).
void press(const char* key) {
    run({"xdotool", "keydown", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(kKeyHoldMs));
    run({"xdotool", "keyup", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(kKeyGapMs));
}

void pressAll(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        press(key);
    }
}

// A key held down for a while.
void hold(const char* key, double seconds) {
    run({"xdotool", "keydown", key});
    sleepSeconds(seconds);
    run({"xdotool", "keyup", key});
}

struct FloorRun {
    Stretch stretch;
    double startUpSeconds = -1;
};

FloorRun measureFloor(const std::string& floor, const std::string& library, const fs::path& scratch,
                      double seconds) {
    FloorRun run;
    Measured m = launch(floor, library, scratch / "floor.counter", scratch);
    run.startUpSeconds = waitForFirstFrame(m);
    if (run.startUpSeconds >= 0) {
        sleepSeconds(kSettleS);
        run.stretch = measureStretch(m, seconds);
    }
    stop(m);
    return run;
}

// Whether a program showed its first frame; says on stderr that it did not, and where its output
// was kept (the scratch directory stays for it).
bool showedFrame(const char* program, double startUpSeconds, const fs::path& scratch) {
    if (startUpSeconds >= 0) {
        return true;
    }
    std::fprintf(stderr, "brik_bench_desktop: %s showed no frame (its output: %s)\n", program,
                 (scratch / "output.log").c_str());
    return false;
}

// Both stretches as one: frames and CPU over their whole time.
Stretch pooled(const Stretch& a, const Stretch& b) {
    return {a.frames + b.frames, a.cpuSeconds + b.cpuSeconds, a.wallSeconds + b.wallSeconds};
}

void printRow(const char* name, const Stretch& s, const Stretch& floor) {
    std::printf("| %s | %.0f | %.2f | %.2f | %.0f %% |\n", name, s.fps(), s.cpuMsPerFrame(),
                s.cpuMsPerFrame() / floor.cpuMsPerFrame(), 100.0 * s.coreShare());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: brik_bench_desktop GAME FLOOR COUNTER_LIBRARY [SECONDS]\n");
        return 2;
    }
    const std::string game = fs::absolute(argv[1]);
    const std::string floor = fs::absolute(argv[2]);
    const std::string library = fs::absolute(argv[3]);
    const double seconds = argc > 4 ? std::max(1.0, std::atof(argv[4])) : 5.0;
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "brik_bench_desktop: DISPLAY names no X display\n");
        return 1;
    }
    const fs::path scratch =
        fs::temp_directory_path() / ("brik_bench_desktop." + std::to_string(getpid()));
    fs::create_directories(scratch);

    const FloorRun floorBefore = measureFloor(floor, library, scratch, seconds);
    if (!showedFrame("the floor", floorBefore.startUpSeconds, scratch)) {
        return 1;
    }

    Measured m = launch(game, library, scratch / "game.counter", scratch);
    const auto gameStart = Clock::now();
    const double gameStartUp = waitForFirstFrame(m);
    if (!showedFrame("the game", gameStartUp, scratch)) {
        stop(m);
        return 1;
    }
    sleepSeconds(std::max(0.0, kMenuFromS - secondsSince(gameStart)));
    const Stretch menu = measureStretch(m, seconds);
    pressAll({"Return", "Return"}); // New game, the classic game
    sleepSeconds(kSettleS);
    const Stretch classic = measureStretch(m, seconds);
    pressAll({"Escape", "Return", "Down", "Return"}); // paused; New game, the colour game
    sleepSeconds(kSettleS);
    const Stretch colour = measureStretch(m, seconds);
    pressAll({"Escape", "Down", "Down", "Return", "Return"}); // best results, classic table
    sleepSeconds(kSettleS);
    const Stretch results = measureStretch(m, seconds);
    // Back to the first entry, New game, the classic game, dropped until it is over.
    pressAll({"Escape", "Up", "Up", "Up", "Return", "Up", "Up", "Return"});
    hold("Down", kDropToGameOverS);
    sleepSeconds(kGameOverToNameBoxS);
    const Stretch nameBox = measureStretch(m, seconds);
    // The result recorded (where it enters the table), back to the menu, Options, the title at its
    // slowest quality (3D blur).
    pressAll({"Return", "Escape", "Down", "Return", "Right", "Right", "Right"});
    sleepSeconds(kSettleS);
    const Stretch slowTitle = measureStretch(m, seconds);
    stop(m);

    // A replay: the committed colour game played alone, as --replay shows it (it plays for half a
    // minute, longer than it is measured).
    Measured r =
        launch(game, library, scratch / "replay.counter", scratch, {"--replay", BRIK_BENCH_REPLAY});
    if (!showedFrame("the replay", waitForFirstFrame(r), scratch)) {
        stop(r);
        return 1;
    }
    sleepSeconds(kSettleS);
    const Stretch replay = measureStretch(r, seconds);
    stop(r);

    const FloorRun floorAfter = measureFloor(floor, library, scratch, seconds);
    if (!showedFrame("the floor", floorAfter.startUpSeconds, scratch)) {
        return 1;
    }
    fs::remove_all(scratch);
    const Stretch floorMean = pooled(floorBefore.stretch, floorAfter.stretch);

    std::printf(
        "| Full-screen, %.0f s a screen | frames/s | CPU ms per frame | ratio to the floor | "
        "CPU, share of one core |\n|---|---|---|---|---|\n",
        seconds);
    printRow("floor", floorMean, floorMean);
    printRow("menu, idle", menu, floorMean);
    printRow("classic game", classic, floorMean);
    printRow("colour game", colour, floorMean);
    printRow("results screen", results, floorMean);
    printRow("name box after a game", nameBox, floorMean);
    printRow("replay (--replay, the colour game)", replay, floorMean);
    printRow("menu, title 3D blur", slowTitle, floorMean);
    const double floorStartUp = (floorBefore.startUpSeconds + floorAfter.startUpSeconds) / 2;
    std::printf("\n| Start-up to first frame | s |\n|---|---|\n");
    std::printf("| floor (mean of %.3f and %.3f) | %.3f |\n", floorBefore.startUpSeconds,
                floorAfter.startUpSeconds, floorStartUp);
    std::printf("| game | %.3f |\n", gameStartUp);
    std::printf("| game less floor | %+.3f |\n", gameStartUp - floorStartUp);
    return 0;
}
