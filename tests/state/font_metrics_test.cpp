// The shipped font read the way the game reads it: coverage, the letter rows and widths the
// screens are laid out by.
#include "platform/resources.h"
#include "resources/text_lists.h"
#include "state/font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Rows count from the top of the 16-row cell, the way inkRows reports them, and both ends are
// inclusive: a capital on rows 4 to 12 is nine rows tall.
constexpr int kCapitalTop = 4;
constexpr int kBaseline = 12;
constexpr int kXHeightTop = 7;
constexpr int kDescenderBottom = 14;

std::span<const uint8_t> shippedImage() {
    return findResource(kResourceRcData, kFontResourceId);
}

bool hasInk(const GlyphEntry& g) {
    for (uint8_t p : g.pixels) {
        if (p != 0) {
            return true;
        }
    }
    return false;
}

// Ink rows of a glyph counted from the top of its cell, as the art is drawn.
struct InkRows {
    // The starting values lie outside the cell on purpose, so the first ink pixel replaces both. A
    // blank glyph keeps 99 and -1, which fails an equality check but passes a check of the form
    // top >= 4, bottom <= 14.
    int top = 99;
    int bottom = -1;
};

InkRows inkRows(const GlyphEntry& g) {
    InkRows rows;
    for (int col = 0; col < kGlyphSide; ++col) {
        for (int k = 0; k < kGlyphSide; ++k) {
            if (g.pixels[col * kGlyphSide + k] != 0) {
                // A column's pixels are stored from the bottom up, so the index is turned round: k
                // = 0 is row 15, the lowest, and k = 11 is row 4, the top of a capital.
                const int fromTop = kGlyphSide - 1 - k;
                rows.top = std::min(rows.top, fromTop);
                rows.bottom = std::max(rows.bottom, fromTop);
            }
        }
    }
    return rows;
}

bool columnHasInk(const GlyphEntry& g, int col) {
    for (int k = 0; k < kGlyphSide; ++k) {
        if (g.pixels[col * kGlyphSide + k] != 0) {
            return true;
        }
    }
    return false;
}

// The uint8_t parameter keeps the index within 0 to 255. A Cyrillic letter held in a signed char
// is negative and would index before the table.
const GlyphEntry& glyphOf(uint8_t c) {
    return glyphTable.glyphs[c];
}

// Codes expected to have ink: 33 alone, 92 codes from 35 to 126 and 64 from 192 to 255, which
// makes 157. Code 34, the double quote, is left out because the font has no ink for it.
std::set<int> drawnCodes() {
    std::set<int> codes = {33};
    for (int c = 35; c <= 126; ++c) {
        codes.insert(c);
    }
    for (int c = 192; c <= 255; ++c) {
        codes.insert(c);
    }
    return codes;
}

// Unpacks the shipped image into the shared glyphTable before each test, so a table filled by
// another test does not matter. The assertions are fatal: when the image is absent or of the wrong
// size, the test body is not run on stale glyphs.
class ShippedFont : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(shippedImage().size(), static_cast<size_t>(kFontImageSize));
        ASSERT_TRUE(unpackFontImage(shippedImage()));
    }
};

TEST_F(ShippedFont, DrawsExactlyTheAsciiPrintablesAndTheCyrillicLetters) {
    const std::set<int> expected = drawnCodes();
    ASSERT_EQ(expected.size(), 157u);
    std::set<int> drawn;
    for (int c = 0; c < kGlyphCount; ++c) {
        if (hasInk(glyphTable.glyphs[c])) {
            drawn.insert(c);
        }
    }
    // Comparing whole sets catches a glyph that lost its ink as well as one that gained ink where
    // none is expected.
    EXPECT_EQ(drawn, expected);
    // Blank in the font: space, the double quote, Yo and yo.
    for (int blank : {32, 34, 168, 184}) {
        EXPECT_FALSE(hasInk(glyphTable.glyphs[blank])) << blank;
    }
}

// Checks the packed bytes themselves, not the unpacked table. A glyph takes 32 bytes, two per row
// with the high bit leftmost, so 'A' starts at byte 65 * 32 = 2080, and 0x82 in rows 11 and 12 is
// ink in columns 0 and 6.
TEST_F(ShippedFont, CapitalAIsTheDocumentedBitmap) {
    // Row by row, first byte then second: rows 4 and 5 are 10 00, rows 6 and 7 are 28 00, ...
    const uint8_t rows[kGlyphBytes] = {0,    0,    0,    0,    0, 0,    0, 0,    0x10, 0,    0x10,
                                       0,    0x28, 0,    0x28, 0, 0x44, 0, 0x44, 0,    0x7C, 0,
                                       0x82, 0,    0x82, 0,    0, 0,    0, 0,    0,    0};
    const std::span<const uint8_t> image = shippedImage();
    for (int b = 0; b < kGlyphBytes; ++b) {
        EXPECT_EQ(image[65 * kGlyphBytes + b], rows[b]) << "byte " << b;
    }
}

TEST_F(ShippedFont, EveryDrawnGlyphStartsInColumnZeroInsideTheTextLine) {
    for (int c : drawnCodes()) {
        const GlyphEntry& g = glyphTable.glyphs[c];
        // Widths are measured from column 0, so a glyph drawn further right would show a gap
        // before it. This check also catches a blank glyph, which the two row limits below would
        // let through.
        EXPECT_TRUE(columnHasInk(g, 0)) << "code " << c;
        const InkRows rows = inkRows(g);
        EXPECT_GE(rows.top, kCapitalTop) << "code " << c;
        EXPECT_LE(rows.bottom, kDescenderBottom) << "code " << c;
    }
}

