// The game screen: the well and its cells, the next piece, score, time and score messages.
#pragma once

#include "state/colour.h"

#include <cstdint>
#include <string>

struct GameRecord;

// The one player of a game; every player index addresses the same record.
constexpr int8_t kOnlyPlayer = 0;

// Colours of the parts of the well.
inline constexpr Colour3 kWallColour{208, 0, 208};
inline constexpr Colour3 kEmptyCellColour{0, 48, 0};
inline constexpr Colour3 kAboveWellColour{68, 1, 80};
inline constexpr Colour3 kEdgeMarkColour{255, 0, 0};
// Colour of "Очки", "Время" and their values.
inline constexpr Colour3 kGameTextColour{255, 170, 255};

// Rows of the drawn grid above the well (the space pieces enter from).
constexpr int kRowsAboveWell = 6;
// Pixels one message line is below the one before it.
constexpr int32_t kMessageLineStep = 16;

// Lays the well out from the current level's size and writes cellSizeByRows, cellSize,
// wellOriginX and wellOriginY into the record: the grid of the two walls, the well and the rows
// above it is centred in the 500 pixels right of x 140 and vertically on the screen.
void placeWell(GameRecord& record);

// Height of the top of the walls, the line the score texts hang from; placeWell must have run.
int32_t wallTop(const GameRecord& record);

// Colour of grid position (j, i) of the drawn grid (j = 0 the left wall, i = 0 the bottom wall):
// wall, then a locked cell, then the falling piece, then the space above the well, then an
// empty cell of the well.
Colour3 gridCellColour(const GameRecord& record, int j, int i);

// The elapsed playing time the screen shows at frame time now: the running clock while the game
// is on, the frozen playing time once it is over.
int32_t shownPlayTime(const GameRecord& record, int32_t now);

// A time in milliseconds as hours:minutes:seconds, minutes and seconds with two digits
// ("0:00:07", "1:05:00").
std::string formatPlayTime(int32_t ms);

// Draws the whole game screen of the player's record at frameClock: the well, the preview, the
// score and time, and the message log.
void drawGameView(GameRecord& record);

// Draws the game screen as drawGameView does, then lets the messages whose time is over leave
// the log.
void drawGameScreen(GameRecord& record);

// Draws the player's message log as a column whose first line is at y, each message in its
// colour of the moment; lines that would fall at y <= 0 are not drawn.
void drawScoreMessages(int32_t y, int8_t player);
