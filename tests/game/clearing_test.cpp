// The clearing pass: full rows, one-colour runs, their awards, and fragments falling to rest.
#include "tests/game/game_test_support.h"

#include "game/clearing.h"
#include "game/movement.h"
#include "game/sound_cues.h"

#include <cstring>

namespace {

class ClearingTest : public GameTest {
  protected:
    // A copy of the board and the flags, to compare before and after a pass.
    struct Snapshot {
        Board board;
        EdgeFlags edges[kBoardCells];
    };

    std::unique_ptr<Snapshot> snapshot() {
        auto s = std::make_unique<Snapshot>();
        s->board = record().board;
        std::memcpy(s->edges, record().edges, sizeof s->edges);
        return s;
    }

    bool unchangedSince(const Snapshot& s) {
        return std::memcmp(&s.board, &record().board, sizeof s.board) == 0 &&
               std::memcmp(s.edges, record().edges, sizeof s.edges) == 0;
    }

    // Removes the given row as the detection step would, then runs one settleFragments call.
    void settleAfterClearingRow(int row) {
        std::memset(clearMarks, 0, sizeof clearMarks);
        boardChanged = 0;
        if (row >= 0) {
            markRow(row);
        }
        settleFragments(0);
    }

    // A lying straight piece, joined, from the given cell to the right.
    void layStraight(int column, int row, uint8_t colour = 1) {
        for (int c = column; c < column + 4; ++c) {
            cell(c, row) = colour;
            flags(c, row).sides[kEdgeLeft] = c > column;
            flags(c, row).sides[kEdgeRight] = c < column + 3;
        }
    }

    // Two joined cells, one above the other, from the given cell up.
    void joinPair(int column, int row) {
        cell(column, row) = 1;
        cell(column, row + 1) = 1;
        flags(column, row).sides[kEdgeAbove] = 1;
        flags(column, row + 1).sides[kEdgeBelow] = 1;
    }

    void expectRestingAndConsistent() {
        EXPECT_TRUE(edgeFlagsConsistent(record(), level()));
        EXPECT_TRUE(fragmentsAtRest(record(), level()));
    }
};

const Colour3 kRowColour{255, 170, 255};
const Colour3 kGreen{0, 255, 0};
const Colour3 kBlue{0, 0, 255};
const Colour3 kRed{255, 0, 0};

TEST_F(ClearingTest, TwoRowsCompletedByALockScoreThreeAndWhatFallsCanCompleteAnother) {
    startEmpty(kClassicMode);
    for (int row = 0; row <= 2; ++row) {
        fillRow(row, {0, 1, 1, 1, 1, 1, 1, 1});
    }
    fillRow(3, {0, 0, 1, 1, 1, 1, 1, 1});
    fillRow(4, {0, 0, 1, 1, 1, 1, 1, 1});
    cell(0, 5) = 1; // falls down column 0 once rows 3 and 4 are gone
    fillRow(6, {0, 1, 1, 1, 1, 1, 1, 1});
    placeCurrent(0, 0, 3); // the square fills rows 3 and 4 in columns 0 and 1
    stepDown(0);
    EXPECT_EQ(record().score, 4);
    ASSERT_EQ(record().messages.size(), 2u);
    EXPECT_EQ(record().messages[0].text, text1251(toCp1251(u8"+3 (Две строки)")));
    EXPECT_EQ(record().messages[0].duration, 4000);
    EXPECT_EQ(record().messages[0].colour, kRowColour);
    EXPECT_EQ(record().messages[1].text, text1251(toCp1251(u8"+1 (Одна строка)")));
    EXPECT_EQ(record().messages[1].duration, 3000);
    // Columns 1..7 keep three rows; column 0 is empty again.
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(cell(column, row), column > 0 && row < 3 ? 1 : 0) << column << "," << row;
        }
    }
    expectRestingAndConsistent();
}

