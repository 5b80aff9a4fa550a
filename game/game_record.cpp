/*
 * Owns the heap data a game runs on: piece templates, game modes with their rules, and one game
 * record. buildGameData fills them from the constant tables here, and releaseGameData frees them
 * and nulls the pointers. playerRecord, currentLevel and clearBoard dereference those pointers
 * unchecked, so they need a build first; levelOfGameType reads the constant table directly.
 */
#include "game/game_record.h"

#include "game/game_keys.h"

#include "platform/virtual_keys.h"

#include <cstring>

PieceTemplate* pieceTemplates = nullptr;
GameMode* gameModes = nullptr;
GameRecord* gameRecord = nullptr;
int8_t playerCount = 0;
uint8_t gameResumable = 0;

namespace {

// Both game types allow all seven shapes.
constexpr const char* kAllTemplatesMask = "1111111";

// One shape as drawn on paper: its occupied rows top first, 'X' filled.
struct ShapePicture {
    int8_t rows;
    int8_t columns;
    int8_t pivotColumn;
    // Counted from the bottom like a grid row, not like lines: the bar's pivot row 2 is its second
    // line from the top.
    int8_t pivotRow;
    const char* lines[4];
};

constexpr ShapePicture kShapePictures[kTemplateCount] = {
    {2, 2, NO_PIVOT, NO_PIVOT, {"XX", "XX"}},       {4, 1, 0, 2, {"X", "X", "X", "X"}},
    {3, 2, NO_PIVOT, NO_PIVOT, {".X", "XX", ".X"}}, {3, 2, NO_PIVOT, NO_PIVOT, {"XX", ".X", ".X"}},
    {3, 2, NO_PIVOT, NO_PIVOT, {"XX", "X.", "X."}}, {2, 3, NO_PIVOT, NO_PIVOT, {"XX.", ".XX"}},
    {2, 3, NO_PIVOT, NO_PIVOT, {".XX", "XX."}},
};

void fillTemplate(PieceTemplate& shape, const ShapePicture& picture) {
    shape.rows = picture.rows;
    shape.columns = picture.columns;
    shape.pivotColumn = picture.pivotColumn;
    shape.pivotRow = picture.pivotRow;
    shape.reserved = 0;
    clearTemplateCells(shape);
    // Stops at picture.rows because the unused entries of lines are null pointers.
    for (int line = 0; line < picture.rows; ++line) {
        const int row = picture.rows - 1 - line; // pictures are written top row first
        for (int column = 0; picture.lines[line][column] != '\0'; ++column) {
            if (picture.lines[line][column] == 'X') {
                shape.cells[gridIndex(column, row)] = 1;
            }
        }
    }
}

// The rules of each game type, by mode index.
// clang-format off
constexpr LevelRecord kLevelRecords[kGameModeCount] = {
    // speed, width, height, templateMask, templateCount, showNext,
    // colourCount, maxColours, minColours, minRunH, minRunV, clearRows, clearRunsH, clearRunsV
    {3,  8, 16, kAllTemplatesMask, kTemplateCount, 1,   1, 1, 1,   0, 0,   1, 0, 0}, // classic
    {3, 10, 20, kAllTemplatesMask, kTemplateCount, 1,   4, 4, 1,   3, 4,   1, 1, 1}, // colour
};
// clang-format on
static_assert(kClassicMode == 0 && kColourMode == 1, "kLevelRecords is indexed by mode");

} // namespace

LevelRecord levelOfGameType(int8_t gameType) {
    // Every value but kClassicMode selects the colour rules, which keeps the index inside the
    // table.
    return kLevelRecords[gameType == kClassicMode ? kClassicMode : kColourMode];
}

void buildGameData() {
    // Frees an earlier build first, so building again does not leak; references into the old data
    // dangle from here on.
    releaseGameData();
    pieceTemplates = new PieceTemplate[kTemplateCount]{};
    for (int k = 0; k < kTemplateCount; ++k) {
        fillTemplate(pieceTemplates[k], kShapePictures[k]);
    }
    gameModes = new GameMode[kGameModeCount]{};
    for (int m = 0; m < kGameModeCount; ++m) {
        // Each mode gets its own heap copy of its rules, and the 1 makes releaseGameData free it.
        gameModes[m] = {new LevelRecord[1]{kLevelRecords[m]}, 1};
    }
    gameRecord = new GameRecord{};
    for (int move = 0; move < kPlayerMoves; ++move) {
        // kOwnMoveKeys follows the PlayerMove order, so one index serves both sides.
        recordKeyOf(*gameRecord, move) = kOwnMoveKeys[move];
    }
}

void releaseGameData() {
    delete[] pieceTemplates;
    pieceTemplates = nullptr;
    // The level arrays go before gameModes, which holds the only pointers to them.
    if (gameModes != nullptr) {
        for (int m = 0; m < kGameModeCount; ++m) {
            if (gameModes[m].ownsLevels == 1) {
                delete[] gameModes[m].levels;
            }
        }
    }
    delete[] gameModes;
    gameModes = nullptr;
    delete gameRecord;
    gameRecord = nullptr;
}

GameRecord& playerRecord(int8_t /*player*/) {
    return *gameRecord;
}

const LevelRecord& currentLevel(const GameRecord& record) {
    return gameModes[record.modeIndex].levels[record.levelIndex];
}

// Score, pieces and messages stay as they are; only cells and edge flags are reset, together, so
// no flag outlives its cell.
void clearBoard(int8_t player) {
    GameRecord& record = playerRecord(player);
    std::memset(record.board.cells, 0, sizeof record.board.cells);
    std::memset(record.edges, 0, sizeof record.edges);
}

void clearTemplateCells(PieceTemplate& shape) {
    std::memset(shape.cells, 0, sizeof shape.cells);
}
