// The game screen: the well and its cells, the next piece, score, time and score messages.
#include "render/game_screen.h"

#include "game/game_record.h"
#include "game/score_messages.h"
#include "language/translation.h"
#include "render/colour_marks.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "render/vertex_batch.h"
#include "resources/texts.h"
#include "state/app_state.h"
#include "state/colour_marks.h"
#include "state/font.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// The grid is laid out in the part of the screen right of the score column.
constexpr int32_t kGridAreaLeft = 140;
constexpr int32_t kGridAreaWidth = 500;
constexpr int32_t kScreenHeight = 480;
// Walls on the left and right of the well.
constexpr int kSideWalls = 2;
// The bottom wall and the rows above the well.
constexpr int kExtraRows = 1 + kRowsAboveWell;

// Texts of the score column: labels from the left edge, values ending at kValueRight.
constexpr int32_t kLabelX = 1;
constexpr int32_t kValueRight = 140;
constexpr int32_t kScoreLabelDrop = 15;
constexpr int32_t kScoreValueDrop = 30;
constexpr int32_t kTimeLabelDrop = 45;
constexpr int32_t kTimeValueDrop = 60;
constexpr int32_t kMessagesDrop = 90;
constexpr int32_t kMessageX = 1;

constexpr int32_t kMsPerSecond = 1000;
constexpr int32_t kSixty = 60;
constexpr int32_t kTwoDigits = 10;

// Edge marks: short red strokes across each joined side of a cell.
// Each stroke runs five pixels inward from just inside a side of the cell; the right-hand
// stroke sits one pixel further in than the left-hand one.
constexpr float kEdgeMarkWidth = 3.0f;
constexpr int kMarkNear = 2;
constexpr int kMarkFar = 7;
constexpr int kRightMarkNear = 3;
constexpr int kRightMarkFar = 8;

// Cell values beyond the palette cannot come from the game; they read as its last entry
// instead of past its end.
Colour3 paletteColour(uint8_t value) {
    return cellPalette[std::min<int>(value, kMaxCellColour)];
}

bool isWall(int j, int i, int cols, int rows) {
    return (i == 0 || j == 0 || j == cols + 1) && i <= rows;
}

bool inPieceGrid(int d) {
    return d >= 0 && d < kPieceGridSide;
}

void addLine(VertexBatch& lines, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    addVertex(lines, x0, y0, kEdgeMarkColour);
    addVertex(lines, x1, y1, kEdgeMarkColour);
}

// The red strokes of the edge flags of one board cell over its square at (x, y), as line pairs.
void addEdgeMarks(VertexBatch& lines, const EdgeFlags& flags, int32_t x, int32_t y, int32_t size) {
    const int32_t h = (size - size % 2) / 2;
    if (flags.sides[kEdgeLeft] != 0) {
        addLine(lines, x + kMarkNear, y + h, x + kMarkFar, y + h);
    }
    if (flags.sides[kEdgeRight] != 0) {
        addLine(lines, x + size - kRightMarkNear, y + h, x + size - kRightMarkFar, y + h);
    }
    if (flags.sides[kEdgeAbove] != 0) {
        addLine(lines, x + h, y + size - kMarkNear, x + h, y + size - kMarkFar);
    }
    if (flags.sides[kEdgeBelow] != 0) {
        addLine(lines, x + h, y + kMarkNear, x + h, y + kMarkFar);
    }
}

// The value shown at a grid position: the board's cell, else the falling piece's there, else 0
// (walls included).
uint8_t shownCellValue(const GameRecord& record, int j, int i) {
    const LevelRecord& level = currentLevel(record);
    if (isWall(j, i, level.width, level.height)) {
        return 0;
    }
    if (j >= 1 && j <= level.width && i >= 1) {
        const uint8_t locked = record.board.cells[boardIndex(j - 1, i - 1)];
        if (locked != 0) {
            return locked;
        }
    }
    const int dx = j - 1 - record.current.column;
    const int dy = i - 1 - record.current.row;
    return inPieceGrid(dx) && inPieceGrid(dy) ? record.current.cells[gridIndex(dx, dy)] : 0;
}

// The colour marks of the grid's cells, when the player shows them, in one draw over the squares.
void drawWellColourMarks(const GameRecord& record) {
    if (!colourMarksShown) {
        return;
    }
    const LevelRecord& level = currentLevel(record);
    const int32_t size = record.cellSize;
    static VertexBatch pips;
    for (int j = 1; j <= level.width; ++j) {
        for (int i = 1; i <= level.height + kRowsAboveWell; ++i) {
            addColourMark(pips, record.wellOriginX + size * j, record.wellOriginY + size * i,
                          record.cellSize, shownCellValue(record, j, i));
        }
    }
    drawColouredBatch(pips, GL_TRIANGLES);
}

// Every position of the grid, column by column and each column bottom to top, in one draw;
// then the colour marks, if shown, and the edge marks of the board cells in one draw of their own.
// Every stroke lies inside its own cell and no square reaches into another cell, so drawing the
// marks after all the squares gives the same pixels as drawing each cell's marks right after its
// square, without a line width change and a draw for every cell.
void drawWell(const GameRecord& record) {
    const LevelRecord& level = currentLevel(record);
    const int32_t size = record.cellSize;
    static VertexBatch squares;
    for (int j = 0; j <= level.width + 1; ++j) {
        for (int i = 0; i <= level.height + kRowsAboveWell; ++i) {
            addBevelSquare(squares, record.wellOriginX + size * j, record.wellOriginY + size * i,
                           record.cellSize, gridCellColour(record, j, i));
        }
    }
    drawColouredBatch(squares, GL_TRIANGLES);
    drawWellColourMarks(record);
    static VertexBatch marks;
    for (int j = 1; j <= level.width + 1; ++j) {
        for (int i = 1; i <= level.height + kRowsAboveWell; ++i) {
            addEdgeMarks(marks, record.edges[boardIndex(j - 1, i - 1)],
                         record.wellOriginX + size * j, record.wellOriginY + size * i, size);
        }
    }
    setColour(kEdgeMarkColour);
    glLineWidth(kEdgeMarkWidth);
    drawPlainBatch(marks, GL_LINES);
    glLineWidth(1.0f);
}

