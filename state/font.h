// The built-in 16 x 16 Windows-1251 bitmap font: the glyph table and the measuring of texts.
#pragma once

#include <cstdint>
#include <span>

// Bytes of the packed font image: 256 glyphs of 16 rows of two bytes.
constexpr int kFontImageSize = 8192;
// Glyphs in the font, one per Windows-1251 code.
constexpr int kGlyphCount = 256;
// Side of a glyph cell in font pixels.
constexpr int kGlyphSide = 16;
// Bytes of one glyph in the packed image.
constexpr int kGlyphBytes = 32;
// The space advances by this much although it has no ink.
constexpr uint8_t kSpaceWidth = 5;

// One glyph: its advance and its ink.
struct GlyphEntry {
    // Advance in font pixels: rightmost ink column + 2, or 0 for a glyph without ink.
    uint8_t width = 0;
    // Ink, 0 or 1, at column * 16 + rowFromBottom (column 0 at the left, row 0 at the bottom).
    uint8_t pixels[kGlyphSide * kGlyphSide] = {};
};

// All 256 glyphs, indexed by the character code read as an unsigned byte.
struct GlyphTable {
    // The glyph of each character code.
    GlyphEntry glyphs[kGlyphCount];
};

// The font every text is measured and drawn with; blank until unpackFont runs.
extern GlyphTable glyphTable;

// Fills the whole glyphTable from the kFontImageSize bytes of a packed font image: the ink of
// every glyph, then every width (the space is always kSpaceWidth).
void unpackFont(const uint8_t* image);

// Unpacks the image when it holds exactly kFontImageSize bytes and returns true; otherwise
// leaves glyphTable as it was and returns false.
bool unpackFontImage(std::span<const uint8_t> image);

// Sum of the glyph widths of a zero-terminated Windows-1251 text, in font pixels (not scaled);
// 0 for an empty or null text.
int32_t textWidth(const char* text);
