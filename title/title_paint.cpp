#include "title/title_paint.h"

#include "platform/clock.h"
#include "state/font.h"
#include "title/wave_phase.h"

#include <cmath>

namespace {

// Where the pen starts, in image columns.
constexpr float kPenStart = 8.0f;
// Rows of the image the glyph rows are not spread over.
constexpr float kVerticalMargin = 30.0f;
// One glyph row of the 16 as a share of the rows that remain.
constexpr float kGlyphRowScale = 0.0625f;
// Wave phase per image column.
constexpr float kPhasePerPixel = 0.0125f;
// The wave lifts a stamp 0 .. 2 * kWaveAmplitude rows above kWaveBase.
constexpr double kWaveAmplitude = 10.0;
constexpr int32_t kWaveBase = 10;
// Value of a lit glyph pixel, which the colour sums include.
constexpr int32_t kLitPixel = 1;
// Clock ms per colour step of each channel.
constexpr int32_t kRedStepMs = 8;
constexpr int32_t kGreenStepMs = 13;
constexpr int32_t kBlueStepMs = 5;
// Slowest wave speed value that moves, and the fastest.
constexpr int8_t kSlowestWave = 1;
constexpr int8_t kFastestWave = 3;

// Phase time divisor of a moving wave speed: 600, 400 or 200 ms per radian.
int32_t phaseDivisor(int8_t speed) {
    return 200 * (4 - speed);
}

bool waveMoves(int8_t speed) {
    return speed >= kSlowestWave && speed <= kFastestWave;
}

// Phase of the stamp at column offset columnX (j * sx + ox + penX), taken from a fresh clock
// reading and brought below one turn as repeated float subtraction does it: a phase of exactly
// 2 pi stays 2 pi, and the rounding of the steps is what the wave shows after days of uptime.
float wavePhase(int8_t speed, float columnX) {
    if (!waveMoves(speed)) {
        return 0.0f;
    }
    const double time = static_cast<double>(processClockMs()) / phaseDivisor(speed);
    return wrapWavePhase(static_cast<float>(time + columnX * kPhasePerPixel));
}

// Low 8 bits of a channel sum truncated toward zero.
uint8_t channelByte(double sum) {
    return static_cast<uint8_t>(static_cast<int64_t>(sum) & 0xFF);
}

// The stamp's colour: every channel reads the clock itself, so the three may see different ms.
Colour3 stampColour(int32_t ox, float columnScaled, float rowScaled, float penX) {
    const int32_t redTime = processClockMs();
    const uint8_t red = channelByte(static_cast<double>(redTime / kRedStepMs + ox + kLitPixel) +
                                    columnScaled + penX);
    const int32_t greenTime = processClockMs();
    const uint8_t green =
        channelByte(static_cast<double>(greenTime / kGreenStepMs + kLitPixel) + rowScaled);
    const int32_t blueTime = processClockMs();
    const uint8_t blue = channelByte(static_cast<double>(blueTime / kBlueStepMs + ox + kLitPixel) +
                                     columnScaled + penX);
    return {red, green, blue};
}

// A glyph with ink in its last column is one column wider than its cell; that spacing column
// lies outside the ink array and is blank.
bool glyphPixelLit(const GlyphEntry& glyph, int32_t column, int32_t row) {
    return column < kGlyphSide && glyph.pixels[column * kGlyphSide + row] != 0;
}

} // namespace

void paintTitleText(TitleImage& image, int32_t ox, int32_t oy, const char* text, int8_t speed) {
    const int32_t width = textWidth(text);
    if (width <= 0) {
        return;
    }
    const float sx = static_cast<float>(image.width) / static_cast<float>(width);
    const float sy = (static_cast<float>(image.height) - kVerticalMargin) * kGlyphRowScale;
    float penX = kPenStart;
    for (const char* c = text; *c != '\0'; ++c) {
        const GlyphEntry& glyph = glyphTable.glyphs[static_cast<uint8_t>(*c)];
        for (int32_t j = 0; j < glyph.width; ++j) {
            const float columnScaled = static_cast<float>(j) * sx;
            for (int32_t k = 0; k < kGlyphSide; ++k) {
                if (!glyphPixelLit(glyph, j, k)) {
                    continue;
                }
                const float rowScaled = static_cast<float>(k) * sy;
                const float phase = wavePhase(speed, columnScaled + ox + penX);
                const Colour3 colour = stampColour(ox, columnScaled, rowScaled, penX);
                const int32_t x = static_cast<int32_t>(
                    static_cast<double>(static_cast<int32_t>(columnScaled) + ox) + penX);
                const int32_t y = static_cast<int32_t>(
                    kWaveAmplitude * (std::sin(static_cast<double>(phase)) + 1.0) + oy + kWaveBase +
                    rowScaled);
                stampBrush(image, x, y, colour);
            }
        }
        penX += static_cast<float>(glyph.width) * sx;
    }
}