TEST_F(ClearingTest, FragmentsFallOneRowPerSettleCall) {
    startEmpty(kClassicMode);
    fillRow(3, {1, 1, 1, 1, 1, 1, 1, 1});
    layStraight(0, 4);
    lockAt(0, 5, 4); // square on columns 5 and 6
    joinPair(7, 4);  // upright pair in column 7
    ASSERT_TRUE(edgeFlagsConsistent(record(), level()));

    settleAfterClearingRow(3);
    for (int bottom = 3; bottom >= 0; --bottom) {
        SCOPED_TRACE(bottom);
        EXPECT_EQ(boardChanged, 1);
        for (int column = 0; column < 8; ++column) {
            const bool tall = column >= 5; // the square and the pair are two rows high
            for (int row = 0; row < 8; ++row) {
                const bool filled = column != 4 && (row == bottom || (tall && row == bottom + 1));
                ASSERT_EQ(cell(column, row) != 0, filled) << column << "," << row;
            }
        }
        EXPECT_TRUE(edgeFlagsConsistent(record(), level()));
        settleAfterClearingRow(-1);
    }
    EXPECT_EQ(boardChanged, 0); // on the floor nothing moves any more
}

TEST_F(ClearingTest, FullPassBringsEveryFragmentToRestAfterAClearedRow) {
    startEmpty(kClassicMode);
    fillRow(3, {1, 1, 1, 1, 1, 1, 1, 1});
    lockAt(0, 5, 4);
    layStraight(0, 4);
    clearAndScore(0);
    EXPECT_EQ(record().score, 1);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(cell(column, 0), 1);
    }
    EXPECT_EQ(cell(5, 0), 1);
    EXPECT_EQ(cell(6, 1), 1);
    expectRestingAndConsistent();
}

TEST_F(ClearingTest, PieceLosingARowCellFallsAsOneBody) {
    startEmpty(kClassicMode);
    fillRow(0, {0, 1, 1, 1, 1, 1, 1, 1});
    placeCurrent(4, 0, 0); // "XX / X. / X.": (0,0), (0,1), (0,2), (1,2)
    stepDown(0);
    EXPECT_EQ(record().score, 1);
    EXPECT_EQ(cell(0, 0), 1);
    EXPECT_EQ(cell(0, 1), 1);
    EXPECT_EQ(cell(1, 1), 1);
    EXPECT_EQ(cell(0, 2), 0);
    EXPECT_EQ(cell(1, 2), 0);
    EXPECT_EQ(flags(0, 0).sides[kEdgeAbove], 1);
    EXPECT_EQ(flags(0, 1).sides[kEdgeRight], 1);
    EXPECT_EQ(flags(0, 0).sides[kEdgeBelow], 0);
    expectRestingAndConsistent();
}

TEST_F(ClearingTest, RowThroughTheMiddleOfAPieceSplitsItInTwo) {
    startEmpty(kClassicMode);
    fillRow(0, {0, 1, 1, 1, 1, 1, 1, 0});
    fillRow(1, {0, 1, 1, 1, 1, 1, 1, 0});
    fillRow(2, {0, 1, 1, 1, 1, 1, 1, 1});
    placeCurrent(1, 0, 0); // upright straight in column 0 completes row 2 only
    stepDown(0);
    EXPECT_EQ(record().score, 1);
    // The lower pair stays joined; the top cell falls on its own onto it.
    EXPECT_EQ(cell(0, 2), 1);
    EXPECT_EQ(cell(0, 3), 0);
    EXPECT_EQ(flags(0, 0).sides[kEdgeAbove], 1);
    EXPECT_EQ(flags(0, 1).sides[kEdgeAbove], 0);
    EXPECT_EQ(flags(0, 2).sides[kEdgeBelow], 0);
    expectRestingAndConsistent();
}

