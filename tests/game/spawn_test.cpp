// Drawing, colouring and placing the next piece, and handing it over.
#include "tests/game/game_test_support.h"

#include "game/spawn.h"
#include "platform/random.h"

#include <cstring>
#include <set>

namespace {

using SpawnTest = GameTest;

// Counts the different nonzero cell values. Zero marks an empty cell, so a shape with no filled
// cells gives 0.
int distinctColours(const PieceTemplate& shape) {
    std::set<int> colours;
    for (uint8_t c : shape.cells) {
        if (c != 0) {
            colours.insert(c);
        }
    }
    return static_cast<int>(colours.size());
}

// Finds the template by its outline alone: cells are compared as filled or empty, so the colouring
// doesn't matter. The filled cells must sit at the same grid positions as in the template; a shape
// that matches none gives -1.
int templateOf(const PieceTemplate& shape) {
    for (int k = 0; k < kTemplateCount; ++k) {
        bool same = true;
        for (int i = 0; i < kPieceGridCells; ++i) {
            same = same && ((shape.cells[i] != 0) == (pieceTemplates[k].cells[i] != 0));
        }
        if (same) {
            return k;
        }
    }
    return -1;
}

struct EntryCase {
    int k;
    int classicColumn;
    int colourColumn;
};

TEST_F(SpawnTest, EachTemplateEntersCentredJustAboveTheWell) {
    // Templates 5 and 6 enter one column further left than the others, and colour mode puts every
    // template one column right of classic.
    const EntryCase cases[] = {{0, 3, 4}, {1, 3, 4}, {2, 3, 4}, {3, 3, 4},
                               {4, 3, 4}, {5, 2, 3}, {6, 2, 3}};
    for (int8_t mode : {kClassicMode, kColourMode}) {
        startEmpty(mode);
        for (const EntryCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " template " << c.k);
            feedRandom({c.k});
            spawnPiece(0);
            EXPECT_EQ(templateOf(record().next), c.k);
            EXPECT_EQ(record().next.column,
                      mode == kClassicMode ? c.classicColumn : c.colourColumn);
            EXPECT_EQ(record().next.row, level().height);
        }
    }
}

TEST_F(SpawnTest, TemplateDrawUsesTheLowByteAndDrawsAgainWhenOutOfRange) {
    startEmpty(kColourMode);
    // 256 * 3 + 5 has low byte 5; 7, 200 and 255 are no template.
    feedRandom({7, 200, 255, 256 * 3 + 5});
    spawnPiece(0);
    EXPECT_EQ(templateOf(record().next), 5);
}

TEST_F(SpawnTest, MaskWithOnlyTheFirstTemplateGivesOnlySquares) {
    // The mask has one character per template, with template 0 first.
    gameModes[kColourMode].levels[0].templateMask = "1000000";
    startEmpty(kColourMode);
    for (int n = 0; n < 200; ++n) {
        spawnPiece(0);
        ASSERT_EQ(templateOf(record().next), 0);
    }
}

// With no template allowed, drawing again until one fits would never end. The test needs the call
// to return and still hand the old next piece over to current.
TEST_F(SpawnTest, MaskAllowingNothingDoesNotHang) {
    gameModes[kClassicMode].levels[0].templateMask = "0000000";
    startEmpty(kClassicMode);
    const PieceSlot before = record().next;
    spawnPiece(0);
    EXPECT_EQ(std::memcmp(&record().current, &before, sizeof before), 0);
}

TEST_F(SpawnTest, ClassicPiecesAreWhiteAndEnterAtRowSixteen) {
    startEmpty(kClassicMode);
    for (int n = 0; n < 100; ++n) {
        spawnPiece(0);
        // The first current piece checked here was already waiting as next after startEmpty, so
        // that piece is covered too.
        ASSERT_EQ(record().current.row, 16);
        for (uint8_t c : record().current.cells) {
            ASSERT_TRUE(c == 0 || c == 1);
        }
        ASSERT_EQ(distinctColours(record().current), 1);
    }
}

TEST_F(SpawnTest, ColourPiecesUseColoursOneToFour) {
    startEmpty(kColourMode);
    std::set<int> seen;
    for (int n = 0; n < 300; ++n) {
        spawnPiece(0);
        for (uint8_t c : record().next.cells) {
            ASSERT_LE(c, 4);
            if (c != 0) {
                seen.insert(c);
            }
        }
    }
    // The loop only rules out colours above 4; this also catches a colour that is never drawn.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(SpawnTest, TwoColourRuleRedrawsWholeColourings) {
    LevelRecord& rules = gameModes[kColourMode].levels[0];
    rules.minColours = 2;
    rules.maxColours = 2;
    startEmpty(kColourMode);
    // Square; then all one colour (redrawn), four colours (redrawn), then 1, 2, 2, 1 with an
    // out-of-range 9 drawn again on the way; 4242 is left for the check afterwards.
    feedRandom({0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 9, 1, 1, 0, 4242});
    spawnPiece(0);
    const PieceSlot& next = record().next;
    EXPECT_EQ(next.cells[gridIndex(0, 0)], 1);
    EXPECT_EQ(next.cells[gridIndex(0, 1)], 2);
    EXPECT_EQ(next.cells[gridIndex(1, 0)], 2);
    EXPECT_EQ(next.cells[gridIndex(1, 1)], 1);
    // Getting 4242 here shows that the spawn used exactly the 14 values before it.
    EXPECT_EQ(platformRand(), 4242);
    for (int n = 0; n < 300; ++n) {
        spawnPiece(0);
        ASSERT_EQ(distinctColours(record().next), 2);
    }
}

TEST_F(SpawnTest, CurrentBecomesThePreviousNextExactly) {
    startEmpty(kColourMode);
    for (int n = 0; n < 20; ++n) {
        // A copy, not a reference, because spawnPiece overwrites next.
        PieceSlot before = record().next;
        before.reserved = static_cast<uint8_t>(n); // copied with the shape
        record().next.reserved = before.reserved;
        spawnPiece(0);
        ASSERT_EQ(std::memcmp(&record().current, &before, sizeof before), 0);
        // The newly drawn piece starts with 0 here and doesn't keep the n set above.
        EXPECT_EQ(record().next.reserved, 0);
    }
}

} // namespace
