// The best-results screen: one table of twenty rows, and its keys back to the menu.
#pragma once

#include <cstdint>

struct HighScoreTable;

// Rows of the table are this many pixels apart, the best at kFirstResultY.
constexpr int32_t kResultRowStep = 20;
constexpr int32_t kFirstResultY = 400;
// Every score ends at this x.
constexpr int32_t kResultScoreRight = 490;

// The table resultsTableType selects (0 classic, 1 colour), or null for any other value.
const HighScoreTable* shownResultsTable();

// The screen's keys. Up and down mark a row of the table (the first press resultsFirstMarkedRow:
// the result just recorded, or the top row) and move the mark. With a row marked, Space or Enter
// plays its replay and Escape takes the mark away; with none, Escape or Enter goes back to the
// menu's root level. Every key acted on is consumed (Escape and Enter both, whichever acted).
void handleResultsKeys();

// Draws the heading, the hint, the frame and the table resultsTableType selects, the marked row
// on a bar of its own and the hint saying what Space does with it, then handles the screen's
// keys.
void drawResultsScreen();