TEST_F(ClearingTest, FragmentHeldAnywhereStaysAndDoesNotPullOthersAlong) {
    startEmpty(kClassicMode);
    cell(1, 0) = 1;  // holds the right column of the piece below
    lockAt(3, 0, 1); // "XX / .X / .X": (1,1), (1,2), (1,3), (0,3); (0,2) is empty
    lockAt(0, 3, 2); // a square in the air, not joined to anything
    cell(2, 3) = 1;  // a single cell joined to nothing, beside both
    clearAndScore(0);
    EXPECT_EQ(cell(0, 3), 1); // the overhang stays
    EXPECT_EQ(cell(1, 1), 1);
    EXPECT_EQ(cell(3, 0), 1); // the square fell on its own
    EXPECT_EQ(cell(4, 1), 1);
    EXPECT_EQ(cell(2, 0), 1); // so did the single cell
    EXPECT_EQ(record().score, 0);
    expectRestingAndConsistent();
}

TEST_F(ClearingTest, HorizontalRunOfThreeGreensScoresFifteen) {
    startEmpty(kColourMode);
    fillRow(0, {2, 2, 2, 1});
    clearAndScore(0);
    EXPECT_EQ(record().score, 15);
    ASSERT_EQ(record().messages.size(), 1u);
    const ScoreMessage& m = record().messages[0];
    EXPECT_EQ(m.text, text1251(toCp1251(u8"+15 (Горизонтальное поле из 3 кл.)")));
    EXPECT_EQ(m.colour, kGreen);
    EXPECT_EQ(m.duration, 3000);
    EXPECT_EQ(cell(0, 0), 0);
    EXPECT_EQ(cell(2, 0), 0);
    EXPECT_EQ(cell(3, 0), 1);
}

struct RunCase {
    const char* name;
    std::vector<std::pair<int, int>> cells; // (column, row)
    uint8_t colour;
    int32_t score;
    std::string message; // empty: nothing clears
};

TEST_F(ClearingTest, RunsClearFromThreeAcrossAndFourUp) {
    const RunCase cases[] = {
        {"two side by side", {{0, 0}, {1, 0}}, 2, 0, ""},
        {"three stacked", {{0, 0}, {0, 1}, {0, 2}}, 3, 0, ""},
        {"four stacked",
         {{5, 0}, {5, 1}, {5, 2}, {5, 3}},
         3,
         20,
         text1251(toCp1251(u8"+20 (Вертикальное поле из 4 кл.)"))},
        {"five stacked",
         {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}},
         4,
         25,
         text1251(toCp1251(u8"+25 (Вертикальное поле из 5 кл.)"))},
        {"against the right wall",
         {{7, 0}, {8, 0}, {9, 0}},
         4,
         15,
         text1251(toCp1251(u8"+15 (Горизонтальное поле из 3 кл.)"))},
        {"five across",
         {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}},
         1,
         25,
         text1251(toCp1251(u8"+25 (Горизонтальное поле из 5 кл.)"))},
        {"up to the top row",
         {{0, 16}, {0, 17}, {0, 18}, {0, 19}},
         2,
         20,
         text1251(toCp1251(u8"+20 (Вертикальное поле из 4 кл.)"))},
    };
    const Colour3 colours[] = {{}, {255, 255, 255}, kGreen, kBlue, kRed};
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        startEmpty(kColourMode);
        for (auto [column, row] : c.cells) {
            cell(column, row) = c.colour;
        }
        if (c.cells.front().second > 0) {
            for (int row = 0; row < c.cells.front().second; ++row) {
                cell(c.cells.front().first, row) = static_cast<uint8_t>(1 + row % 2 * 3);
            }
        }
        const auto before = snapshot();
        clearAndScore(0);
        EXPECT_EQ(record().score, c.score);
        if (c.message.empty()) {
            EXPECT_TRUE(record().messages.empty());
            EXPECT_TRUE(unchangedSince(*before));
            continue;
        }
        ASSERT_EQ(record().messages.size(), 1u);
        EXPECT_EQ(record().messages[0].text, c.message);
        EXPECT_EQ(record().messages[0].colour, colours[c.colour]);
        for (auto [column, row] : c.cells) {
            EXPECT_EQ(cell(column, row), 0);
        }
    }
}

