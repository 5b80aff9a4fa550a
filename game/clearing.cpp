#include "game/clearing.h"

#include "game/sound_cues.h"
#include "language/translation.h"
#include "resources/texts.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

uint8_t clearMarks[kBoardCells];
uint8_t boardChanged = 0;

namespace {

// Every cell of a run is worth this many points.
constexpr int32_t kPointsPerRunCell = 5;
// How long a run message is shown.
constexpr int32_t kRunMessageMs = 3000;
// A block of k full rows shows its message for 3000 ms + 1000 ms per row beyond the first.
constexpr int32_t kRowMessageBaseMs = 3000;
constexpr int32_t kRowMessageStepMs = 1000;
// Colour of row messages.
constexpr Colour3 kRowMessageColour{255, 170, 255};
// Blocks up to this many rows have their own fixed message.
constexpr int kNamedRowBlocks = 4;

const char* const kRowBlockTexts[kNamedRowBlocks] = {texts::kOneRow, texts::kTwoRows,
                                                     texts::kThreeRows, texts::kFourRows};

// The playfield the pass works on.
struct Field {
    GameRecord& record;
    const LevelRecord& level;
};

uint8_t& boardCell(Field& field, int column, int row) {
    return field.record.board.cells[boardIndex(column, row)];
}

// The run scans read the column right of the well and the row above it as empty, which ends
// every run at the walls (and keeps a finished game's last piece out of the runs).
uint8_t scanCell(Field& field, int column, int row) {
    if (column >= field.level.width || row >= field.level.height) {
        return 0;
    }
    return boardCell(field, column, row);
}

void openSide(Field& field, int column, int row, int side) {
    field.record.edges[boardIndex(column, row)].sides[side] = 0;
}

void openAllSides(Field& field, int column, int row) {
    std::memset(field.record.edges[boardIndex(column, row)].sides, 0, kEdgeSides);
}

bool rowFull(Field& field, int row) {
    for (int column = 0; column < field.level.width; ++column) {
        if (boardCell(field, column, row) == 0) {
            return false;
        }
    }
    return true;
}

// A composed award: its translated pattern with the points and the count put in.
std::string awardText(const char* pattern, int32_t points, std::string_view countName,
                      int32_t count) {
    return withValues(translated(pattern),
                      {{"points", intToText(points)}, {countName, intToText(count)}});
}

// Blocks of one to four rows score 1, 3, 6 and 10; longer blocks go on the same way
// (k * (k + 1) / 2) with the message "+N (k строк)".
void awardRowBlock(Field& field, int rows) {
    const int32_t points = rows * (rows + 1) / 2;
    const int32_t duration = kRowMessageBaseMs + kRowMessageStepMs * (rows - 1);
    field.record.score += points;
    field.record.soundCues |= rowBlockCue(rows);
    if (rows <= kNamedRowBlocks) {
        addMessage(0, translated(kRowBlockTexts[rows - 1]), duration, kRowMessageColour);
        return;
    }
    const std::string text = awardText(texts::kManyRowsAward, points, "rows", rows);
    addMessage(0, text.c_str(), duration, kRowMessageColour);
}

void openAroundRows(Field& field, int first, int count) {
    for (int column = 0; column < field.level.width; ++column) {
        for (int row = first; row < first + count; ++row) {
            openAllSides(field, column, row);
        }
        openSide(field, column, first + count, kEdgeBelow);
        if (first > 0) {
            openSide(field, column, first - 1, kEdgeAbove);
        }
    }
}

// A block that reaches the top row stays: the next piece then stops above it and ends the game.
void detectFullRows(Field& field) {
    const int height = field.level.height;
    int r = 0;
    while (r < height) {
        int s = r;
        while (s < height && rowFull(field, s)) {
            ++s;
        }
        const int count = s - r;
        if (s < height && count >= 1) {
            awardRowBlock(field, count);
            for (int row = r; row < s; ++row) {
                markRow(row);
            }
            openAroundRows(field, r, count);
            r += count;
        } else {
            ++r;
        }
    }
}

void awardRun(Field& field, const char* pattern, int length, uint8_t colour) {
    const int32_t points = kPointsPerRunCell * length;
    field.record.score += points;
    field.record.soundCues |= runCue(length);
    const std::string text = awardText(pattern, points, "cells", length);
    addMessage(0, text.c_str(), kRunMessageMs, cellPalette[std::min<int>(colour, kMaxCellColour)]);
    boardChanged = 1;
}

void takeHorizontalRun(Field& field, int row, int start, int end, uint8_t colour) {
    awardRun(field, texts::kHorizontalRunAward, end - start, colour);
    for (int column = start; column < end; ++column) {
        ++clearMarks[boardIndex(column, row)];
        openAllSides(field, column, row);
        openSide(field, column, row + 1, kEdgeBelow);
        if (row > 0) {
            openSide(field, column, row - 1, kEdgeAbove);
        }
    }
    if (start > 0) {
        openSide(field, start - 1, row, kEdgeRight);
    }
    if (end < field.level.width) {
        openSide(field, end, row, kEdgeLeft);
    }
}

void takeVerticalRun(Field& field, int column, int start, int end, uint8_t colour) {
    awardRun(field, texts::kVerticalRunAward, end - start, colour);
    for (int row = start; row < end; ++row) {
        ++clearMarks[boardIndex(column, row)];
        openAllSides(field, column, row);
        if (column > 0) {
            openSide(field, column - 1, row, kEdgeRight);
        }
        if (column < field.level.width - 1) {
            openSide(field, column + 1, row, kEdgeLeft);
        }
    }
    if (start > 0) {
        openSide(field, column, start - 1, kEdgeAbove);
    }
    openSide(field, column, end, kEdgeBelow);
}

// Finds the first run of at least minimum equal cells along a line of lineLength cells; at
// gives the cell at a position. Returns false when there is none.
template <typename CellAt>
bool findRun(int lineLength, int minimum, CellAt at, int& start, int& end, uint8_t& colour) {
    start = 0;
    int cur = 0;
    while (start <= lineLength - minimum) {
        const uint8_t v = at(start);
        if (v == 0) {
            ++start;
            cur = start;
        } else if (at(cur) == v) {
            ++cur;
        } else if (cur - start < minimum) {
            start = cur;
        } else {
            end = cur;
            colour = v;
            return true;
        }
    }
    return false;
}

// At most one run per row is taken in one repetition of the pass.
void detectHorizontalRuns(Field& field) {
    const LevelRecord& level = field.level;
    if (level.width < level.minRunH) {
        return;
    }
    for (int row = 0; row < level.height; ++row) {
        int start = 0;
        int end = 0;
        uint8_t colour = 0;
        auto at = [&](int column) { return scanCell(field, column, row); };
        if (findRun(level.width, level.minRunH, at, start, end, colour)) {
            takeHorizontalRun(field, row, start, end, colour);
        }
    }
}

// At most one run per column is taken in one repetition of the pass.
void detectVerticalRuns(Field& field) {
    const LevelRecord& level = field.level;
    if (level.height < level.minRunV) {
        return;
    }
    for (int column = 0; column < level.width; ++column) {
        int start = 0;
        int end = 0;
        uint8_t colour = 0;
        auto at = [&](int row) { return scanCell(field, column, row); };
        if (findRun(level.height, level.minRunV, at, start, end, colour)) {
            takeVerticalRun(field, column, start, end, colour);
        }
    }
}

uint8_t& mark(int column, int row) {
    return clearMarks[boardIndex(column, row)];
}

bool inFragment(uint8_t m) {
    return m == kMarkSupported || m == kMarkHanging;
}

bool hanging(Field& field, int column, int row) {
    return row == 0 || boardCell(field, column, row - 1) == 0;
}

void removeMarkedCells(Field& field) {
    for (int column = 0; column < field.level.width; ++column) {
        for (int row = 0; row < field.level.height; ++row) {
            if (mark(column, row) != 0) {
                boardCell(field, column, row) = 0;
                mark(column, row) = kMarkSettled;
            } else {
                mark(column, row) = kMarkUnseen;
            }
        }
    }
}

// The cells a fragment's marks can be in: every sweep over the fragment stays inside it, which
// gives the same marks as sweeping the whole well.
struct FragmentBox {
    int left;
    int right;
    int bottom;
    int top;

