// Timed harness for whole frames on the offscreen display: update, draw, present and glFinish,
// for every screen, as wall time and as the process's CPU time over all threads (the software
// renderer's included); also start-up to the first frame, allocations per frame and peak memory.
//
// Usage: SDL_VIDEODRIVER=offscreen brik_bench_frames [FRAMES]   (prints a Markdown table)
#include "bench/first_frame.h"
#include "bench/process_time.h"
#include "game/game_record.h"
#include "game/game_start.h"
#include "game/score_messages.h"
#include "menu/menu_tree.h"
#include "menu/navigation.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/virtual_keys.h"
#include "render/frame.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "shell/display_window.h"
#include "shell/main_loop.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "tests/support/allocation_counter.h"
#include "title/title_animation.h"

#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds of the display's frame at 60 Hz: the title renders in every frame at 100 Hz.
constexpr int32_t kFrameStepMs = 16;
constexpr double kGoalMs = 2.0;

struct Result {
    std::string scene;
    double medianMs = 0;
    double p95Ms = 0;
    double cpuMsPerFrame = 0; // the process's CPU over all threads, the renderer's included
    double allocationsPerFrame = 0;
};

Result measure(const std::string& scene, int frames, const std::function<void()>& everyFrame) {
    std::vector<double> times;
    times.reserve(frames);
    long allocationsBefore = 0;
    double cpuBefore = 0;
    for (int f = -20; f < frames; ++f) { // 20 frames of warm-up first
        if (f == 0) {
            allocationsBefore = allocationsSoFar();
            cpuBefore = processCpuSeconds();
        }
        advanceFakeClock(kFrameStepMs);
        auto start = Clock::now();
        everyFrame();
        updateStep();
        renderFrame();
        glFinish();
        if (f >= 0) {
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    const double cpuMs = 1000.0 * (processCpuSeconds() - cpuBefore);
    std::sort(times.begin(), times.end());
    Result r;
    r.cpuMsPerFrame = cpuMs / frames;
    r.scene = scene;
    r.medianMs = times[times.size() / 2];
    r.p95Ms = times[times.size() * 95 / 100];
    r.allocationsPerFrame = double(allocationsSoFar() - allocationsBefore) / frames;
    return r;
}

// A board filled to two rows below the top, with one hole per row so nothing clears, every cell
// joined to its right neighbour so the edge marks are drawn too.
void fillBoard(GameRecord& record) {
    const LevelRecord& level = currentLevel(record);
    for (int column = 0; column < level.width; ++column) {
        for (int row = 0; row < level.height - 2; ++row) {
            bool hole = column == row % level.width;
            record.board.cells[boardIndex(column, row)] =
                hole ? 0 : static_cast<uint8_t>(1 + (column + row) % 4);
        }
    }
    for (int column = 0; column + 1 < level.width; ++column) {
        for (int row = 0; row < level.height - 2; ++row) {
            if (record.board.cells[boardIndex(column, row)] != 0 &&
                record.board.cells[boardIndex(column + 1, row)] != 0) {
                record.edges[boardIndex(column, row)].sides[kEdgeRight] = 1;
                record.edges[boardIndex(column + 1, row)].sides[kEdgeLeft] = 1;
            }
        }
    }
}

void startFullGame(int8_t action) {
    startGame(action);
    GameRecord& record = *gameRecord;
    fillBoard(record);
    while (record.messages.size() < 50) {
        addMessage(0, "+15 (Horizontal run of 3 cells)", 1000000, cellPalette[2]);
    }
    // The piece stays where it is: no gravity step while measuring.
    record.lastStepTime = 1 << 30;
}

// What the loop spends between paced frames: in a game, an update step every millisecond.
struct IdleUpdates {
    double perFrame = 0;
    double allocationsPerUpdate = 0;
    // The main thread's CPU from one update step to the next with no frame between them: the
    // update, the sleep and the poll.
    double cpuUsPerUpdate = 0;
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The real loop in a classic game left to fall, paced at the offscreen display's 60 Hz on the
// real clock: it runs an update step every millisecond while it waits for the next frame.
IdleUpdates measureIdleUpdates(int frames) {
    constexpr int kSettleFrames = 20;
    long updates = 0;
    long timedUpdates = 0;
    double timedCpu = 0;
    double lastUpdateCpu = 0;
    int lastUpdateFrame = -1;
    long allocationsAtStart = 0;
    long allocationsAtEnd = 0;
    int posted = -1;
    LoopHooks hooks;
    hooks.frameLimit = kSettleFrames + frames;
    hooks.beforeMessage = [&](int frame) {
        if (frame != posted && frame >= 1 && frame <= 4) {
            posted = frame;
            // "Новая игра", then the classic game.
            postMessageForTests(
                {frame % 2 == 1 ? MessageKind::KeyDown : MessageKind::KeyUp, kVkReturn, false});
        }
    };
    hooks.onIdleUpdate = [&] {
        if (allocationsAtStart == 0 || allocationsAtEnd != 0) {
            return;
        }
        ++updates;
        const double cpu = threadCpuSeconds();
        if (lastUpdateFrame == framesDrawn()) {
            ++timedUpdates;
            timedCpu += cpu - lastUpdateCpu;
        }
        lastUpdateFrame = framesDrawn();
        lastUpdateCpu = cpu;
    };
    hooks.afterFrame = [&](int frame) {
        if (frame == kSettleFrames) {
            allocationsAtStart = allocationsSoFar();
        }
        if (frame == kSettleFrames + frames) {
            allocationsAtEnd = allocationsSoFar();
        }
    };
    choosePacingForTests(PacingChoice::Always);
    runBrikavela(hooks);
    choosePacingForTests(PacingChoice::Automatic);
    IdleUpdates r;
    if (updates > 0) {
        r.perFrame = double(updates) / frames;
        r.allocationsPerUpdate = double(allocationsAtEnd - allocationsAtStart) / updates;
    }
    if (timedUpdates > 0) {
        r.cpuUsPerUpdate = 1e6 * timedCpu / timedUpdates;
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Work in a scratch directory: the start-up measurement writes "results.dat".
    auto scratch = std::filesystem::temp_directory_path() / "brik_bench_frames";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);

    double startUp = startUpToFirstFrameMs(FirstFrameEnd::Drawn);
    const IdleUpdates idle = measureIdleUpdates(std::min(frames, 120));

    setFakeClock(60000);
    unpackFontImage(findResource(kResourceRcData, kFontResourceId));
    resetHighScores();
    clearKeyTables();
    buildMenuTree();
    buildGameData();
    initTitleAnimation();
    windowActive = 1;
    if (!openDisplayWindow(texts::kWindowTitle, kDisplayWidth, kDisplayHeight, kDisplayBits,
                           false)) {
        std::fprintf(stderr, "brik_bench_frames: no display\n");
        return 1;
    }

    std::vector<Result> results;
    static const char* qualityNames[] = {"fast", "blur", "double blur", "3D blur"};
    titleOptionEntry(kTitleRefreshOption)->value = 6; // 100 Hz
    for (int quality = 0; quality < 4; ++quality) {
        titleOptionEntry(kTitleQualityOption)->value = static_cast<int8_t>(quality);
        appState = kAppMenu;
        results.push_back(measure(std::string("menu, title ") + qualityNames[quality] + ", 100 Hz",
                                  frames, [] {}));
    }
    titleOptionEntry(kTitleQualityOption)->value = 0;

    frameClock = processClockMs();
    startFullGame(kStartClassicAction);
    results.push_back(measure("classic game, full board, 50 messages", frames, [] {}));
    frameClock = processClockMs();
    startFullGame(kStartColourAction);
    results.push_back(measure("colour game, full board, 50 messages", frames, [] {}));

    GameRecord& record = *gameRecord;
    record.gameOver = 1;
    record.gameOverTime = processClockMs() - 6500;
    std::strcpy(record.playerName, "Player");
    results.push_back(measure("game over, name box", frames, [] {
        // Hold the sequence at its final phase: the size-10 words and the name box.
        gameRecord->gameOverTime = processClockMs() - 6500;
    }));

    appState = kAppResults;
    resultsTableType = 1;
    results.push_back(measure("results screen", frames, [] { appState = kAppResults; }));

    closeDisplayWindow();
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);

    std::printf("| Frame (update + draw + present + glFinish) | median ms | 95th pct ms | "
                "CPU ms per frame | allocations per frame | under %.0f ms |\n"
                "|---|---|---|---|---|---|\n",
                kGoalMs);
    for (const Result& r : results) {
        std::printf("| %s | %.3f | %.3f | %.3f | %.2f | %s |\n", r.scene.c_str(), r.medianMs,
                    r.p95Ms, r.cpuMsPerFrame, r.allocationsPerFrame,
                    r.medianMs < kGoalMs ? "yes" : "no");
    }
    std::printf("\n| Whole program | value |\n|---|---|\n");
    std::printf("| start-up to first frame | %.1f ms |\n", startUp);
    std::printf("| peak resident memory | %.1f MB |\n", usage.ru_maxrss / 1024.0);
    std::printf("\n| Between paced frames, classic game at 60 Hz | value |\n|---|---|\n");
    std::printf("| update steps per frame | %.1f |\n", idle.perFrame);
    std::printf("| allocations per update step | %.2f |\n", idle.allocationsPerUpdate);
    std::printf("| CPU per update step, with its sleep and poll | %.1f us |\n",
                idle.cpuUsPerUpdate);
    return 0;
}
