#include "title/title_animation.h"

#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "resources/texts.h"
#include "title/title_image.h"
#include "title/title_paint.h"
#include "title/title_texture.h"

#include <GL/gl.h>

#include <cstddef>
#include <iterator>
#include <utility>

int32_t lastRenderTime = 0;
int32_t refreshInterval = 0;
bool singleRenderPending = false;
int8_t entranceMode = 0;
int32_t entranceStart = 0;

namespace {

// Option values the menu starts with, used while there is no menu tree to read.
constexpr int8_t kDefaultQuality = 0;
constexpr int8_t kDefaultWaveSpeed = 2;
constexpr int8_t kDefaultRefresh = 4;

// Quality option values.
constexpr int8_t kQualityBlur = 1;
constexpr int8_t kQualityDoubleBlur = 2;
constexpr int8_t kQuality3dBlur = 3;
constexpr int8_t kBufferedBlurDivisor = 8;
constexpr int8_t kInPlaceBlurDivisor = 4;

// Periodic refresh values 2..6 and their intervals in ms (5, 10, 25, 50, 100 Hz).
constexpr int8_t kFirstPeriodicRefresh = 2;
constexpr int32_t kRefreshIntervals[] = {200, 100, 40, 20, 10};

// Entrance animations.
constexpr int8_t kEntranceNone = 0;
constexpr int8_t kEntranceFromLeft = 1;
constexpr int8_t kEntranceFromRight = 2;
constexpr int8_t kEntranceFromAbove = 3;
constexpr int8_t kEntranceFadeIn = 4;
constexpr int32_t kEntranceModes = 4;
// The slides last this long and the fade this long, in ms.
constexpr int32_t kSlideDuration = 5000;
constexpr int32_t kFadeDuration = 15000;
// How far the quad starts off screen when it slides.
constexpr int32_t kSlideWidth = 640;
constexpr int32_t kDropHeight = 100;
// Float factors of the animations; their products are taken in double, which is what makes
// one second of the slide from the right land on 513 and not 512.
constexpr float kSlideFactor = 0.0002f;
constexpr float kFadeFactor = 1.0f / 15000.0f;

// The triangle waves of the colour-cycling tint: ms per step of each channel.
constexpr int32_t kTintRedStepMs = 5;
constexpr int32_t kTintGreenStepMs = 13;
constexpr int32_t kTintBlueStepMs = 8;
constexpr int32_t kTintCycle = 300;
constexpr int32_t kTintPeak = 150;
constexpr int32_t kTintFloor = 105;
// Falling half of the wave: 406 - w runs from 255 at w = 151 down to 107 at w = 299.
constexpr int32_t kTintFall = 406;
constexpr Colour3 kWhite = {255, 255, 255};

// The quad: the top strip of the 640 x 480 space.
constexpr int32_t kQuadLeft = 0;
constexpr int32_t kQuadRight = 640;
constexpr int32_t kQuadBottom = 381;
constexpr int32_t kQuadTop = 480;

// The current value of a title option, or its start value before the menu exists.
int8_t titleOption(int index, int8_t startValue) {
    const MenuItem* entry = titleOptionEntry(index);
    return entry != nullptr ? entry->value : startValue;
}

void applyQualityFilter(int8_t quality) {
    switch (quality) {
    case kQualityBlur:
        blurBuffered(titleImage, kBufferedBlurDivisor);
        break;
    case kQualityDoubleBlur:
        blurBuffered(titleImage, kBufferedBlurDivisor);
        blurBuffered(titleImage, kBufferedBlurDivisor);
        break;
    case kQuality3dBlur:
        blurInPlace(titleImage, kInPlaceBlurDivisor);
        break;
    default:
        break;
    }
}

uint8_t triangleChannel(int32_t frameTime, int32_t stepMs) {
    const int32_t w = (frameTime / stepMs) % kTintCycle;
    const int32_t value = w <= kTintPeak ? w + kTintFloor : kTintFall - w;
    return static_cast<uint8_t>(value);
}

// Distance covered after elapsed ms of a slide over span.
int32_t slideDistance(int32_t elapsed, int32_t span) {
    return static_cast<int32_t>(static_cast<double>(static_cast<int64_t>(elapsed) * span) *
                                static_cast<double>(kSlideFactor));
}

uint8_t fadeChannel(int32_t elapsed, uint8_t value) {
    const double scaled = static_cast<double>(static_cast<int64_t>(elapsed) * value) *
                          static_cast<double>(kFadeFactor);
    return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 0xFF);
}

