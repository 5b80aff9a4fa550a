// Unpacking packed font images into the glyph table, the width rule and measuring texts.
#include "platform/resources.h"
#include "state/font.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Image = std::vector<uint8_t>;

Image blankImage() {
    return Image(kFontImageSize, 0);
}

// Sets the ink bit of glyph g at image row r (from the top) and column col.
void setInk(Image& image, int g, int r, int col) {
    image[g * kGlyphBytes + r * 2 + col / 8] |= static_cast<uint8_t>(0x80 >> (col % 8));
}

uint8_t pixelAt(int g, int col, int rowFromBottom) {
    return glyphTable.glyphs[g].pixels[col * kGlyphSide + rowFromBottom];
}

int inkCount(int g) {
    int n = 0;
    for (uint8_t p : glyphTable.glyphs[g].pixels) {
        n += p;
    }
    return n;
}

// Puts the shipped font back so that later tests see the game's font.
class UnpackFont : public ::testing::Test {
  protected:
    void TearDown() override { unpackFontImage(findResource(kResourceRcData, kFontResourceId)); }
};

TEST_F(UnpackFont, PlacesEveryBitAtItsColumnAndRowFromTheBottom) {
    struct Case {
        int glyph;
        int row;
        int col;
    };
    // High bit of the first byte is column 0, low bit of the second byte column 15; image row 0
    // is the top of the cell.
    const Case cases[] = {{1, 0, 0},     {2, 0, 7},   {3, 0, 8}, {4, 0, 15},
                          {5, 15, 0},    {6, 15, 15}, {7, 9, 3}, {200, 4, 12},
                          {255, 15, 15}, {128, 7, 9}, {0, 0, 0}};
    for (const Case& c : cases) {
        Image image = blankImage();
        setInk(image, c.glyph, c.row, c.col);
        unpackFont(image.data());
        EXPECT_EQ(pixelAt(c.glyph, c.col, 15 - c.row), 1)
            << "glyph " << c.glyph << " row " << c.row << " col " << c.col;
        EXPECT_EQ(inkCount(c.glyph), 1) << "glyph " << c.glyph;
    }
}

TEST_F(UnpackFont, OverwritesTheWholeTable) {
    Image full(kFontImageSize, 0xFF);
    unpackFont(full.data());
    EXPECT_EQ(inkCount(77), kGlyphSide * kGlyphSide);
    unpackFont(blankImage().data());
    for (int g = 0; g < kGlyphCount; ++g) {
        EXPECT_EQ(inkCount(g), 0) << g;
    }
}

TEST_F(UnpackFont, WidthIsTheRightmostInkColumnPlusTwo) {
    struct Case {
        std::vector<int> columns;
        int width;
    };
    const Case cases[] = {
        {{}, 0}, {{0}, 2}, {{6}, 8}, {{0, 3}, 5}, {{10, 2}, 12}, {{15}, 17}, {{8}, 10}, {{7}, 9},
    };
    for (const Case& c : cases) {
        Image image = blankImage();
        for (int col : c.columns) {
            setInk(image, 'q', 9, col);
        }
        unpackFont(image.data());
        EXPECT_EQ(glyphTable.glyphs['q'].width, c.width) << "rightmost of " << c.columns.size();
    }
}

TEST_F(UnpackFont, SpaceAdvancesFiveWhateverItsInk) {
    Image image = blankImage();
    unpackFont(image.data());
    EXPECT_EQ(glyphTable.glyphs[' '].width, kSpaceWidth);
    setInk(image, ' ', 3, 12);
    unpackFont(image.data());
    EXPECT_EQ(glyphTable.glyphs[' '].width, kSpaceWidth);
}

TEST_F(UnpackFont, RejectsImagesOfTheWrongSize) {
    Image marked = blankImage();
    setInk(marked, 'Z', 5, 5);
    ASSERT_TRUE(unpackFontImage(marked));
    for (size_t size : {size_t{0}, size_t{8191}, size_t{8193}}) {
        Image wrong(size, 0xFF);
        EXPECT_FALSE(unpackFontImage(wrong)) << size;
        EXPECT_EQ(inkCount('Z'), 1) << "the table was changed by an image of " << size;
        EXPECT_EQ(inkCount('A'), 0);
    }
}

TEST_F(UnpackFont, TextWidthSumsGlyphWidthsOfUnsignedCodes) {
    Image image = blankImage();
    setInk(image, 'A', 10, 6); // width 8
    setInk(image, '.', 12, 1); // width 3
    setInk(image, 255, 10, 3); // width 5, read as an unsigned byte
    setInk(image, 192, 10, 9); // width 11
    unpackFont(image.data());
    struct Case {
        const char* text;
        int width;
    };
    const Case cases[] = {
        {"", 0},          {"A", 8},          {"A.", 11}, {"A A", 21},    {"\xFF", 5},
        {"\xC0\xFF", 16}, {"\"\x01\x7F", 0}, {"  ", 10}, {"A\xFF.", 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textWidth(c.text), c.width) << c.text;
    }
    EXPECT_EQ(textWidth(nullptr), 0);
}

} // namespace
