// The game-over sequence over the game screen: shade, parting words, growing frame, name box.
#include "render/game_over_screen.h"

#include "game/game_record.h"
#include "language/translation.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "resources/texts.h"
#include "scores/name_entry.h"
#include "state/app_state.h"

#include <cmath>

namespace {

// The shade deepens by one step every 15 ms, then holds.
constexpr int32_t kShadeMsPerStep = 15;
constexpr uint8_t kFinalShade = 200;

// Both words are drawn at size 10 and centred on x 320.
constexpr int8_t kWordSize = 10;
constexpr int32_t kGameWordX = 180;
constexpr int32_t kOverWordX = 30;
constexpr int32_t kGameWordStartY = 220;
constexpr int32_t kOverWordStartY = 100;
constexpr int32_t kPartedDistance = 50;

// The ease is sin(u * pi / 4000 - pi / 2) + 1, scaled to 25, with the factors in single
// precision so that the words land on the same pixels at every step.
constexpr float kEaseRate = 0.0007853978825673086f;
constexpr float kEaseShift = 1.5707963705062866f;
constexpr double kEaseScale = 25.0;

// The growing frame: from its centre point it widens by 0.15 and heightens by 0.03 pixels per ms.
constexpr double kGrowCentreX = 320.0;
constexpr double kGrowCentreY = 215.0;
constexpr double kGrowHalfWidthRate = 0.075;
constexpr double kGrowHalfHeightRate = 0.015;
constexpr double kGrowWidthRate = 0.15;
constexpr double kGrowHeightRate = 0.03;
constexpr uint8_t kFrameDashOn = 8;
constexpr uint8_t kFrameDashOff = 5;
constexpr float kGrowingMsPerStep = 10.0f;
constexpr float kNameBoxMsPerStep = 20.0f;

// The name box.
constexpr int32_t kPromptX = 175;
constexpr int32_t kPromptY = 255;
constexpr int8_t kPromptSize = 3;
constexpr int32_t kNameX = 175;
constexpr int32_t kNameY = 185;
constexpr int8_t kNameSize = 4;
constexpr FrameBox kNameBox{170, 185, 300, 60};

// Each word stays centred where the Russian word stands centred, in whatever language.
void drawWord(int32_t x, int32_t y, const char* word) {
    const char* shown = translated(word);
    drawTextBlocks(xKeepingCentre(x, word, shown, kWordSize), y, shown, kWordSize);
}

void drawWords(int32_t d) {
    const PartingWords words = partingWords(d);
    drawWord(kGameWordX, words.gameY, texts::kGameWord);
    drawWord(kOverWordX, words.overY, texts::kOverWord);
}

// The prompt starts where the name does, whatever its length.
void drawNameBox(const GameRecord& record, bool prompt) {
    if (prompt) {
        drawTextBlocks(kPromptX, kPromptY, translated(texts::kEnterYourName), kPromptSize);
    }
    drawTextBlocks(kNameX, kNameY, record.playerName, kNameSize);
    drawAntsFrame(kNameBox.x, kNameBox.y, kNameBox.w, kNameBox.h, kFrameDashOn, kFrameDashOff,
                  false, kNameBoxMsPerStep);
}

} // namespace

uint8_t gameOverShade(int32_t d) {
    return d < kFrameGrowsFrom ? static_cast<uint8_t>(d / kShadeMsPerStep) : kFinalShade;
}

float partingDistance(int32_t d) {
    const float angle = static_cast<float>(d - kWordsPartFrom) * kEaseRate - kEaseShift;
    return static_cast<float>((std::sin(static_cast<double>(angle)) + 1.0) * kEaseScale);
}

PartingWords partingWords(int32_t d) {
    if (d < kWordsPartFrom) {
        return {kGameWordStartY, kOverWordStartY};
    }
    if (d >= kWordsPartedFrom) {
        return {kGameWordStartY + kPartedDistance, kOverWordStartY - kPartedDistance};
    }
    const float m = partingDistance(d);
    return {static_cast<int32_t>(static_cast<float>(kGameWordStartY) + m),
            static_cast<int32_t>(static_cast<float>(kOverWordStartY) - m)};
}

FrameBox growingFrame(int32_t d) {
    const double u = d - kFrameGrowsFrom;
    return {static_cast<int32_t>(kGrowCentreX - kGrowHalfWidthRate * u),
            static_cast<int32_t>(kGrowCentreY - kGrowHalfHeightRate * u),
            static_cast<int32_t>(kGrowWidthRate * u), static_cast<int32_t>(kGrowHeightRate * u)};
}

void drawGameOverSequence(const GameRecord& record, bool prompt) {
    const int32_t d = frameClock - record.gameOverTime;
    drawScreenShade(gameOverShade(d));
    drawWords(d);
    if (d < kFrameGrowsFrom) {
        return;
    }
    if (d < kNameBoxFrom) {
        const FrameBox box = growingFrame(d);
        drawAntsFrame(box.x, box.y, box.w, box.h, kFrameDashOn, kFrameDashOff, true,
                      kGrowingMsPerStep);
        return;
    }
    drawNameBox(record, prompt);
}

void drawGameOver(GameRecord& record) {
    drawGameOverSequence(record, true);
    if (frameClock - record.gameOverTime >= kNameBoxFrom) {
        updateNameEntry(record);
    }
}
