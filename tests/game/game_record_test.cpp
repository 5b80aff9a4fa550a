// The record, board, templates, modes and palette built at start-up.
#include "tests/game/game_test_support.h"

#include <string>

namespace {

using GameRecordTest = GameTest;

// The tests compare the start-up tables, and the effect of the clearing functions, with numbers
// written out by hand. Board and piece cells live in flat arrays addressed column first:
// boardIndex(9, 19) is 9 * 100 + 19 = 919, while gridIndex(1, 2) is 1 * 6 + 2 = 8. The shape test
// turns cells into text through picture() so that a mismatch reads as a drawing. The last test has
// no fixture and therefore releases and builds the shared tables itself.
TEST_F(GameRecordTest, BoardIsStoredColumnByColumn) {
    EXPECT_EQ(boardIndex(3, 0), 300);
    EXPECT_EQ(boardIndex(0, 3), 3);
    EXPECT_EQ(boardIndex(9, 19), 919);
    EXPECT_EQ(gridIndex(1, 2), 8);
}

TEST_F(GameRecordTest, ClearBoardEmptiesTheWholeGridAndEveryFlag) {
    // Steps of 37 scatter marks over the grid and, through the remainder, over different edge
    // sides. The last cell is marked separately because the stride need not land on it, and a
    // clear that stops one short must be noticed.
    for (int i = 0; i < kBoardCells; i += 37) {
        record().board.cells[i] = 3;
        record().edges[i].sides[i % kEdgeSides] = 1;
    }
    record().board.cells[kBoardCells - 1] = 1;
    record().edges[kBoardCells - 1].sides[kEdgeBelow] = 1;
    clearBoard(0);
    for (int i = 0; i < kBoardCells; ++i) {
        // ASSERT rather than EXPECT, so a failed clear reports one cell instead of one line for
        // thousands of them.
        ASSERT_EQ(record().board.cells[i], 0) << i;
        for (int side = 0; side < kEdgeSides; ++side) {
            ASSERT_EQ(record().edges[i].sides[side], 0) << i;
        }
    }
}

TEST_F(GameRecordTest, ClearTemplateCellsLeavesTheOtherFieldsAlone) {
    // Works on a copy, so the shared template keeps its cells. Template 1 is used because it has a
    // real pivot, and reserved gets a non-zero value, since a wipe of a field that is already 0
    // would go unnoticed.
    PieceTemplate shape = pieceTemplates[1];
    shape.reserved = 7;
    clearTemplateCells(shape);
    for (uint8_t c : shape.cells) {
        EXPECT_EQ(c, 0);
    }
    EXPECT_EQ(shape.rows, 4);
    EXPECT_EQ(shape.columns, 1);
    EXPECT_EQ(shape.pivotColumn, 0);
    EXPECT_EQ(shape.pivotRow, 2);
    EXPECT_EQ(shape.reserved, 7);
}

// Renders a template's occupied rows top first, like the pictures of the shape table.
std::string picture(const PieceTemplate& shape) {
    // Both bounds start at -1, so a template without filled cells gives an empty string. Columns
    // are drawn from 0, not from the first filled one, so a shape shifted to the right shows
    // leading dots. For cells (0,2), (1,2), (1,1) and (1,0), top is 2 and right is 1, giving "XX /
    // .X / .X".
    int top = -1;
    int right = -1;
    for (int i = 0; i < kPieceGridSide; ++i) {
        for (int j = 0; j < kPieceGridSide; ++j) {
            if (shape.cells[gridIndex(i, j)] != 0) {
                top = std::max(top, j);
                right = std::max(right, i);
            }
        }
    }
    std::string out;
    for (int j = top; j >= 0; --j) {
        for (int i = 0; i <= right; ++i) {
            out += shape.cells[gridIndex(i, j)] != 0 ? 'X' : '.';
        }
        if (j > 0) {
            out += " / ";
        }
    }
    return out;
}

// Expected values for one template; the order of the rows in the table must follow the template
// index.
struct ShapeCase {
    int rows;
    int columns;
    int pivotColumn;
    int pivotRow;
    const char* picture;
};

TEST_F(GameRecordTest, SevenTemplatesMatchTheShapeTable) {
    const ShapeCase expected[kTemplateCount] = {
        {2, 2, NO_PIVOT, NO_PIVOT, "XX / XX"},      {4, 1, 0, 2, "X / X / X / X"},
        {3, 2, NO_PIVOT, NO_PIVOT, ".X / XX / .X"}, {3, 2, NO_PIVOT, NO_PIVOT, "XX / .X / .X"},
        {3, 2, NO_PIVOT, NO_PIVOT, "XX / X. / X."}, {2, 3, NO_PIVOT, NO_PIVOT, "XX. / .XX"},
        {2, 3, NO_PIVOT, NO_PIVOT, ".XX / XX."},
    };
    for (int k = 0; k < kTemplateCount; ++k) {
        SCOPED_TRACE(k);
        const PieceTemplate& shape = pieceTemplates[k];
        EXPECT_EQ(shape.rows, expected[k].rows);
        EXPECT_EQ(shape.columns, expected[k].columns);
        EXPECT_EQ(shape.pivotColumn, expected[k].pivotColumn);
        EXPECT_EQ(shape.pivotRow, expected[k].pivotRow);
        EXPECT_EQ(picture(shape), expected[k].picture);
        EXPECT_EQ(shape.reserved, 0);
        int filled = 0;
        bool column0 = false;
        bool row0 = false;
        for (int i = 0; i < kPieceGridSide; ++i) {
            for (int j = 0; j < kPieceGridSide; ++j) {
                const uint8_t c = shape.cells[gridIndex(i, j)];
                EXPECT_TRUE(c == 0 || c == 1);
                // Adding the values counts the cells because each is 0 or 1, as checked just
                // above.
                filled += c;
                column0 = column0 || (c != 0 && i == 0);
                row0 = row0 || (c != 0 && j == 0);
            }
        }
        EXPECT_EQ(filled, 4);
        // A shape must touch column 0 and row 0 of its grid, so that a piece's column and row name
        // its left and bottom edge.
        EXPECT_TRUE(column0 && row0) << "not normalised";
    }
    // 246 is the byte pattern of -10, which lies far outside the piece grid and cannot be mistaken
    // for a real pivot.
    EXPECT_EQ(static_cast<uint8_t>(NO_PIVOT), 246);
}

TEST_F(GameRecordTest, TwoModesHoldTheirRules) {
    struct Expected {
        int width, height, colourCount, maxColours, minRunH, minRunV, runsH, runsV;
    };
    // The first mode has a single colour and clears full rows alone; the second also clears runs
    // of 3 across and 4 upwards.
    const Expected expected[kGameModeCount] = {{8, 16, 1, 1, 0, 0, 0, 0},
                                               {10, 20, 4, 4, 3, 4, 1, 1}};
    for (int m = 0; m < kGameModeCount; ++m) {
        SCOPED_TRACE(m);
        // Must hold before levels[0] is read in the next statement, hence ASSERT.
        ASSERT_EQ(gameModes[m].ownsLevels, 1);
        const LevelRecord& l = gameModes[m].levels[0];
        EXPECT_EQ(l.speed, 3);
        EXPECT_EQ(l.width, expected[m].width);
        EXPECT_EQ(l.height, expected[m].height);
        EXPECT_STREQ(l.templateMask, "1111111");
        EXPECT_EQ(l.templateCount, 7);
        EXPECT_EQ(l.showNext, 1);
        EXPECT_EQ(l.colourCount, expected[m].colourCount);
        EXPECT_EQ(l.maxColours, expected[m].maxColours);
        EXPECT_EQ(l.minColours, 1);
        EXPECT_EQ(l.minRunH, expected[m].minRunH);
        EXPECT_EQ(l.minRunV, expected[m].minRunV);
        EXPECT_EQ(l.clearRows, 1);
        EXPECT_EQ(l.clearRunsH, expected[m].runsH);
        EXPECT_EQ(l.clearRunsV, expected[m].runsV);
    }
}

// The numbers are Windows virtual-key codes; 38, the up arrow, rotates.
TEST_F(GameRecordTest, KeyMapIsTheArrowKeys) {
    EXPECT_EQ(record().keyLeft, 37);
    EXPECT_EQ(record().keyRight, 39);
    EXPECT_EQ(record().keyDown, 40);
    EXPECT_EQ(record().keyRotate, 38);
}

TEST_F(GameRecordTest, PaletteColoursTheFirstValuesAndWhitensTheRest) {
    EXPECT_EQ(cellPalette[0], (Colour3{255, 255, 0}));
    EXPECT_EQ(cellPalette[1], (Colour3{255, 255, 255}));
    EXPECT_EQ(cellPalette[2], (Colour3{0, 255, 0}));
    EXPECT_EQ(cellPalette[3], (Colour3{0, 0, 255}));
    EXPECT_EQ(cellPalette[4], (Colour3{255, 0, 0}));
    EXPECT_EQ(cellPalette[5], (Colour3{255, 255, 0}));
    // Values from 6 up share the white of value 1, so a cell value without a colour of its own
    // still has a defined entry.
    for (int v = 6; v < kCellPaletteSize; ++v) {
        EXPECT_EQ(cellPalette[v], (Colour3{255, 255, 255})) << v;
    }
}

TEST(GameDataLifetime, ReleaseIsSafeTwiceAndBuildAgainWorks) {
    releaseGameData();
    // The second call runs on data that is already released and must leave the pointers null.
    releaseGameData();
    EXPECT_EQ(gameRecord, nullptr);
    EXPECT_EQ(pieceTemplates, nullptr);
    EXPECT_EQ(gameModes, nullptr);
    buildGameData();
    ASSERT_NE(gameRecord, nullptr);
    EXPECT_EQ(gameRecord->keyRotate, 38);
    releaseGameData();
}

} // namespace
