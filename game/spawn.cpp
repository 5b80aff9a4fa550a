#include "game/spawn.h"

#include "game/game_record.h"
#include "platform/random.h"

#include <algorithm>
#include <cstring>

namespace {

// Game code uses only the low 8 bits of a random value.
int drawByte() {
    return platformRand() & 0xFF;
}

// Mask characters that can be read: no more than there are templates or mask characters.
int usableMaskLength(const LevelRecord& level) {
    if (level.templateMask == nullptr) {
        return 0;
    }
    const int limit = std::clamp<int>(level.templateCount, 0, kTemplateCount);
    return static_cast<int>(strnlen(level.templateMask, static_cast<size_t>(limit)));
}

bool templateAllowed(const LevelRecord& level, int k) {
    return k < usableMaskLength(level) && level.templateMask[k] == '1';
}

bool anyTemplateAllowed(const LevelRecord& level) {
    for (int k = 0; k < usableMaskLength(level); ++k) {
        if (templateAllowed(level, k)) {
            return true;
        }
    }
    return false;
}

int drawTemplateIndex(const LevelRecord& level) {
    int k = drawByte();
    while (!templateAllowed(level, k)) {
        k = drawByte();
    }
    return k;
}

int filledCellCount(const PieceTemplate& shape) {
    return static_cast<int>(std::count_if(std::begin(shape.cells), std::end(shape.cells),
                                          [](uint8_t cell) { return cell != 0; }));
}

int distinctColourCount(const PieceTemplate& shape) {
    bool seen[kCellPaletteSize] = {};
    int distinct = 0;
    for (uint8_t cell : shape.cells) {
        if (cell >= 1 && cell <= kMaxCellColour && !seen[cell]) {
            seen[cell] = true;
            ++distinct;
        }
    }
    return distinct;
}

void colourCellsOnce(PieceTemplate& shape, int colourCount) {
    for (uint8_t& cell : shape.cells) {
        if (cell == 0) {
            continue;
        }
        int v = drawByte();
        while (v >= colourCount) {
            v = drawByte();
        }
        cell = static_cast<uint8_t>(v + 1);
    }
}

// Colours the piece again and again until it shows an allowed number of distinct colours.
// A level whose bounds no colouring can meet keeps the first colouring instead of hanging.
void colourCells(PieceTemplate& shape, const LevelRecord& level) {
    const int colourCount = std::min<int>(level.colourCount, kMaxCellColour);
    if (colourCount < 1) {
        return;
    }
    const int cellCount = filledCellCount(shape);
    const int fewest = std::min<int>(level.minColours, cellCount);
    const int most = level.maxColours;
    const bool reachable = fewest <= most && fewest <= colourCount && most >= 1;
    do {
        colourCellsOnce(shape, colourCount);
    } while (reachable &&
             (distinctColourCount(shape) < fewest || distinctColourCount(shape) > most));
}

int ceilHalf(int value) {
    return (value + 1) / 2;
}

// Centres the piece over the well, rounding to the left, with its bottom row just above it.
void placeAtEntry(PieceSlot& slot, const LevelRecord& level) {
    for (int column = kPieceGridSide - 1; column >= 0; --column) {
        for (int row = 0; row < kPieceGridSide; ++row) {
            if (slot.cells[gridIndex(column, row)] != 0) {
                const int width = column + 1;
                slot.column = static_cast<int8_t>(ceilHalf(level.width) - ceilHalf(width));
                slot.row = level.height;
                return;
            }
        }
    }
}

} // namespace

void spawnPiece(int8_t player) {
    if (gameRecord == nullptr) {
        return;
    }
    GameRecord& record = playerRecord(player);
    const LevelRecord& level = currentLevel(record);
    record.current = record.next;
    if (!anyTemplateAllowed(level)) {
        return;
    }
    static_cast<PieceTemplate&>(record.next) = pieceTemplates[drawTemplateIndex(level)];
    colourCells(record.next, level);
    placeAtEntry(record.next, level);
}
