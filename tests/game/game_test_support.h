// Shared set-up for the game-core tests: a built game record, a fixed clock and board helpers.
#pragma once

#include "game/game_record.h"
#include "resources/cp1251.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Builds the game data for every test and releases it afterwards; the window counts as active
// and the key tables start released.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a game of the mode (0 classic, 1 colour) at the given clock, then empties the
    // board and the message log so that a test builds exactly the position it needs.
    void startEmpty(int8_t mode, int32_t now = 1000);

    GameRecord& record() { return *gameRecord; }
    const LevelRecord& level() { return currentLevel(*gameRecord); }

    uint8_t& cell(int column, int row) { return record().board.cells[boardIndex(column, row)]; }
    EdgeFlags& flags(int column, int row) { return record().edges[boardIndex(column, row)]; }

    // Makes template k the falling piece, every cell of the given colour, grid (0, 0) on the
    // given board cell.
    void placeCurrent(int k, int column, int row, uint8_t colour = 1);

    // Fills one row of the board from column 0 with unjoined cells; 0 leaves a cell empty.
    void fillRow(int row, const std::vector<uint8_t>& colours);

    // Locks template k at the given place with the given colour, as a real lock would.
    void lockAt(int k, int column, int row, uint8_t colour = 1);

    // Board cells of the falling piece as (column, row) pairs, column by column.
    std::vector<std::pair<int, int>> currentCells();

    // The texts of the message log, in order.
    std::vector<std::string> messageTexts();
};

// Checks the edge-flag rules over the well, the row band above it and column width: every
// set flag joins two filled cells, both sides agree, nothing crosses the floor or the left
// wall, and column width holds neither a cell nor a flag.
::testing::AssertionResult edgeFlagsConsistent(const GameRecord& record, const LevelRecord& level);

// Checks that no piece fragment could still fall: each one stands on the floor, on another
// fragment, or is joined to a cell above the well.
::testing::AssertionResult fragmentsAtRest(const GameRecord& record, const LevelRecord& level);

// A Windows-1251 text as a std::string, for comparing with message texts.
template <size_t N> std::string text1251(const Text1251<N>& text) {
    return text.c_str();
}