// The Cyrillic capitals are codes 192 to 223, and letters with tails are among them: in this font
// those tails must also end on the baseline.
TEST_F(ShippedFont, CapitalsAndDigitsStandOnRowsFourToTwelve) {
    std::string tall = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int c = 192; c <= 223; ++c) {
        tall += static_cast<char>(c);
    }
    for (char c : tall) {
        const InkRows rows = inkRows(glyphOf(static_cast<uint8_t>(c)));
        EXPECT_EQ(rows.top, kCapitalTop) << "code " << int(static_cast<uint8_t>(c));
        EXPECT_EQ(rows.bottom, kBaseline) << "code " << int(static_cast<uint8_t>(c));
    }
}

// Groups the small letters by the rows they must fill exactly. The Latin f, i, j and t and the
// Cyrillic short i are in no group, so only the wider limits of the column zero test hold for
// them.
TEST_F(ShippedFont, SmallLettersKeepToTheirRows) {
    struct Case {
        const char* name;
        std::string letters;
        int top;
        int bottom;
    };
    // The source letters are UTF-8, where a Cyrillic letter takes two bytes. Converted to CP1251
    // each is one byte, which the loop below can use directly as a glyph code.
    static constexpr auto kCyrillicXHeight = toCp1251(u8"авгежзиклмнопстхчшъыьэюя");
    static constexpr auto kCyrillicAscender = toCp1251(u8"б");
    static constexpr auto kCyrillicDescenders = toCp1251(u8"руф");
    static constexpr auto kSmallDescenders = toCp1251(u8"дцщ");
    const Case cases[] = {
        {"x-height", std::string("acemnorsuvwxz") + kCyrillicXHeight.c_str(), kXHeightTop,
         kBaseline},
        {"ascenders", std::string("bdhkl") + kCyrillicAscender.c_str(), kCapitalTop, kBaseline},
        {"descenders", std::string("gpqy") + kCyrillicDescenders.c_str(), kXHeightTop,
         kDescenderBottom},
        // Their tails stay short of a full descender.
        {"small descenders", kSmallDescenders.c_str(), kXHeightTop, 13},
    };
    for (const Case& c : cases) {
        for (char letter : c.letters) {
            const InkRows rows = inkRows(glyphOf(static_cast<uint8_t>(letter)));
            EXPECT_EQ(rows.top, c.top) << c.name << " code " << int(static_cast<uint8_t>(letter));
            EXPECT_EQ(rows.bottom, c.bottom)
                << c.name << " code " << int(static_cast<uint8_t>(letter));
        }
    }
}

TEST_F(ShippedFont, WidthsFollowTheInk) {
    struct Case {
        char c;
        int width;
    };
    // A width is the rightmost ink column plus 2: 'A' reaches column 6 and advances 8. Two entries
    // stand apart: space has a fixed width of 5, and the blank double quote advances nothing.
    const Case cases[] = {{'A', 8}, {'W', 12}, {'i', 4}, {'.', 3}, {':', 3}, {',', 4},
                          {'-', 6}, {' ', 5},  {'f', 3}, {'j', 3}, {'"', 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(glyphOf(static_cast<uint8_t>(c.c)).width, c.width) << c.c;
    }
    // With all digits equally wide, a number's width depends only on how many digits it has, not
    // on which.
    for (char digit = '0'; digit <= '9'; ++digit) {
        EXPECT_EQ(glyphOf(static_cast<uint8_t>(digit)).width, 7) << digit;
    }
}

TEST_F(ShippedFont, WIsTheWidestGlyph) {
    const uint8_t w = glyphOf('W').width;
    EXPECT_EQ(w, 12);
    // Column 10 is the rightmost ink that gives 10 + 2 = 12.
    EXPECT_TRUE(columnHasInk(glyphOf('W'), 10));
    for (int c = 0; c < kGlyphCount; ++c) {
        if (c != 'W') {
            // Strictly less, so no other glyph ties with 'W' and a text of n characters is at most
            // 12 * n wide.
            EXPECT_LT(glyphTable.glyphs[c].width, w) << "code " << c;
        }
    }
}

TEST_F(ShippedFont, TextsFitTheScreensLaidOutForThem) {
    struct Case {
        std::string text;
        int width;
    };
    // Sums of glyph widths: "A." is 8 + 3 = 11, and six W at 12 come to the same 72 as 24 f at 3.
    // A heading 122 wide is centred on 320 when it starts at 259, so a changed width moves the
    // centre even if the text still fits.
    const Case exact[] = {
        {texts::kGameWord.c_str(), 28},
        {texts::kOverWord.c_str(), 58},
        {"0123456789", 70},
        {"WWWWWW", 72},
        {std::string(24, 'f'), 72},
        {std::string(24, 'j'), 72},
        {"A.", 11},
        // The results screen places these at fixed x so that they come out centred on 320.
        {texts::kBestResultsHeading.c_str(), 122},
        {texts::kClassicTableCaption.c_str(), 210},
        {texts::kColourTableCaption.c_str(), 180},
    };
    for (const Case& c : exact) {
        EXPECT_EQ(textWidth(c.text.c_str()), c.width) << c.text;
    }
    // Only an upper limit: this text may get narrower without failing.
    EXPECT_LE(textWidth(texts::kEnterYourName), 98);
}

// Apart from the space, a width of 0 means a glyph without ink, so such a character would vanish
// from the screen and take no room. A shown text with a double quote or a Yo fails here.
TEST_F(ShippedFont, EveryShownTextHasAGlyphForEachCharacter) {
    for (const char* text : texts::kFontTexts) {
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c != ' ') {
                EXPECT_GT(glyphOf(static_cast<uint8_t>(*c)).width, 0)
                    << "code " << int(static_cast<uint8_t>(*c)) << " in a shown text";
            }
        }
    }
}

} // namespace
