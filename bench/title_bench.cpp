// Cost of the menu title: painting, each filter, the texture upload, whole renders per quality,
// and the title's part of menu frames at the 100 Hz refresh setting.
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/resources.h"
#include "resources/texts.h"
#include "state/font.h"
#include "title/title_animation.h"
#include "title/title_image.h"
#include "title/title_paint.h"
#include "title/title_texture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

// Frame time of a 60 Hz display, against which the title's share is reported.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// Refresh option value for 100 Hz.
constexpr int8_t kRefresh100Hz = 6;
// A menu left open for 24 days, near the end of the 32-bit millisecond clock.
constexpr int32_t kTwentyFourDaysMs = 24 * 24 * 3600 * 1000;

// The menu title's world: the real font, the menu tree for the options, an offscreen context
// in the game's projection, and a title texture. Made once for all benchmarks.
bool prepareTitle() {
    static const bool ready = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!unpackFontImage(findResource(kResourceRcData, kFontResourceId))) {
            return false;
        }
        buildMenuTree();
        if (openWindow("title bench", 640, 480, false) != OpenFailure::Ok) {
            return false;
        }
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, 641, 0, 481);
        createTitleTexture();
        entranceMode = 0;
        return true;
    }();
    return ready;
}

void setTitleOptions(int8_t quality, int8_t speed, int8_t refresh) {
    titleOptionEntry(kTitleQualityOption)->value = quality;
    titleOptionEntry(kTitleWaveSpeedOption)->value = speed;
    titleOptionEntry(kTitleRefreshOption)->value = refresh;
}

// Argument: the clock in ms when the painting starts, one second or 24 days after start-up. The
// wave's phase grows with the clock and is brought back below one turn on every stamp.
void BM_TitlePaint(benchmark::State& state) {
    if (!prepareTitle()) {
        state.SkipWithError("no title context");
        return;
    }
    auto clock = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        setFakeClock(clock += 10);
        clearImage(titleImage);
        paintTitleText(titleImage, 0, 0, texts::kTitleWord, 2);
        benchmark::DoNotOptimize(titleImage.pixels.data());
    }
    clearFakeClock();
}
BENCHMARK(BM_TitlePaint)
    ->Arg(1000)
    ->Arg(kTwentyFourDaysMs)
    ->ArgName("clock_ms")
    ->Unit(benchmark::kMicrosecond);

// Argument: quality 1 (one buffered blur), 2 (two) or 3 (the in-place blur).
void BM_TitleFilter(benchmark::State& state) {
    if (!prepareTitle()) {
        state.SkipWithError("no title context");
        return;
    }
    const auto quality = static_cast<int8_t>(state.range(0));
    setFakeClock(1000);
    clearImage(titleImage);
    paintTitleText(titleImage, 0, 0, texts::kTitleWord, 2);
    clearFakeClock();
    for (auto _ : state) {
        if (quality == 3) {
            blurInPlace(titleImage, 4);
        } else {
            for (int pass = 0; pass < quality; ++pass) {
                blurBuffered(titleImage, 8);
            }
        }
        benchmark::DoNotOptimize(titleImage.pixels.data());
    }
}
BENCHMARK(BM_TitleFilter)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_TitleUpload(benchmark::State& state) {
    if (!prepareTitle()) {
        state.SkipWithError("no title context");
        return;
    }
    glBindTexture(GL_TEXTURE_2D, titleTexture);
    for (auto _ : state) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, titleImage.width, titleImage.height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, titleImage.pixels.data());
        glFinish();
    }
}
BENCHMARK(BM_TitleUpload)->Unit(benchmark::kMicrosecond);

// Argument: the quality option 0..3. Paint, filter and upload together.
void BM_RenderTitle(benchmark::State& state) {
    if (!prepareTitle()) {
        state.SkipWithError("no title context");
        return;
    }
    setTitleOptions(static_cast<int8_t>(state.range(0)), 2, 4);
    glBindTexture(GL_TEXTURE_2D, titleTexture);
    int32_t clock = 1000;
    for (auto _ : state) {
        setFakeClock(clock += 10);
        renderTitle(2);
        glFinish();
    }
    clearFakeClock();
}
BENCHMARK(BM_RenderTitle)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Arguments: quality 0..3 and the ms between menu frames. With the 100 Hz setting a frame
// renders whenever more than 10 ms have passed, so 16 ms frames render every time and 2 ms
// frames about one in six. Reports the average title cost per frame and its share of a 60 Hz
// frame.
void BM_TitleMenuFrame(benchmark::State& state) {
    if (!prepareTitle()) {
        state.SkipWithError("no title context");
        return;
    }
    setTitleOptions(static_cast<int8_t>(state.range(0)), 2, kRefresh100Hz);
    const auto framePeriod = static_cast<int32_t>(state.range(1));
    int32_t clock = 100000;
    lastRenderTime = clock;
    double totalMs = 0;
    for (auto _ : state) {
        clock += framePeriod;
        setFakeClock(clock);
        const auto start = std::chrono::steady_clock::now();
        drawTitle(clock);
        glFinish();
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    clearFakeClock();
    const double perFrameMs = totalMs / static_cast<double>(state.iterations());
    state.counters["title_ms_per_frame"] = perFrameMs;
    state.counters["share_of_60Hz_frame"] = perFrameMs / kFrameBudgetMs;
}
BENCHMARK(BM_TitleMenuFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {2, 16}})
    ->ArgNames({"quality", "frame_ms"})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