TEST_F(ClearingTest, FullRowWithARunScoresBoth) {
    startEmpty(kColourMode);
    fillRow(0, {2, 2, 2, 1, 3, 4, 1, 3, 4, 1});
    clearAndScore(0);
    EXPECT_EQ(record().score, 16);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{
                                  text1251(toCp1251(u8"+1 (Одна строка)")),
                                  text1251(toCp1251(u8"+15 (Горизонтальное поле из 3 кл.)"))}));
    for (int column = 0; column < 10; ++column) {
        EXPECT_EQ(cell(column, 0), 0);
    }
}

TEST_F(ClearingTest, TwoRunsInARowAreTakenInTwoRepetitions) {
    startEmpty(kColourMode);
    fillRow(0, {2, 2, 2, 1, 3, 3, 3});
    clearAndScore(0);
    EXPECT_EQ(record().score, 30);
    ASSERT_EQ(record().messages.size(), 2u);
    EXPECT_EQ(record().messages[0].colour, kGreen);
    EXPECT_EQ(record().messages[1].colour, kBlue);
    EXPECT_EQ(cell(3, 0), 1);
}

TEST_F(ClearingTest, SecondRunOfARowIsLostWhenAColumnRunTakesPartOfIt) {
    startEmpty(kColourMode);
    fillRow(0, {1, 4, 1, 4, 1, 4, 1});
    fillRow(1, {2, 2, 2, 1, 3, 3, 3});
    for (int row = 2; row <= 4; ++row) {
        cell(5, row) = 3; // with (5, 1) a column run of four
    }
    clearAndScore(0);
    // Only the left run of row 1 is taken with the column run; what is left of the right one
    // is no run any more.
    EXPECT_EQ(record().score, 35);
    ASSERT_EQ(record().messages.size(), 2u);
    EXPECT_EQ(record().messages[0].colour, kGreen);
    EXPECT_EQ(record().messages[1].text, text1251(toCp1251(u8"+20 (Вертикальное поле из 4 кл.)")));
    EXPECT_EQ(cell(4, 1), 3);
    EXPECT_EQ(cell(6, 1), 3);
}

TEST_F(ClearingTest, SecondRunOfAColumnWaitsForTheNextRepetition) {
    startEmpty(kColourMode);
    // Column 0: green rows 0..3 under blue rows 4..7. Columns 1 and 2 hold a blue pair at row 3
    // on towers that form no run.
    for (int row = 0; row < 4; ++row) {
        cell(0, row) = 2;
        cell(0, row + 4) = 3;
    }
    for (int row = 0; row < 3; ++row) {
        cell(1, row) = static_cast<uint8_t>(row % 2 == 0 ? 1 : 4);
        cell(2, row) = static_cast<uint8_t>(row % 2 == 0 ? 4 : 1);
    }
    cell(1, 3) = 3;
    cell(2, 3) = 3;
    clearAndScore(0);
    // The green run goes first; the blue cells fall one row onto row 3, where they make a run
    // across with the pair as well as their own run up the column.
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{text1251(toCp1251(u8"+20 (Вертикальное поле из 4 кл.)")),
                                        text1251(toCp1251(u8"+15 (Горизонтальное поле из 3 кл.)")),
                                        text1251(toCp1251(u8"+20 (Вертикальное поле из 4 кл.)"))}));
    EXPECT_EQ(record().score, 55);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(cell(0, row), 0) << row;
    }
    EXPECT_EQ(cell(1, 3), 0);
    EXPECT_EQ(cell(2, 3), 0);
    EXPECT_EQ(cell(1, 2), 1);
    EXPECT_EQ(cell(2, 2), 4);
}

TEST_F(ClearingTest, CellAboveTheWellEndsAColumnRun) {
    startEmpty(kColourMode);
    // A tower of 16 cells without runs, a green cell on it, and a green straight piece that
    // locks on top with its last cell in the first row above the well.
    for (int row = 0; row < 16; ++row) {
        cell(4, row) = static_cast<uint8_t>(row % 2 == 0 ? 1 : 3);
    }
    cell(4, 16) = 2;
    placeCurrent(1, 4, 17, 2);
    stepDown(0);
    ASSERT_EQ(record().gameOver, 1);
    // Rows 16..19 score; the cell in row 20 is no part of the run and stays where it locked.
    EXPECT_EQ(record().score, 20);
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{text1251(toCp1251(u8"+20 (Вертикальное поле из 4 кл.)"))}));
    for (int row = 16; row < 20; ++row) {
        EXPECT_EQ(cell(4, row), 0) << row;
    }
    EXPECT_EQ(cell(4, 20), 2);
    EXPECT_EQ(flags(4, 20).sides[kEdgeBelow], 0);
    EXPECT_TRUE(edgeFlagsConsistent(record(), level()));
}

