#include "game/movement.h"

#include "game/game_keys.h"

#include "game/clearing.h"
#include "game/game_start.h"
#include "game/sound_cues.h"
#include "game/spawn.h"
#include "platform/virtual_keys.h"
#include "state/app_state.h"
#include "state/key_tables.h"

#include <cstring>

PieceTemplate rotateScratch{};
int8_t newPivotColumn = NO_PIVOT;
int8_t newPivotRow = NO_PIVOT;

namespace {

// Gravity interval: (13 - speed) steps of 100 ms.
constexpr int32_t kGravityBase = 13;
constexpr int32_t kGravityUnitMs = 100;

// Rows above the well read as empty while a piece moves; only a finished game puts cells there.
bool occupied(const GameRecord& record, const LevelRecord& level, int column, int row) {
    if (row >= level.height) {
        return false;
    }
    return record.board.cells[boardIndex(column, row)] != 0;
}

bool gridFilled(const PieceTemplate& shape, int column, int row) {
    return shape.cells[gridIndex(column, row)] != 0;
}

// True when some filled cell of the shape, placed with grid (0, 0) on (column, row), lands on
// a filled cell, outside the walls or below the floor.
bool shapeBlocked(const GameRecord& record, const PieceTemplate& shape, int column, int row) {
    const LevelRecord& level = currentLevel(record);
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (!gridFilled(shape, i, j)) {
                continue;
            }
            const int c = column + i;
            const int r = row + j;
            if (c < 0 || c > level.width - 1 || r < 0 || occupied(record, level, c, r)) {
                return true;
            }
        }
    }
    return false;
}

// Writes the piece into the board, joined inside and open towards everything around it.
void lockPiece(GameRecord& record) {
    record.soundCues |= kCueLanding;
    const PieceSlot& piece = record.current;
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (!gridFilled(piece, i, j)) {
                continue;
            }
            const int cell = boardIndex(piece.column + i, piece.row + j);
            record.board.cells[cell] = piece.cells[gridIndex(i, j)];
            uint8_t* sides = record.edges[cell].sides;
            sides[kEdgeLeft] = i > 0 && gridFilled(piece, i - 1, j);
            sides[kEdgeRight] = i < kPieceGridSide - 1 && gridFilled(piece, i + 1, j);
            sides[kEdgeAbove] = j < kPieceGridSide - 1 && gridFilled(piece, i, j + 1);
            sides[kEdgeBelow] = j > 0 && gridFilled(piece, i, j - 1);
        }
    }
}

bool columnEmpty(const PieceTemplate& shape, int column) {
    for (int row = 0; row < kPieceGridSide; ++row) {
        if (gridFilled(shape, column, row)) {
            return false;
        }
    }
    return true;
}

bool rowEmpty(const PieceTemplate& shape, int row) {
    for (int column = 0; column < kPieceGridSide; ++column) {
        if (gridFilled(shape, column, row)) {
            return false;
        }
    }
    return true;
}

void shiftColumnsLeft(PieceTemplate& shape) {
    for (int column = 0; column < kPieceGridSide - 1; ++column) {
        std::memcpy(&shape.cells[gridIndex(column, 0)], &shape.cells[gridIndex(column + 1, 0)],
                    kPieceGridSide);
    }
    std::memset(&shape.cells[gridIndex(kPieceGridSide - 1, 0)], 0, kPieceGridSide);
}

void shiftRowsDown(PieceTemplate& shape) {
    for (int column = 0; column < kPieceGridSide; ++column) {
        for (int row = 0; row < kPieceGridSide - 1; ++row) {
            shape.cells[gridIndex(column, row)] = shape.cells[gridIndex(column, row + 1)];
        }
        shape.cells[gridIndex(column, kPieceGridSide - 1)] = 0;
    }
}

int32_t playingTime(const GameRecord& record) {
    return frameClock - record.startTime;
}

int32_t gravityIntervalMs(const LevelRecord& level) {
    return (kGravityBase - level.speed) * kGravityUnitMs;
}

} // namespace

void moveLeft(int8_t player) {
    GameRecord& record = playerRecord(player);
    PieceSlot& piece = record.current;
    // Grid column 0 always holds a cell, so column 0 is the wall.
    if (piece.column <= 0) {
        return;
    }
    if (!shapeBlocked(record, piece, piece.column - 1, piece.row)) {
        --piece.column;
    }
}

