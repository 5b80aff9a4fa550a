// The built-in bitmap font: unpacking the packed image into the glyph table, and text widths.
#include "state/font.h"

GlyphTable glyphTable;

namespace {

constexpr int kBytesPerRow = 2;
constexpr int kBitsPerByte = 8;

// The high bit is the leftmost pixel of its half, and rows count down from the top while the table
// counts up from the bottom: row 0, half 1, bit 7 lands at 8 * 16 + 15 = 143.
void unpackByte(GlyphEntry& glyph, int row, int half, uint8_t bits) {
    for (int b = kBitsPerByte - 1; b >= 0; --b) {
        const int col = kBitsPerByte * half + (kBitsPerByte - 1 - b);
        glyph.pixels[col * kGlyphSide + (kGlyphSide - 1 - row)] = (bits >> b) & 1;
    }
}

// The rightmost inked column plus one spacing column; a glyph without ink has no advance.
uint8_t measuredWidth(const GlyphEntry& glyph) {
    for (int col = kGlyphSide - 1; col >= 0; --col) {
        for (int k = 0; k < kGlyphSide; ++k) {
            if (glyph.pixels[col * kGlyphSide + k] != 0) {
                // Columns count from 0, so ink ending at column 6 is 7 wide and advances 8.
                return static_cast<uint8_t>(col + 2);
            }
        }
    }
    return 0;
}

} // namespace

void unpackFont(const uint8_t* image) {
    for (int i = 0; i < kFontImageSize; ++i) {
        // Byte 35, for example, is glyph 1, half 1, row (3 - 1) / 2 = 1.
        const int half = i % kBytesPerRow;
        const int row = (i % kGlyphBytes - half) / kBytesPerRow;
        unpackByte(glyphTable.glyphs[i / kGlyphBytes], row, half, image[i]);
    }
    // Widths are measured from the ink, so every byte must be unpacked first.
    for (GlyphEntry& glyph : glyphTable.glyphs) {
        glyph.width = measuredWidth(glyph);
    }
    // Set after the loop, which would otherwise overwrite it with the measured width.
    glyphTable.glyphs[static_cast<uint8_t>(' ')].width = kSpaceWidth;
}

bool unpackFontImage(std::span<const uint8_t> image) {
    if (image.size() != static_cast<size_t>(kFontImageSize)) {
        return false;
    }
    unpackFont(image.data());
    return true;
}

int32_t textWidth(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    int32_t width = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        // Where char is signed, codes from 0x80 up would index negatively without the cast.
        width += glyphTable.glyphs[static_cast<uint8_t>(*c)].width;
    }
    return width;
}
