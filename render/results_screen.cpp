// The best-results screen: one table of twenty rows, and its keys back to the menu.
#include "render/results_screen.h"

#include "game/replay_playback.h"
#include "game/score_messages.h"
#include "language/translation.h"
#include "menu/navigation.h"
#include "platform/virtual_keys.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "resources/texts.h"
#include "scores/high_scores.h"
#include "scores/replay_files.h"
#include "sound/menu_sound.h"
#include "state/app_state.h"
#include "state/colour.h"
#include "state/font.h"
#include "state/key_tables.h"
#include "state/menu_state.h"
#include "state/pointer_state.h"

#include <GL/gl.h>

#include <optional>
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

// The hint's lines for a marked row stand centred where the screen's own hint is centred.
constexpr int32_t kHintCentreX = 325;
// The bar behind a marked row: the width inside the table's frame, the height of a row.
constexpr int32_t kMarkX = 148;
constexpr int32_t kMarkWidth = 344;
constexpr int32_t kMarkBelow = 1;
constexpr int32_t kMarkHeight = 20;
inline constexpr Colour3 kMarkColour{72, 0, 112};

// What the marked row has: a replay file, none, or one that would not load (known once Space
// tried it, for as long as the row has that file).
struct MarkedRowReplay {
    std::optional<std::string> file;
    bool damaged = false;
};

MarkedRowReplay markedRow;

const MarkedRowReplay& markedRowReplay() {
    std::optional<std::string> file = rowReplayFile(resultsTableType, resultsMarkedRow);
    if (file != markedRow.file) {
        markedRow = {std::move(file), false};
    }
    return markedRow;
}

bool rowMarked() {
    return resultsMarkedRow >= 0 && resultsMarkedRow < kHighScoreRows &&
           shownResultsTable() != nullptr;
}

void drawMark() {
    const int32_t y = kFirstResultY - kResultRowStep * resultsMarkedRow - kMarkBelow;
    setColour(kMarkColour);
    glBegin(GL_QUADS);
    glVertex2i(kMarkX, y);
    glVertex2i(kMarkX + kMarkWidth, y);
    glVertex2i(kMarkX + kMarkWidth, y + kMarkHeight);
    glVertex2i(kMarkX, y + kMarkHeight);
    glEnd();
}

// The hint, or for a marked row what Space does with it.
void drawHint() {
    setColour(kHintColour);
    if (!rowMarked()) {
        const char* hint = translated(texts::kResultsHint);
        drawTextPoints(xKeepingCentre(kHintX, texts::kResultsHint, hint, 1), kHintY, hint, 1);
        return;
    }
    const MarkedRowReplay& row = markedRowReplay();
    const char* line = translated(row.damaged ? texts::kResultsReplayDamaged.c_str()
                                  : row.file  ? texts::kResultsMarkedHint.c_str()
                                              : texts::kResultsNoReplay.c_str());
    drawTextPoints(kHintCentreX - textWidth(line) / 2, kHintY, line, 1);
}

// Loads the marked row's replay and shows it; a row without one, or with one that does not load,
// stays, its hint saying so.
void watchMarkedRow() {
    const MarkedRowReplay& row = markedRowReplay();
    if (!row.file || row.damaged) {
        return;
    }
    ReplayTape tape;
    if (!loadReplayFile(*row.file, tape).loaded) {
        markedRow.damaged = true;
        return;
    }
    menuSoundPlayer(enterSound);
    watchReplay(std::move(tape), false);
}

// Up and down mark a row, the first press the result just recorded or else the top one.
void moveMark() {
    const bool up = takeKeyPress(keyStateTable, kVkUp);
    const bool down = takeKeyPress(keyStateTable, kVkDown);
    if (!up && !down) {
        return;
    }
    int8_t row = resultsMarkedRow;
    if (row == kNoMarkedRow) {
        row = resultsFirstMarkedRow >= 0 && resultsFirstMarkedRow < kHighScoreRows
                  ? resultsFirstMarkedRow
                  : 0;
    } else if (down && !up && row < kHighScoreRows - 1) {
        ++row;
    } else if (up && !down && row > 0) {
        --row;
    }
    if (row != resultsMarkedRow) {
        menuSoundPlayer(moveSound);
    }
    resultsMarkedRow = row;
}

// The row whose bar (as a marked row shows it) holds the frame point; -1 for none.
int resultRowAt(FramePoint p) {
    if (p.x < kMarkX || p.x >= kMarkX + kMarkWidth) {
        return -1;
    }
    for (int row = 0; row < kHighScoreRows; ++row) {
        const int32_t bottom = kFirstResultY - kResultRowStep * row - kMarkBelow;
        if (p.y >= bottom && p.y < bottom + kMarkHeight) {
            return row;
        }
    }
    return -1;
}

// The mouse on the results: a click marks a row, a click on the marked row plays its replay, the
// wheel moves the mark as the arrow keys do, and the right button does what Escape does. True
// when it did something.
bool followPointer() {
    const int32_t steps = takeWheelSteps();
    if (steps != 0) {
        keyStateTable[steps > 0 ? kVkUp : kVkDown] = 1;
        return false; // the keys' own handling moves the mark
    }
    FramePoint at;
    if (takeLeftPress(at)) {
        const int row = resultRowAt(at);
        if (row < 0 || shownResultsTable() == nullptr) {
            return false;
        }
        if (row == resultsMarkedRow) {
            watchMarkedRow();
        } else {
            resultsMarkedRow = static_cast<int8_t>(row);
            menuSoundPlayer(moveSound);
        }
        return true;
    }
    if (takeRightPress()) {
        keyStateTable[kVkEscape] = 1;
    }
    return false;
}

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

// A text of the interface's language where the screen places its source text, kept centred on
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
    if (followPointer()) {
        return;
    }
    if (shownResultsTable() != nullptr) {
        moveMark();
    }
    if (rowMarked()) {
        if (takeKeyPress(keyStateTable, kVkEscape)) {
            resultsMarkedRow = kNoMarkedRow;
            takeKeyPress(keyStateTable, kVkReturn);
        } else {
            const bool enter = takeKeyPress(keyStateTable, kVkReturn);
            const bool space = takeKeyPress(keyStateTable, kVkSpace);
            if (enter || space) {
                watchMarkedRow();
            }
        }
        return;
    }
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
    drawHint();
    drawAntsFrame(kFrameX, kFrameY, kFrameW, kFrameH, kFrameDashOn, kFrameDashOff, false,
                  kFrameMsPerStep);
    drawCaption();
    if (const HighScoreTable* table = shownResultsTable(); table != nullptr) {
        if (rowMarked()) {
            drawMark();
        }
        drawTable(*table);
    }
    handleResultsKeys();
}