    void include(int column, int row) {
        left = std::min(left, column);
        right = std::max(right, column);
        bottom = std::min(bottom, row);
        top = std::max(top, row);
    }
};

// Marks one neighbour joined to a fragment cell. A cell above the well joined to the fragment
// holds it where it is: the piece that ended the game stays whole.
bool markNeighbour(Field& field, FragmentBox& box, int column, int row, bool& anchored) {
    if (column < 0 || column >= field.level.width || row < 0) {
        return false; // flags never point out of the well; a stray one is ignored
    }
    if (row >= field.level.height) {
        anchored = true;
        return false;
    }
    uint8_t& m = mark(column, row);
    if (m == kMarkSupportedDone || m == kMarkHangingDone) {
        return false;
    }
    m = hanging(field, column, row) ? kMarkHanging : kMarkSupported;
    box.include(column, row);
    return true;
}

// Spreads the fragment marks along the joined edges until a whole sweep adds nothing.
// Returns true when the fragment is held by a cell above the well.
bool growFragment(Field& field, FragmentBox& box) {
    constexpr int kStepColumn[kEdgeSides] = {-1, 1, 0, 0};
    constexpr int kStepRow[kEdgeSides] = {0, 0, 1, -1};
    bool anchored = false;
    bool added = true;
    while (added) {
        added = false;
        for (int row = box.bottom; row <= box.top; ++row) {
            for (int column = box.left; column <= box.right; ++column) {
                uint8_t& m = mark(column, row);
                if (!inFragment(m)) {
                    continue;
                }
                m = static_cast<uint8_t>(m + 2);
                const uint8_t* sides = field.record.edges[boardIndex(column, row)].sides;
                for (int side = 0; side < kEdgeSides; ++side) {
                    if (sides[side] == 1 && markNeighbour(field, box, column + kStepColumn[side],
                                                          row + kStepRow[side], anchored)) {
                        added = true;
                    }
                }
            }
        }
    }
    return anchored;
}

void reopenFragmentMarks(const FragmentBox& box) {
    for (int row = box.bottom; row <= box.top; ++row) {
        for (int column = box.left; column <= box.right; ++column) {
            uint8_t& m = mark(column, row);
            if (m == kMarkSupportedDone || m == kMarkHangingDone) {
                m = static_cast<uint8_t>(m - 2);
            }
        }
    }
}

// The fragment can fall when each of its columns has an empty cell under it and no cell of it
// stands on the floor.
bool fragmentCanFall(const FragmentBox& box) {
    int columnsInFragment = 0;
    int columnsHanging = 0;
    for (int column = box.left; column <= box.right; ++column) {
        bool any = false;
        bool hangingCell = false;
        for (int row = box.bottom; row <= box.top; ++row) {
            const uint8_t m = mark(column, row);
            any = any || inFragment(m);
            hangingCell = hangingCell || m == kMarkHanging;
        }
        columnsInFragment += any;
        columnsHanging += hangingCell;
    }
    int onFloor = 0;
    if (box.bottom == 0) {
        for (int column = box.left; column <= box.right; ++column) {
            onFloor += inFragment(mark(column, 0));
        }
    }
    return columnsInFragment == columnsHanging && onFloor == 0;
}

// Moves every fragment cell down one row with its flags; returns true when any cell moved.
bool dropFragment(Field& field, const FragmentBox& box) {
    bool moved = false;
    for (int row = std::max(box.bottom, 1); row <= box.top; ++row) {
        for (int column = box.left; column <= box.right; ++column) {
            uint8_t& m = mark(column, row);
            if (!inFragment(m)) {
                continue;
            }
            const int from = boardIndex(column, row);
            const int to = boardIndex(column, row - 1);
            field.record.board.cells[to] = field.record.board.cells[from];
            field.record.edges[to] = field.record.edges[from];
            field.record.board.cells[from] = 0;
            field.record.edges[from] = EdgeFlags{};
            m = kMarkUnseen;
            moved = true;
        }
    }
    return moved;
}

void settleFragment(const FragmentBox& box) {
    for (int row = box.bottom; row <= box.top; ++row) {
        for (int column = box.left; column <= box.right; ++column) {
            if (inFragment(mark(column, row))) {
                mark(column, row) = kMarkSettled;
            }
        }
    }
}

// Tests the fragment starting at a cell; returns true when it moved.
bool tryFragmentAt(Field& field, int column, int row) {
    uint8_t& m = mark(column, row);
    if (m == kMarkSettled) {
        return false;
    }
    if (boardCell(field, column, row) == 0) {
        m = kMarkSettled;
        return false;
    }
    if (!hanging(field, column, row)) {
        // Not a start point: nothing is marked, so nothing would grow or move.
        return false;
    }
    m = kMarkHanging;
    FragmentBox box{column, column, row, row};
    const bool anchored = growFragment(field, box);
    reopenFragmentMarks(box);
    if (!anchored && fragmentCanFall(box)) {
        return dropFragment(field, box);
    }
    settleFragment(box);
    return false;
}

// One scan from the bottom row up; returns true as soon as a fragment has moved.
bool scanForFallingFragment(Field& field) {
    for (int row = 0; row < field.level.height; ++row) {
        for (int column = 0; column < field.level.width; ++column) {
            if (tryFragmentAt(field, column, row)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

void markRow(int row) {
    if (row < 0 || row >= kBoardStride) {
        return;
    }
    for (int column = 0; column < kBoardStride; ++column) {
        ++clearMarks[boardIndex(column, row)];
    }
}

bool settleFragments(int8_t player) {
    if (gameRecord == nullptr) {
        return false;
    }
    GameRecord& record = playerRecord(player);
    Field field{record, currentLevel(record)};
    removeMarkedCells(field);
    bool fell = false;
    while (scanForFallingFragment(field)) {
        boardChanged = 1;
        fell = true;
    }
    return fell;
}

void clearAndScore(int8_t player) {
    if (gameRecord == nullptr) {
        return;
    }
    GameRecord& record = playerRecord(player);
    Field field{record, currentLevel(record)};
    // A pass that scores after what an earlier one cleared fell is a cascade.
    bool fellBefore = false;
    do {
        const int32_t scoreBefore = record.score;
        std::memset(clearMarks, 0, sizeof clearMarks);
        boardChanged = 0;
        if (field.level.clearRows == 1) {
            detectFullRows(field);
        }
        if (field.level.clearRunsH == 1) {
            detectHorizontalRuns(field);
        }
        if (field.level.clearRunsV == 1) {
            detectVerticalRuns(field);
        }
        if (record.score != scoreBefore && fellBefore) {
            record.soundCues |= kCueCascade;
        }
        fellBefore = settleFragments(player) || fellBefore;
    } while (boardChanged == 1);
}
