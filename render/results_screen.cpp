// The best-results screen: one table of twenty rows, and its keys back to the menu.
#include "render/results_screen.h"

#include "game/score_messages.h"
#include "language/translation.h"
#include "platform/virtual_keys.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "state/app_state.h"
#include "state/colour.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "state/menu_state.h"

#include <GL/gl.h>

#include <string>

namespace {

constexpr int8_t kLargeTextSize = 2;
constexpr int32_t kHeadingX = 198;
constexpr int32_t kHeadingY = 450;
constexpr int32_t kHintX = 200;
constexpr int32_t kHintY = 0;
inline constexpr Colour3 kHintColour{255, 255, 255};

constexpr int32_t kFrameX = 145;
constexpr int32_t kFrameY = 20;
constexpr int32_t kFrameW = 350;
constexpr int32_t kFrameH = 410;
constexpr uint8_t kFrameDashOn = 8;
constexpr uint8_t kFrameDashOff = 5;
constexpr float kFrameMsPerStep = 20.0f;

constexpr int32_t kCaptionY = 430;
constexpr int32_t kClassicCaptionX = 110;
constexpr int32_t kColourCaptionX = 140;
constexpr int32_t kNameX = 150;
// Scores end at kResultScoreRight, measured in font pixels of the size-2 text.
constexpr int32_t kScoreRightInFontPixels = kResultScoreRight / kLargeTextSize;
// Values of resultsTableType that have a table.
constexpr uint8_t kClassicTable = 0;
constexpr uint8_t kColourTable = 1;

void drawTable(const HighScoreTable& table) {
    for (int e = 0; e < kHighScoreRows; ++e) {
        const int32_t y = kFirstResultY - kResultRowStep * e;
        drawTextBlocks(kNameX, y, table[e].name, kLargeTextSize);
        const std::string score = intToText(table[e].score);
        const int32_t scoreX =
            kLargeTextSize * (kScoreRightInFontPixels - textWidth(score.c_str()));
        drawTextBlocks(scoreX, y, score.c_str(), kLargeTextSize);
    }
}

// A text of the interface's language where the design places its source text, kept centred on
// the same x.
void drawTranslatedBlocks(int32_t x, int32_t y, const char* source) {
    const char* shown = translated(source);
    drawTextBlocks(xKeepingCentre(x, source, shown, kLargeTextSize), y, shown, kLargeTextSize);
}

void drawCaption() {
    if (resultsTableType == kClassicTable) {
        drawTranslatedBlocks(kClassicCaptionX, kCaptionY, texts::kClassicTableCaption);
    } else if (resultsTableType == kColourTable) {
        drawTranslatedBlocks(kColourCaptionX, kCaptionY, texts::kColourTableCaption);
    }
}

} // namespace

const HighScoreTable* shownResultsTable() {
    return highScoreTableOf(resultsTableType);
}

void handleResultsKeys() {
    // Both are taken, whichever of them leaves the screen.
    bool escape = takeKeyPress(keyStateTable, kVkEscape);
    bool enter = takeKeyPress(keyStateTable, kVkReturn);
    if (!escape && !enter) {
        return;
    }
    appState = kAppMenu;
    menuDepth = 0;
}

void drawResultsScreen() {
    drawTranslatedBlocks(kHeadingX, kHeadingY, texts::kBestResultsHeading);
    setColour(kHintColour);
    const char* hint = translated(texts::kResultsHint);
    drawTextPoints(xKeepingCentre(kHintX, texts::kResultsHint, hint, 1), kHintY, hint, 1);
    drawAntsFrame(kFrameX, kFrameY, kFrameW, kFrameH, kFrameDashOn, kFrameDashOff, false,
                  kFrameMsPerStep);
    drawCaption();
    if (const HighScoreTable* table = shownResultsTable(); table != nullptr) {
        drawTable(*table);
    }
    handleResultsKeys();
}