// The next piece at the left edge of the screen, its lower edge level with the top of the walls.
void drawPreview(const GameRecord& record) {
    const LevelRecord& level = currentLevel(record);
    if (level.showNext != 1) {
        return;
    }
    const int32_t size = record.cellSize;
    static VertexBatch squares;
    for (int j = 0; j < kPieceGridSide; ++j) {
        for (int i = 0; i < kPieceGridSide; ++i) {
            const uint8_t value = record.next.cells[gridIndex(j, i)];
            const Colour3 colour = value != 0 ? paletteColour(value) : kAboveWellColour;
            addBevelSquare(squares, size * j, record.wellOriginY + size * (level.height + 1 + i),
                           record.cellSize, colour);
        }
    }
    drawColouredBatch(squares, GL_TRIANGLES);
    if (!colourMarksShown) {
        return;
    }
    static VertexBatch pips;
    for (int j = 0; j < kPieceGridSide; ++j) {
        for (int i = 0; i < kPieceGridSide; ++i) {
            addColourMark(pips, size * j, record.wellOriginY + size * (level.height + 1 + i),
                          record.cellSize, record.next.cells[gridIndex(j, i)]);
        }
    }
    drawColouredBatch(pips, GL_TRIANGLES);
}

void drawRightAligned(int32_t right, int32_t y, const char* text) {
    drawTextPoints(right - textWidth(text), y, text, 1);
}

void drawScoreAndTime(const GameRecord& record, int32_t top) {
    setColour(kGameTextColour);
    drawTextPoints(kLabelX, top - kScoreLabelDrop, translated(texts::kScoreLabel), 1);
    drawRightAligned(kValueRight, top - kScoreValueDrop, intToText(record.score).c_str());
    drawTextPoints(kLabelX, top - kTimeLabelDrop, translated(texts::kTimeLabel), 1);
    const std::string time = formatPlayTime(shownPlayTime(record, frameClock));
    drawRightAligned(kValueRight, top - kTimeValueDrop, time.c_str());
}

void appendTwoDigits(std::string& out, int32_t value) {
    out += value < kTwoDigits ? ":0" : ":";
    out += intToText(value);
}

} // namespace

void placeWell(GameRecord& record) {
    const LevelRecord& level = currentLevel(record);
    const int cols = level.width;
    const int rows = level.height;
    record.cellSizeByRows = static_cast<int8_t>(kScreenHeight / (rows + kExtraRows));
    record.cellSize = static_cast<int8_t>(kGridAreaWidth / (cols + kSideWalls));
    if (record.cellSizeByRows < record.cellSize) {
        record.cellSize = record.cellSizeByRows;
    }
    record.wellOriginX =
        (kGridAreaWidth - record.cellSize * (cols + kSideWalls)) / 2 + kGridAreaLeft;
    record.wellOriginY = (kScreenHeight - record.cellSize * (rows + kExtraRows)) / 2;
}

int32_t wallTop(const GameRecord& record) {
    return record.wellOriginY + record.cellSize * (currentLevel(record).height + 1);
}

Colour3 gridCellColour(const GameRecord& record, int j, int i) {
    const LevelRecord& level = currentLevel(record);
    if (isWall(j, i, level.width, level.height)) {
        return kWallColour;
    }
    const uint8_t value = shownCellValue(record, j, i);
    if (value != 0) {
        return paletteColour(value);
    }
    return i > level.height ? kAboveWellColour : kEmptyCellColour;
}

int32_t shownPlayTime(const GameRecord& record, int32_t now) {
    return record.gameOver == 0 ? now - record.startTime : record.startTime;
}

std::string formatPlayTime(int32_t ms) {
    const int32_t totalSeconds = ms / kMsPerSecond;
    const int32_t totalMinutes = totalSeconds / kSixty;
    const int32_t hours = totalMinutes / kSixty;
    std::string text = intToText(hours);
    appendTwoDigits(text, totalMinutes - kSixty * hours);
    appendTwoDigits(text, totalSeconds - kSixty * totalMinutes);
    return text;
}

void drawGameView(GameRecord& record) {
    placeWell(record);
    drawWell(record);
    drawPreview(record);
    const int32_t top = wallTop(record);
    drawScoreAndTime(record, top);
    drawScoreMessages(top - kMessagesDrop, kOnlyPlayer);
}

void drawGameScreen(GameRecord& record) {
    drawGameView(record);
    expireMessages(kOnlyPlayer);
}

void drawScoreMessages(int32_t y, int8_t player) {
    const GameRecord& record = playerRecord(player);
    for (const ScoreMessage& message : record.messages) {
        if (y <= 0) {
            break;
        }
        setColour(messageColourAt(message, frameClock));
        drawTextPoints(kMessageX, y, message.text.c_str(), 1);
        y -= kMessageLineStep;
    }
}
