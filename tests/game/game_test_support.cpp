/*
 * Puts the game into a known state, lets a test build a board position by hand, and judges the
 * board that results. SetUp leaves the program in the menu; startEmpty then starts a game, and the
 * other helpers work directly on that game's record. A board cell has a colour and, stored apart
 * from it, four edge flags that join it to its neighbours: fillRow writes only colours, lockAt
 * writes both. The two checks at the end only read the record and return the first breach they
 * find; fragmentsAtRest follows the flags whose rules edgeFlagsConsistent verifies.
 */
#include "tests/game/game_test_support.h"

#include "game/game_start.h"
#include "game/movement.h"
#include "platform/random.h"
#include "state/app_state.h"
#include "state/key_tables.h"

#include <algorithm>
#include <cstring>

void GameTest::SetUp() {
    buildGameData();
    clearKeyTables();
    windowActive = 1;
    frameClock = 0;
    appState = kAppMenu;
    gameResumable = 0;
    // A fixed seed makes the random draws of a test independent of the tests that ran before it.
    platformSrand(12345);
}

void GameTest::TearDown() {
    releaseGameData();
    // The key tables are global, so a key a test left pressed would otherwise outlive its fixture.
    clearKeyTables();
}

void GameTest::startEmpty(int8_t mode, int32_t now) {
    // The clock is set before the start because tests measure steps and playing time from this
    // value.
    frameClock = now;
    startGame(mode == kClassicMode ? kStartClassicAction : kStartColourAction);
    clearBoard(0);
    clearMessages(0);
}

void GameTest::placeCurrent(int k, int column, int row, uint8_t colour) {
    PieceSlot& piece = record().current;
    // Assigns only the template part of the slot; its board position is set separately below.
    static_cast<PieceTemplate&>(piece) = pieceTemplates[k];
    for (uint8_t& c : piece.cells) {
        // Empty grid cells must stay 0, since a non-zero cell is what marks the shape. For the
        // same reason a colour of 0 would erase the piece.
        if (c != 0) {
            c = colour;
        }
    }
    piece.column = static_cast<int8_t>(column);
    piece.row = static_cast<int8_t>(row);
}

// Edge flags are left as they are, so the cells are unjoined only where no flags were set before.
void GameTest::fillRow(int row, const std::vector<uint8_t>& colours) {
    for (size_t column = 0; column < colours.size(); ++column) {
        cell(static_cast<int>(column), row) = colours[column];
    }
}

void GameTest::lockAt(int k, int column, int row, uint8_t colour) {
    // The falling piece's slot is borrowed to get the recoloured shape and restored at the end, so
    // locking a piece here does not disturb the one in play.
    const PieceSlot saved = record().current;
    placeCurrent(k, column, row, colour);
    const PieceTemplate& shape = record().current;
    // Positions outside the grid count as empty, so a cell on the grid's border gets no flag
    // towards the outside. The range tests must come before the cell is read.
    auto filled = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < kPieceGridSide && j < kPieceGridSide &&
               shape.cells[gridIndex(i, j)] != 0;
    };
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (!filled(i, j)) {
                continue;
            }
            cell(column + i, row + j) = colour;
            uint8_t* sides = flags(column + i, row + j).sides;
            // All four flags are overwritten from the shape alone, so the piece never joins
            // neighbours already on the board. For the square, template 0, the lower left cell
            // gets right and above set to 1, left and below to 0.
            sides[kEdgeLeft] = filled(i - 1, j);
            sides[kEdgeRight] = filled(i + 1, j);
            sides[kEdgeAbove] = filled(i, j + 1);
            sides[kEdgeBelow] = filled(i, j - 1);
        }
    }
    record().current = saved;
}

// The column loop is the outer one, and tests compare the list in that order: a square at (1, 10)
// gives (1,10), (1,11), (2,10), (2,11).
std::vector<std::pair<int, int>> GameTest::currentCells() {
    std::vector<std::pair<int, int>> cells;
    const PieceSlot& piece = record().current;
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (piece.cells[gridIndex(i, j)] != 0) {
                cells.emplace_back(piece.column + i, piece.row + j);
            }
        }
    }
    return cells;
}

std::vector<std::string> GameTest::messageTexts() {
    std::vector<std::string> out;
    for (const ScoreMessage& message : record().messages) {
        out.push_back(message.text);
    }
    return out;
}

namespace {

// These three tables are indexed by edge side, so their entries must keep the order left, right,
// above, below. Rows count upwards, hence +1 for above.
constexpr int kStepColumn[kEdgeSides] = {-1, 1, 0, 0};
constexpr int kStepRow[kEdgeSides] = {0, 0, 1, -1};
constexpr int kOpposite[kEdgeSides] = {kEdgeRight, kEdgeLeft, kEdgeBelow, kEdgeAbove};
// Rows above the well worth checking: a finished game's last piece reaches at most this high.
constexpr int kRowsAboveWell = 6;

} // namespace