TEST_F(ClearingTest, SeparateFullRowsAreAwardedSeparately) {
    startEmpty(kClassicMode);
    fillRow(0, {1, 1, 1, 1, 1, 1, 1, 1});
    fillRow(1, {1, 1, 0, 1, 1, 1, 1, 1});
    fillRow(2, {1, 1, 1, 1, 1, 1, 1, 1});
    clearAndScore(0);
    EXPECT_EQ(record().score, 2);
    const std::string one = text1251(toCp1251(u8"+1 (Одна строка)"));
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{one, one}));
    // Row 1 is left as the bottom row.
    EXPECT_EQ(cell(2, 0), 0);
    EXPECT_EQ(cell(3, 0), 1);
    expectRestingAndConsistent();
}

struct BlockCase {
    int rows;
    int32_t score;
    std::string message;
    int32_t duration;
};

TEST_F(ClearingTest, BlocksOfFullRowsScoreByTheirSize) {
    const BlockCase cases[] = {
        {1, 1, text1251(toCp1251(u8"+1 (Одна строка)")), 3000},
        {2, 3, text1251(toCp1251(u8"+3 (Две строки)")), 4000},
        {3, 6, text1251(toCp1251(u8"+6 (Три строки)")), 5000},
        {4, 10, text1251(toCp1251(u8"+10 (Четыре строки)")), 6000},
        {5, 15, text1251(toCp1251(u8"+15 (5 строк)")), 7000},
        {6, 21, text1251(toCp1251(u8"+21 (6 строк)")), 8000},
        {15, 120, text1251(toCp1251(u8"+120 (15 строк)")), 17000},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.rows);
        startEmpty(kClassicMode);
        for (int row = 0; row < c.rows; ++row) {
            fillRow(row, {1, 1, 1, 1, 1, 1, 1, 1});
        }
        cell(0, c.rows) = 1; // the row above the block is not full
        clearAndScore(0);
        EXPECT_EQ(record().score, c.score);
        ASSERT_EQ(record().messages.size(), 1u);
        EXPECT_EQ(record().messages[0].text, c.message);
        EXPECT_EQ(record().messages[0].duration, c.duration);
        EXPECT_EQ(cell(0, 0), 1);
        for (int column = 1; column < 8; ++column) {
            EXPECT_EQ(cell(column, 0), 0);
        }
    }
}

TEST_F(ClearingTest, FullBlockReachingTheTopRowStays) {
    // The whole well full of single cells.
    startEmpty(kClassicMode);
    for (int row = 0; row < 16; ++row) {
        fillRow(row, {1, 1, 1, 1, 1, 1, 1, 1});
    }
    auto before = snapshot();
    clearAndScore(0);
    EXPECT_EQ(record().score, 0);
    EXPECT_TRUE(unchangedSince(*before));

    // Two full top rows joined into one body that a tower in column 0 holds up.
    startEmpty(kClassicMode);
    for (int row = 0; row < 14; ++row) {
        cell(0, row) = 1;
    }
    for (int column = 0; column < 8; ++column) {
        for (int row = 14; row < 16; ++row) {
            cell(column, row) = 1;
            uint8_t* sides = flags(column, row).sides;
            sides[kEdgeLeft] = column > 0;
            sides[kEdgeRight] = column < 7;
            sides[kEdgeAbove] = row == 14;
            sides[kEdgeBelow] = row == 15;
        }
    }
    ASSERT_TRUE(edgeFlagsConsistent(record(), level()));
    before = snapshot();
    clearAndScore(0);
    EXPECT_EQ(record().score, 0);
    EXPECT_TRUE(record().messages.empty());
    EXPECT_TRUE(unchangedSince(*before));
}