void drawTitleQuad(const EntranceFrame& frame) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, titleTexture);
    glBegin(GL_QUADS);
    glColor3ub(frame.tint.red, frame.tint.green, frame.tint.blue);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(frame.ox + kQuadLeft, frame.oy + kQuadBottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(frame.ox + kQuadRight, frame.oy + kQuadBottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(frame.ox + kQuadRight, frame.oy + kQuadTop);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(frame.ox + kQuadLeft, frame.oy + kQuadTop);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void refreshTitleImage(int8_t refresh) {
    refreshInterval = refreshIntervalFor(refresh, refreshInterval);
    switch (decideTitleRefresh(refresh, singleRenderPending, processClockMs(), lastRenderTime,
                               refreshInterval)) {
    case TitleRefresh::Single:
        renderTitle(0);
        singleRenderPending = false;
        break;
    case TitleRefresh::Periodic:
        renderTitle(titleOption(kTitleWaveSpeedOption, kDefaultWaveSpeed));
        singleRenderPending = true;
        break;
    case TitleRefresh::None:
        break;
    }
}

} // namespace

void initTitleAnimation() {
    lastRenderTime = processClockMs();
    entranceMode = static_cast<int8_t>(1 + platformRand() % kEntranceModes);
    entranceStart = processClockMs() - 1;
}

void renderTitle(int8_t speed) {
    clearImage(titleImage);
    paintTitleText(titleImage, 0, 0, texts::kTitleWord, speed);
    applyQualityFilter(titleOption(kTitleQualityOption, kDefaultQuality));
    lastRenderTime = processClockMs();
    // Before the first window opening there is no image to upload.
    if (!titleImage.pixels.empty()) {
        glBindTexture(GL_TEXTURE_2D, titleSpareTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, titleImage.width, titleImage.height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, titleImage.pixels.data());
        std::swap(titleTexture, titleSpareTexture);
    }
}

void drawTitle(int32_t frameTime) {
    const int8_t refresh = titleOption(kTitleRefreshOption, kDefaultRefresh);
    const Colour3 tint = titleTint(refresh, singleRenderPending, frameTime);
    const EntranceFrame frame = entranceFrame(entranceMode, frameTime - entranceStart, tint);
    if (frame.finished) {
        entranceMode = kEntranceNone;
    }
    drawTitleQuad(frame);
    refreshTitleImage(refresh);
}

int32_t refreshIntervalFor(int8_t refreshValue, int32_t previousInterval) {
    const int32_t index = refreshValue - kFirstPeriodicRefresh;
    if (index < 0 || index >= static_cast<int32_t>(std::size(kRefreshIntervals))) {
        return previousInterval;
    }
    return kRefreshIntervals[index];
}

TitleRefresh decideTitleRefresh(int8_t refreshValue, bool pendingSingle, int32_t now,
                                int32_t lastRender, int32_t interval) {
    if (refreshValue == kRefreshColourCycle || refreshValue == kRefreshStill) {
        return pendingSingle ? TitleRefresh::Single : TitleRefresh::None;
    }
    const int64_t sinceRender = static_cast<int64_t>(now) - lastRender;
    return sinceRender > interval ? TitleRefresh::Periodic : TitleRefresh::None;
}

Colour3 titleTint(int8_t refreshValue, bool pendingSingle, int32_t frameTime) {
    if (refreshValue != kRefreshColourCycle || pendingSingle) {
        return kWhite;
    }
    return {triangleChannel(frameTime, kTintRedStepMs),
            triangleChannel(frameTime, kTintGreenStepMs),
            triangleChannel(frameTime, kTintBlueStepMs)};
}

EntranceFrame entranceFrame(int8_t mode, int32_t elapsed, Colour3 tint) {
    EntranceFrame frame;
    frame.tint = tint;
    switch (mode) {
    case kEntranceFromLeft:
    case kEntranceFromRight:
        if (elapsed > kSlideDuration) {
            frame.finished = true;
        } else {
            const int32_t covered = slideDistance(elapsed, kSlideWidth);
            frame.ox = mode == kEntranceFromLeft ? covered - kSlideWidth : kSlideWidth - covered;
        }
        break;
    case kEntranceFromAbove:
        if (elapsed > kSlideDuration) {
            frame.finished = true;
        } else {
            frame.oy = kDropHeight - slideDistance(elapsed, kDropHeight);
        }
        break;
    case kEntranceFadeIn:
        // The frame that ends the fade is scaled like the others; a few ms past the end its factor
        // is barely above 1.
        frame.tint = {fadeChannel(elapsed, tint.red), fadeChannel(elapsed, tint.green),
                      fadeChannel(elapsed, tint.blue)};
        frame.finished = elapsed > kFadeDuration;
        break;
    default:
        break;
    }
    return frame;
}