::testing::AssertionResult edgeFlagsConsistent(const GameRecord& record, const LevelRecord& level) {
    const int top = level.height + kRowsAboveWell;
    // Column width lies just right of the well. Once it is known to hold no flags, the right wall
    // needs no case of its own: a right flag set in the last column disagrees with the 0 found
    // here.
    for (int row = 0; row < kBoardStride; ++row) {
        const int at = boardIndex(level.width, row);
        const EdgeFlags& f = record.edges[at];
        if (record.board.cells[at] != 0 || f.sides[0] || f.sides[1] || f.sides[2] || f.sides[3]) {
            return ::testing::AssertionFailure() << "column width written at row " << row;
        }
    }
    for (int column = 0; column < level.width; ++column) {
        for (int row = 0; row <= top; ++row) {
            const EdgeFlags& f = record.edges[boardIndex(column, row)];
            for (int side = 0; side < kEdgeSides; ++side) {
                const int nc = column + kStepColumn[side];
                const int nr = row + kStepRow[side];
                // Only the left wall and the floor are tested, as no board cell lies beyond them
                // to compare with.
                const bool inside = nc >= 0 && nr >= 0;
                if (!inside) {
                    if (f.sides[side] != 0) {
                        return ::testing::AssertionFailure() << "flag " << side << " of (" << column
                                                             << "," << row << ") leaves the well";
                    }
                    continue;
                }
                const uint8_t other = record.edges[boardIndex(nc, nr)].sides[kOpposite[side]];
                if (f.sides[side] != other) {
                    return ::testing::AssertionFailure()
                           << "flag " << side << " of (" << column << "," << row << ") disagrees";
                }
                if (f.sides[side] == 1 && (record.board.cells[boardIndex(column, row)] == 0 ||
                                           record.board.cells[boardIndex(nc, nr)] == 0)) {
                    return ::testing::AssertionFailure() << "flag " << side << " of (" << column
                                                         << "," << row << ") joins an empty cell";
                }
                // Catches a value such as 2 stored on both sides, which agrees with itself and
                // passes by the test for 1 above.
                if (f.sides[side] > 1) {
                    return ::testing::AssertionFailure() << "flag value " << int(f.sides[side]);
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult fragmentsAtRest(const GameRecord& record, const LevelRecord& level) {
    // Fragments stay within the well and the few rows above it, so only that band is labelled.
    const int top = std::min(level.height + kRowsAboveWell, kBoardStride - 1);
    static bool seen[kBoardCells];
    for (int column = 0; column < level.width; ++column) {
        // The array is static and keeps its marks from the previous call, so the band is cleared
        // first. Limiting top to the stride keeps each fill inside its own column.
        std::fill_n(&seen[boardIndex(column, 0)], top + 1, false);
    }
    static int cells[kBoardCells];
    for (int column = 0; column < level.width; ++column) {
        for (int row = 0; row < level.height; ++row) {
            const int start = boardIndex(column, row);
            if (record.board.cells[start] == 0 || seen[start]) {
                continue;
            }
            // Collect the fragment joined to this cell.
            bool held = false;
            int count = 0;
            cells[count++] = start;
            seen[start] = true;
            // The list is also the work queue: count grows while the loop runs. Cells are marked
            // when added, so none enters twice and the array cannot overflow.
            for (int k = 0; k < count; ++k) {
                // Undoes boardIndex: cells of a column are adjacent, with kBoardStride of them per
                // column.
                const int c = cells[k] / kBoardStride;
                const int r = cells[k] % kBoardStride;
                for (int side = 0; side < kEdgeSides; ++side) {
                    if (record.edges[cells[k]].sides[side] != 1) {
                        continue;
                    }
                    const int nc = c + kStepColumn[side];
                    const int nr = r + kStepRow[side];
                    if (nc < 0 || nc >= level.width || nr < 0 || nr > top) {
                        held = true; // a broken flag; edgeFlagsConsistent reports it
                        continue;
                    }
                    const int n = boardIndex(nc, nr);
                    if (!seen[n]) {
                        seen[n] = true;
                        cells[count++] = n;
                    }
                }
            }
            bool columnHangs[kBoardStride] = {};
            bool columnUsed[kBoardStride] = {};
            for (int k = 0; k < count; ++k) {
                const int c = cells[k] / kBoardStride;
                const int r = cells[k] % kBoardStride;
                // Skipping these cells also keeps the lookup below from reading under row 0.
                if (r == 0 || r >= level.height) {
                    held = true;
                    continue;
                }
                columnUsed[c] = true;
                if (record.board.cells[boardIndex(c, r - 1)] == 0) {
                    columnHangs[c] = true;
                }
            }
            bool canFall = !held;
            // One supported column holds up the whole fragment. With joined cells (2,1) and (3,1)
            // over a filled (2,0) and an empty (3,0), column 3 hangs but column 2 does not, so the
            // fragment rests; with both empty it could fall.
            for (int c = 0; c < level.width; ++c) {
                if (columnUsed[c] && !columnHangs[c]) {
                    canFall = false;
                }
            }
            if (canFall) {
                return ::testing::AssertionFailure()
                       << "fragment at (" << column << "," << row << ") could still fall";
            }
        }
    }
    return ::testing::AssertionSuccess();
}