TEST_F(ClearingTest, PassOnAnUnchangedBoardDoesNothing) {
    startEmpty(kColourMode);
    fillRow(0, {1, 2, 3, 4, 1, 2, 3, 4, 1});
    lockAt(2, 0, 1, 3);
    lockAt(5, 4, 1, 2);
    clearAndScore(0);
    const int32_t score = record().score;
    const size_t messages = record().messages.size();
    const auto before = snapshot();
    clearAndScore(0);
    EXPECT_EQ(record().score, score);
    EXPECT_EQ(record().messages.size(), messages);
    EXPECT_TRUE(unchangedSince(*before));
    EXPECT_EQ(boardChanged, 0);
}

TEST_F(ClearingTest, EdgesAroundARunAreOpened) {
    startEmpty(kColourMode);
    fillRow(0, {4, 1, 4});
    lockAt(1, 1, 1); // upright straight in column 1, rows 1..4, recoloured below
    cell(1, 1) = 3;
    cell(1, 2) = 2; // with (0, 2) and (2, 2) a run of three across
    cell(1, 3) = 4;
    cell(1, 4) = 1;
    cell(0, 1) = 3;
    cell(2, 1) = 4;
    cell(0, 2) = 2;
    cell(2, 2) = 2;
    clearAndScore(0);
    EXPECT_EQ(record().score, 15);
    expectRestingAndConsistent();
    // The two straight cells above the run fell as one body onto (1, 1).
    EXPECT_EQ(cell(1, 1), 3);
    EXPECT_EQ(cell(1, 2), 4);
    EXPECT_EQ(cell(1, 3), 1);
    EXPECT_EQ(cell(1, 4), 0);
    EXPECT_EQ(flags(1, 2).sides[kEdgeAbove], 1);
    EXPECT_EQ(flags(1, 2).sides[kEdgeBelow], 0);
    EXPECT_EQ(flags(1, 1).sides[kEdgeAbove], 0);
}

// Marks a case that lays a straight piece along row 0 instead of locking a template.
constexpr int kLyingStraight = -1;

struct JoinedRunCase {
    const char* name;
    int k;                                     // template locked at (0, 0)
    std::vector<std::pair<int, int>> runCells; // recoloured to 2
    std::vector<std::pair<int, int>> extra;    // single cells of colour 2 added
    std::pair<int, int> survivor;              // piece cell left after the run, recoloured 4
    int pieceRow = 0;                          // row the template is locked at, in column 0
};

TEST_F(ClearingTest, RunsOpenTheFlagsOfJoinedNeighbours) {
    const JoinedRunCase cases[] = {
        // Lying straight 4, 2, 2, 2: the run starts right of a joined cell.
        {"run after a joined cell", kLyingStraight, {{1, 0}, {2, 0}, {3, 0}}, {}, {0, 0}},
        // Lying straight 2, 2, 2, 4: the run ends left of a joined cell.
        {"run before a joined cell", kLyingStraight, {{0, 0}, {1, 0}, {2, 0}}, {}, {3, 0}},
        // "XX / X. / X." with a single on top of column 0: the cell right of the run stays.
        {"column run with a joined right cell", 4, {{0, 0}, {0, 1}, {0, 2}}, {{0, 3}}, {1, 0}},
        // "XX / .X / .X" with a single on top of column 1: the cell left of the run stays.
        {"column run with a joined left cell", 3, {{1, 0}, {1, 1}, {1, 2}}, {{1, 3}}, {0, 0}},
        // Upright straight 4, 2, 2, 2 with a single on top: the cell below the run stays.
        {"column run over a joined cell", 1, {{0, 1}, {0, 2}, {0, 3}}, {{0, 4}}, {0, 0}},
        // Upright straight 2, 2, 2, 4 on a single: the cell above the run stays and falls.
        {"column run under a joined cell", 1, {{0, 1}, {0, 2}, {0, 3}}, {{0, 0}}, {0, 0}, 1},
    };
    for (const JoinedRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        startEmpty(kColourMode);
        if (c.k == kLyingStraight) {
            layStraight(0, 0, 4);
        } else {
            lockAt(c.k, 0, c.pieceRow, 4);
        }
        for (auto [column, row] : c.runCells) {
            cell(column, row) = 2;
        }
        for (auto [column, row] : c.extra) {
            cell(column, row) = 2;
        }
        ASSERT_TRUE(edgeFlagsConsistent(record(), level()));
        clearAndScore(0);
        EXPECT_GT(record().score, 0);
        expectRestingAndConsistent();
        int survivors = 0;
        for (int column = 0; column < 10; ++column) {
            for (int row = 0; row < 20; ++row) {
                if (cell(column, row) != 0) {
                    ++survivors;
                    EXPECT_EQ(cell(column, row), 4);
                    for (uint8_t side : flags(column, row).sides) {
                        EXPECT_EQ(side, 0);
                    }
                }
            }
        }
        EXPECT_EQ(survivors, 1);
        EXPECT_EQ(cell(c.survivor.first, c.survivor.second), 4);
    }
}

} // namespace

