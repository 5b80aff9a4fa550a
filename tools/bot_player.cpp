/*
 * Picks a landing spot for the falling piece by trying four turns at each column where its grid
 * fits, then steers the piece there with at most one key message per call. choosePlan copies the
 * board into a Field; judge drops the piece into a further copy and scores what remains. step
 * works the plan off in order: turns, sideways moves, then a held down key. Its members carry that
 * progress between calls, so one BotPlayer has to follow one game's successive states.
 */
#include "tools/bot_player.h"

#include "platform/virtual_keys.h"

#include <algorithm>
#include <array>

namespace {

using Grid = std::array<uint8_t, kPieceGridCells>;

// A quarter turn counterclockwise, then shifted back to touch grid column 0 and row 0: the shape
// the game's own rotation gives (only where it lands differs, and the bot reads that back).
Grid turned(const Grid& g) {
    Grid out{};
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            // A cell at (a, b) moves to (kPieceGridSide - 1 - b, a), so row 0 becomes the last
            // column.
            out[gridIndex(i, j)] = g[gridIndex(j, kPieceGridSide - 1 - i)];
        }
    }
    int minColumn = kPieceGridSide;
    int minRow = kPieceGridSide;
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (out[gridIndex(i, j)] != 0) {
                minColumn = std::min(minColumn, i);
                minRow = std::min(minRow, j);
            }
        }
    }
    Grid shifted{};
    for (int i = minColumn; i < kPieceGridSide; ++i) {
        for (int j = minRow; j < kPieceGridSide; ++j) {
            shifted[gridIndex(i - minColumn, j - minRow)] = out[gridIndex(i, j)];
        }
    }
    return shifted;
}

struct Field {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cells; // column * height + row; rows at and above height read empty

    bool filled(int column, int row) const {
        // Walls and floor count as filled, so fits tests bounds and collisions together. The
        // column is tested before the row, so the walls also hold above the field.
        if (column < 0 || column >= width || row < 0) {
            return true;
        }
        if (row >= height) {
            return false;
        }
        return cells[column * height + row] != 0;
    }
};

bool fits(const Field& field, const Grid& g, int column, int row) {
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (g[gridIndex(i, j)] != 0 && field.filled(column + i, row + j)) {
                return false;
            }
        }
    }
    return true;
}

// How good the field looks after dropping g at column; lower rows cleared count for it.
double judge(Field field, const Grid& g, int column) {
    // At this row the whole grid lies above the field, so only a side wall can refuse the piece.
    int row = field.height;
    if (!fits(field, g, column, row)) {
        return -1e9;
    }
    while (row > 0 && fits(field, g, column, row - 1)) {
        --row;
    }
    bool sticksOut = false;
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (g[gridIndex(i, j)] != 0) {
                if (row + j >= field.height) {
                    sticksOut = true;
                } else {
                    field.cells[(column + i) * field.height + row + j] = 1;
                }
            }
        }
    }
    if (sticksOut) {
        return -1e8;
    }
    int lines = 0;
    // Scanning from the top down means the row that slides into r has been checked already, so
    // several full rows are cleared without testing r again.
    for (int r = field.height - 1; r >= 0; --r) {
        bool full = true;
        for (int c = 0; c < field.width && full; ++c) {
            full = field.filled(c, r);
        }
        if (full) {
            ++lines;
            for (int c = 0; c < field.width; ++c) {
                for (int rr = r; rr + 1 < field.height; ++rr) {
                    field.cells[c * field.height + rr] = field.cells[c * field.height + rr + 1];
                }
                field.cells[c * field.height + field.height - 1] = 0;
            }
        }
    }
    int aggregate = 0;
    int holes = 0;
    int bumpiness = 0;
    int previous = -1;
    for (int c = 0; c < field.width; ++c) {
        int top = 0;
        for (int r = field.height - 1; r >= 0; --r) {
            if (field.filled(c, r)) {
                top = r + 1;
                break;
            }
        }
        for (int r = 0; r < top; ++r) {
            holes += field.filled(c, r) ? 0 : 1;
        }
        aggregate += top;
        // The first column has no left neighbour, so the height steps are summed between columns
        // and not against the walls.
        if (previous >= 0) {
            bumpiness += std::abs(top - previous);
        }
        previous = top;
    }
    // A flat four-cell piece on an empty field 10 wide gives aggregate 4 and bumpiness 1, so -2.04
    // - 0.18 = -2.22; on a field 4 wide it clears its row and scores 0.76.
    return -0.51 * aggregate + 0.76 * lines - 0.36 * holes - 0.18 * bumpiness;
}

int gridWidth(const Grid& g) {
    for (int i = kPieceGridSide - 1; i >= 0; --i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (g[gridIndex(i, j)] != 0) {
                return i + 1;
            }
        }
    }
    return 0;
}

} // namespace

BotPlayer::Plan BotPlayer::choosePlan(const GameRecord& record) const {
    const LevelRecord& level = currentLevel(record);
    Field field;
    field.width = level.width;
    field.height = level.height;
    field.cells.assign(static_cast<size_t>(level.width) * level.height, 0);
    for (int c = 0; c < level.width; ++c) {
        for (int r = 0; r < level.height; ++r) {
            field.cells[c * level.height + r] = record.board.cells[boardIndex(c, r)];
        }
    }
    Grid g;
    std::copy(std::begin(record.current.cells), std::end(record.current.cells), g.begin());
    Plan best;
    double bestScore = -1e18;
    for (int rotations = 0; rotations < 4; ++rotations) {
        for (int column = 0; column + gridWidth(g) <= level.width; ++column) {
            double score = judge(field, g, column);
            // The strict comparison keeps the first of equal scores: fewer turns, then the smaller
            // column.
            if (score > bestScore) {
                bestScore = score;
                best = {rotations, column};
            }
        }
        g = turned(g);
    }
    return best;
}

std::vector<Message> BotPlayer::step(const GameRecord& record, bool careless) {
    std::vector<Message> out;
    const LevelRecord& level = currentLevel(record);
    const PieceSlot& piece = record.current;
    if (record.gameOver != 0) {
        if (holdingDown_) {
            out.push_back({MessageKind::KeyUp, kVkDown, false});
            holdingDown_ = false;
        }
        planned_ = false;
        return out;
    }
    if (holdingDown_) {
        if (piece.row < level.height) {
            return out; // still falling
        }
        // A new piece entered: let go of the down key before planning it.
        out.push_back({MessageKind::KeyUp, kVkDown, false});
        holdingDown_ = false;
        planned_ = false;
        return out;
    }
    if (!planned_) {
        // careless matters only here, so a change of it waits for the next plan. Its target is the
        // present column, which leads straight to the drop below.
        plan_ = careless ? Plan{0, piece.column} : choosePlan(record);
        planned_ = true;
        lastColumn_ = -1000;
        stalls_ = 0;
    }
    if (plan_.rotations > 0) {
        --plan_.rotations;
        out.push_back({MessageKind::KeyDown, kVkUp, false});
        return out;
    }
    // Counts calls in a row that find the column unchanged. A piece stuck at column 4 with target
    // 6 gets move keys at counts 0, 1 and 2; at 3 the bot gives up and drops it where it is.
    stalls_ = piece.column == lastColumn_ ? stalls_ + 1 : 0;
    lastColumn_ = piece.column;
    if (piece.column != plan_.column && stalls_ < 3) {
        out.push_back(
            {MessageKind::KeyDown, piece.column < plan_.column ? kVkRight : kVkLeft, false});
        return out;
    }
    out.push_back({MessageKind::KeyDown, kVkDown, false});
    holdingDown_ = true;
    return out;
}
