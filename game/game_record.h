// The data the game runs on: the board, edge flags, piece templates, game modes and game record.
#pragma once

#include "game/score_messages.h"
#include "state/colour.h"

#include <cstdint>

// The board grid is stored column by column: cell (column, row) is element column * 100 + row.
constexpr int kBoardStride = 100;
// Bytes in the board grid (and cells in the edge-flag grid).
constexpr int kBoardCells = kBoardStride * kBoardStride;
// Side of a piece's grid; grid cell (column, row) is element column * 6 + row.
constexpr int kPieceGridSide = 6;
// Cells in a piece's grid.
constexpr int kPieceGridCells = kPieceGridSide * kPieceGridSide;
// pivotColumn and pivotRow of a shape that turns about its lower-left corner.
constexpr int8_t NO_PIVOT = -10;
// Number of piece templates.
constexpr int kTemplateCount = 7;
// Number of game modes: 0 classic, 1 colour.
constexpr int8_t kGameModeCount = 2;
// Number of entries in cellPalette (cell values 0..30).
constexpr int kCellPaletteSize = 31;
// Highest colour value a cell can hold.
constexpr int kMaxCellColour = kCellPaletteSize - 1;
// Bytes of the player's name, the terminating NUL included.
constexpr int kPlayerNameSize = 256;
// Index of the classic and colour modes in gameModes.
constexpr int8_t kClassicMode = 0;
constexpr int8_t kColourMode = 1;

// Index of a cell in the board and edge-flag grids.
constexpr int boardIndex(int column, int row) {
    return column * kBoardStride + row;
}
// Index of a cell in a piece's grid.
constexpr int gridIndex(int column, int row) {
    return column * kPieceGridSide + row;
}

// The playfield and everything around it: 0 empty, 1..30 a filled cell of that colour.
struct Board {
    uint8_t cells[kBoardCells];
};

// Sides of a cell, in the order of its edge flags.
constexpr int kEdgeLeft = 0;  // toward column - 1
constexpr int kEdgeRight = 1; // toward column + 1
constexpr int kEdgeAbove = 2; // toward row + 1
constexpr int kEdgeBelow = 3; // toward row - 1
constexpr int kEdgeSides = 4;

// The four flags of one board cell: 1 where the neighbour on that side came from the same
// locked piece.
struct EdgeFlags {
    uint8_t sides[kEdgeSides];
};

// One piece shape. Stored normalised: grid column 0 and grid row 0 each hold a filled cell.
struct PieceTemplate {
    int8_t rows;                    // rows the shape spans as defined; informational
    int8_t columns;                 // columns the shape spans as defined; informational
    int8_t pivotColumn;             // grid column of the cell the shape turns about, or NO_PIVOT
    int8_t pivotRow;                // grid row of that cell, or NO_PIVOT
    uint8_t cells[kPieceGridCells]; // 0 empty; 1 in a template, the colour value in a slot
    uint8_t reserved;               // copied with the shape, never read
};

// The falling piece or the next piece: a coloured shape and the board cell of its grid cell
// (0, 0). Grid cell (i, j) lies on board cell (column + i, row + j).
struct PieceSlot : PieceTemplate {
    int8_t column;
    int8_t row;
};

// The rules of one game type.
struct LevelRecord {
    int8_t speed;             // one row of gravity every (13 - speed) * 100 ms
    int8_t width;             // playfield columns
    int8_t height;            // playfield rows
    const char* templateMask; // character k '1' allows template k
    int8_t templateCount;     // mask characters (templates) considered
    int8_t showNext;          // 1 shows the next piece
    int8_t colourCount;       // a new piece's cells get colours 1..colourCount
    int8_t maxColours;        // most distinct colours one piece may show
    int8_t minColours;        // fewest distinct colours one piece must show
    int8_t minRunH;           // shortest horizontal one-colour run that clears
    int8_t minRunV;           // shortest vertical one-colour run that clears
    int8_t clearRows;         // 1 when full rows clear
    int8_t clearRunsH;        // 1 when horizontal runs clear
    int8_t clearRunsV;        // 1 when vertical runs clear
};

// One game type: its level records (exactly one) and whether they are released at exit.
struct GameMode {
    LevelRecord* levels;
    uint8_t ownsLevels;
};

// The state of one game; reused by every game.
struct GameRecord {
    Board board;
    EdgeFlags edges[kBoardCells];
    PieceSlot current;   // the falling piece
    PieceSlot next;      // the piece shown as the preview
    int32_t wellOriginX; // screen placement, recomputed by the game screen every frame
    int32_t wellOriginY;
    int8_t cellSize;
    int8_t cellSizeByRows;
    int32_t score;
    // While playing: the clock value at which the game started (moved on by every pause).
    // While paused and after game over: the elapsed playing time.
    int32_t startTime;
    int32_t lastStepTime; // elapsed playing time at the last downward step
    int8_t modeIndex;     // index into gameModes
    int8_t levelIndex;    // index into the mode's levels; always 0
    uint8_t gameOver;     // 1 once the game has ended
    int32_t gameOverTime; // clock value at which the game ended
    char playerName[kPlayerNameSize];
    ScoreMessageLog messages;
    int32_t keyLeft; // virtual-key codes looked up in keyStateTable
    int32_t keyRight;
    int32_t keyDown;
    int32_t keyRotate;
    // The key that leaves the game for the menu (Escape unless the player chose another).
    int32_t keyPause;
    // What the game's steps gave to hear since the program last took it (game/sound_cues.h);
    // no part of the game's state.
    uint16_t soundCues;
};

// Colour of each cell value, 0..30 (CellPalette).
inline constexpr Colour3 cellPalette[kCellPaletteSize] = {
    {255, 255, 0},   {255, 255, 255}, {0, 255, 0},     {0, 0, 255},     {255, 0, 0},
    {255, 255, 0},   {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
    {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
    {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
    {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
    {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255},
    {255, 255, 255},
};

// The seven shapes, kTemplateCount entries; null before buildGameData.
extern PieceTemplate* pieceTemplates;
// The game types, kGameModeCount entries; null before buildGameData.
extern GameMode* gameModes;
// The one game record; null before buildGameData.
extern GameRecord* gameRecord;
// Number of players of the current game; game start sets it to 1.
extern int8_t playerCount;
// 1 from game start until the finished game's result is entered; Escape in the menu then
// returns to the game.
extern uint8_t gameResumable;

// The rules of a game type as its mode holds them once built (kClassicMode, else the colour
// type's); needs nothing built.
LevelRecord levelOfGameType(int8_t gameType);

// Builds the templates, the two modes and the game record with its key map (37, 39, 40, 38).
void buildGameData();
// Releases what buildGameData built; safe to call when nothing was built.
void releaseGameData();

// The record of a player (there is one record; every player index addresses it).
GameRecord& playerRecord(int8_t player);
// The rules the record's game is played by.
const LevelRecord& currentLevel(const GameRecord& record);

// Empties the whole board grid and every edge flag of the player's record.
void clearBoard(int8_t player);
// Empties the 36 grid cells of a shape, leaving its other fields alone.
void clearTemplateCells(PieceTemplate& shape);