namespace {

// What a pass gives to hear, on hand-worked boards: the size of a block of rows, the length of a
// run, and a cascade only where what fell cleared again (two runs of one row found one after the
// other are none).
TEST_F(ClearingTest, EachClearGivesTheCueOfItsSize) {
    const struct {
        const char* name;
        int8_t mode;
        std::vector<std::vector<uint8_t>> rows; // bottom row first
        uint16_t cues;
    } cases[] = {
        {"one row", kClassicMode, {{1, 1, 1, 1, 1, 1, 1, 1}}, kCueRows1},
        {"two rows", kClassicMode, {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}}, kCueRows2},
        {"three rows",
         kClassicMode,
         {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
         kCueRows3},
        {"five rows count as four", kClassicMode,
         std::vector<std::vector<uint8_t>>(5, {1, 1, 1, 1, 1, 1, 1, 1}), kCueRows4},
        {"nothing full", kClassicMode, {{1, 1, 1, 1, 1, 1, 1, 0}}, 0},
        {"run of three", kColourMode, {{2, 2, 2, 1}}, kCueRun3},
        {"run of four", kColourMode, {{3, 3, 3, 3, 1}}, kCueRun4},
        {"two runs of a row", kColourMode, {{2, 2, 2, 1, 3, 3, 3}}, kCueRun3},
        // Green clears; the cells above fall, and the blue that lands makes a run of three.
        {"cascade", kColourMode, {{2, 2, 2, 3, 3}, {1, 1, 3}}, kCueRun3 | kCueCascade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startEmpty(c.mode);
        for (size_t row = 0; row < c.rows.size(); ++row) {
            fillRow(static_cast<int>(row), c.rows[row]);
        }
        record().soundCues = 0;
        clearAndScore(0);
        EXPECT_EQ(takeSoundCues(record()), c.cues);
        EXPECT_EQ(record().soundCues, 0);
    }
}

// A lock sounds as a landing, with whatever the rows it completes give, and the cascade of the
// row that what fell completes.
TEST_F(ClearingTest, ALockThatCompletesRowsGivesALandingTheirBlockAndTheCascade) {
    startEmpty(kClassicMode);
    for (int row = 0; row <= 2; ++row) {
        fillRow(row, {0, 1, 1, 1, 1, 1, 1, 1});
    }
    fillRow(3, {0, 0, 1, 1, 1, 1, 1, 1});
    fillRow(4, {0, 0, 1, 1, 1, 1, 1, 1});
    cell(0, 5) = 1;
    fillRow(6, {0, 1, 1, 1, 1, 1, 1, 1});
    placeCurrent(0, 0, 3);
    record().soundCues = 0;
    stepDown(0);
    EXPECT_EQ(record().soundCues, kCueLanding | kCueRows2 | kCueRows1 | kCueCascade);
}

} // namespace
