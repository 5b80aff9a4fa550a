#include "game/game_record.h"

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
    for (int line = 0; line < picture.rows; ++line) {
        const int row = picture.rows - 1 - line; // pictures are written top row first
        for (int column = 0; picture.lines[line][column] != '\0'; ++column) {
            if (picture.lines[line][column] == 'X') {
                shape.cells[gridIndex(column, row)] = 1;
            }
        }
    }
}

LevelRecord classicLevel() {
    LevelRecord level{};
    level.speed = 3;
    level.width = 8;
    level.height = 16;
    level.templateMask = kAllTemplatesMask;
    level.templateCount = kTemplateCount;
    level.showNext = 1;
    level.colourCount = 1;
    level.maxColours = 1;
    level.minColours = 1;
    level.minRunH = 0;
    level.minRunV = 0;
    level.clearRows = 1;
    level.clearRunsH = 0;
    level.clearRunsV = 0;
    return level;
}

LevelRecord colourLevel() {
    LevelRecord level{};
    level.speed = 3;
    level.width = 10;
    level.height = 20;
    level.templateMask = kAllTemplatesMask;
    level.templateCount = kTemplateCount;
    level.showNext = 1;
    level.colourCount = 4;
    level.maxColours = 4;
    level.minColours = 1;
    level.minRunH = 3;
    level.minRunV = 4;
    level.clearRows = 1;
    level.clearRunsH = 1;
    level.clearRunsV = 1;
    return level;
}

} // namespace

LevelRecord levelOfGameType(int8_t gameType) {
    return gameType == kClassicMode ? classicLevel() : colourLevel();
}

void buildGameData() {
    releaseGameData();
    pieceTemplates = new PieceTemplate[kTemplateCount]{};
    for (int k = 0; k < kTemplateCount; ++k) {
        fillTemplate(pieceTemplates[k], kShapePictures[k]);
    }
    gameModes = new GameMode[kGameModeCount]{};
    gameModes[kClassicMode] = {new LevelRecord[1]{classicLevel()}, 1};
    gameModes[kColourMode] = {new LevelRecord[1]{colourLevel()}, 1};
    gameRecord = new GameRecord{};
    gameRecord->keyLeft = kVkLeft;
    gameRecord->keyRight = kVkRight;
    gameRecord->keyDown = kVkDown;
    gameRecord->keyRotate = kVkUp;
}

void releaseGameData() {
    delete[] pieceTemplates;
    pieceTemplates = nullptr;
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

void clearBoard(int8_t player) {
    GameRecord& record = playerRecord(player);
    std::memset(record.board.cells, 0, sizeof record.board.cells);
    std::memset(record.edges, 0, sizeof record.edges);
}

void clearTemplateCells(PieceTemplate& shape) {
    std::memset(shape.cells, 0, sizeof shape.cells);
}