void moveRight(int8_t player) {
    GameRecord& record = playerRecord(player);
    PieceSlot& piece = record.current;
    if (!shapeBlocked(record, piece, piece.column + 1, piece.row)) {
        ++piece.column;
    }
}

void stepDown(int8_t player) {
    GameRecord& record = playerRecord(player);
    PieceSlot& piece = record.current;
    // A piece that reaches row 0 rests there until the next step locks it.
    const bool resting = piece.row == 0 || shapeBlocked(record, piece, piece.column, piece.row - 1);
    if (resting) {
        lockPiece(record);
        checkGameOver(player);
        if (record.gameOver == 0) {
            spawnPiece(player);
        }
    } else {
        --piece.row;
    }
    clearAndScore(player);
}

void rotateGrid() {
    const PieceTemplate old = rotateScratch;
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            rotateScratch.cells[gridIndex(i, j)] = old.cells[gridIndex(j, kPieceGridSide - 1 - i)];
        }
    }
    if (old.pivotColumn == NO_PIVOT) {
        newPivotColumn = NO_PIVOT;
        newPivotRow = NO_PIVOT;
    } else {
        newPivotColumn = static_cast<int8_t>(kPieceGridSide - 1 - old.pivotRow);
        newPivotRow = old.pivotColumn;
    }
}

void normalizeGrid() {
    // An empty grid has nothing to align; the shift count bound keeps it from spinning.
    for (int shift = 0; shift < kPieceGridSide - 1 && columnEmpty(rotateScratch, 0); ++shift) {
        shiftColumnsLeft(rotateScratch);
        if (newPivotColumn != NO_PIVOT) {
            --newPivotColumn;
        }
    }
    for (int shift = 0; shift < kPieceGridSide - 1 && rowEmpty(rotateScratch, 0); ++shift) {
        shiftRowsDown(rotateScratch);
        if (newPivotColumn != NO_PIVOT) {
            --newPivotRow;
        }
    }
}

void rotatePiece(int8_t player) {
    GameRecord& record = playerRecord(player);
    PieceSlot& piece = record.current;
    rotateScratch = piece;
    rotateGrid();
    normalizeGrid();
    // Shapes with a pivot keep it on its board cell; the others keep their lower-left corner.
    const bool hasPivot = newPivotColumn != NO_PIVOT;
    const int dc = hasPivot ? newPivotColumn - piece.pivotColumn : 0;
    const int dr = hasPivot ? newPivotRow - piece.pivotRow : 0;
    if (shapeBlocked(record, rotateScratch, piece.column - dc, piece.row - dr)) {
        return;
    }
    if (hasPivot) {
        rotateScratch.pivotColumn = newPivotColumn;
        rotateScratch.pivotRow = newPivotRow;
    }
    piece.column = static_cast<int8_t>(piece.column - dc);
    piece.row = static_cast<int8_t>(piece.row - dr);
    static_cast<PieceTemplate&>(piece) = rotateScratch;
}

void updateGame() {
    if (gameRecord == nullptr) {
        return;
    }
    GameRecord& record = playerRecord(0);
    if (windowActive == 0 || movePressed(keyStateTable, pauseKeyOf(record))) {
        leaveForMenu(0);
        return;
    }
    if (record.gameOver == 1) {
        return;
    }
    const LevelRecord& level = currentLevel(record);
    // The down key is held, not consumed: it steps again once 25 ms have passed.
    if (movePressed(keyStateTable, downKeyOf(record)) &&
        playingTime(record) - record.lastStepTime > kDownRepeatMs) {
        stepDown(0);
        // A step that ended the game leaves the finished board and the frozen time alone.
        if (record.gameOver == 1) {
            return;
        }
        record.lastStepTime = playingTime(record);
    }
    if (takeMovePress(keyStateTable, leftKeyOf(record))) {
        moveLeft(0);
    }
    if (takeMovePress(keyStateTable, rightKeyOf(record))) {
        moveRight(0);
    }
    if (takeMovePress(keyStateTable, rotateKeyOf(record))) {
        rotatePiece(0);
    }
    if (playingTime(record) - record.lastStepTime > gravityIntervalMs(level)) {
        stepDown(0);
        if (record.gameOver == 0) {
            record.lastStepTime = playingTime(record);
        }
    }
}
