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

// Escape or Enter pending: back to the menu's root level, both keys consumed.
void handleResultsKeys();

// Draws the heading, the hint, the frame and the table resultsTableType selects, then handles
// the screen's keys.
void drawResultsScreen();
