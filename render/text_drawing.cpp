// Drawing texts with the built-in font, as GL points or as colour-cycling bevelled squares.
#include "render/text_drawing.h"

#include "render/primitives.h"
#include "render/vertex_batch.h"
#include "state/app_state.h"
#include "state/font.h"

#include <GL/gl.h>

#include <cstdint>

namespace {

// Text components below this would be too dark on the black screens.
constexpr uint8_t kDarkLimit = 60;

// The drawing space the projection maps onto the frame: no pixel of the frame has its centre at
// or beyond these, nor at or below 0.
constexpr int32_t kSpaceRight = 641;
constexpr int32_t kSpaceTop = 481;

// Calls draw(px, py, i, j, k) for every ink pixel of the text, the placement both text paths
// share: even sizes shift by one unit so that their squares land on whole pixels. When
// rightLimit is given, stops at the first glyph that starts at or beyond it: every later pixel
// lies further right.
template <typename Draw>
void forEachInkPixel(int32_t x, int32_t y, const char* text, int n, Draw draw,
                     int32_t rightLimit = INT32_MAX) {
    const int adj = (n - 1) % 2;
    int32_t advance = 0;
    for (int i = 0; text[i] != '\0' && x + adj + advance < rightLimit; ++i) {
        const GlyphEntry& glyph = glyphTable.glyphs[static_cast<uint8_t>(text[i])];
        for (int j = 0; j < glyph.width; ++j) {
            for (int k = 0; k < kGlyphSide; ++k) {
                if (glyph.pixels[j * kGlyphSide + k] != 0) {
                    draw(x + adj + advance + j * n, y + adj + k * n, i, j, k);
                }
            }
        }
        advance += glyph.width * n;
    }
}

// True when a block with lower-left corner (px, py) and this side covers no pixel of the frame.
bool blockOutsideFrame(int32_t px, int32_t py, int32_t side) {
    return px >= kSpaceRight || py >= kSpaceTop || px + side <= 0 || py + side <= 0;
}

bool drawable(const char* text, int8_t n) {
    return text != nullptr && n >= 1;
}

} // namespace

int32_t xKeepingCentre(int32_t x, const char* source, const char* shown, int8_t n) {
    return x + (textWidth(source) - textWidth(shown)) * n / 2;
}

uint8_t lightComponent(uint8_t v) {
    return v < kDarkLimit ? static_cast<uint8_t>(255 - v) : v;
}

Colour3 textBlockColour(int32_t t, int i, int j, int k) {
    const auto red = static_cast<uint8_t>(t / 5 + 13 * i - 6 * j - 12 * k);
    const auto green = static_cast<uint8_t>(t / 8 + 16 * i - 10 * j + 5 * k);
    const auto blue = static_cast<uint8_t>(t / 13 + 18 * i + 3 * j + 6 * k);
    return Colour3{lightComponent(red), lightComponent(green), lightComponent(blue)};
}

void drawTextPoints(int32_t x, int32_t y, const char* text, int8_t n) {
    if (!drawable(text, n)) {
        return;
    }
    static VertexBatch points;
    forEachInkPixel(x, y, text, n, [](int32_t px, int32_t py, int, int, int) {
        addVertex(points, px, py, Colour3{});
    });
    glPointSize(n);
    drawPlainBatch(points, GL_POINTS);
    glPointSize(1);
}

void drawTextBlocks(int32_t x, int32_t y, const char* text, int8_t n) {
    if (!drawable(text, n)) {
        return;
    }
    const int32_t t = frameClock;
    const auto size = static_cast<int8_t>(n + 1);
    const int32_t side = bevelSquareSide(size);
    // One draw for the whole text: a draw per block is what made the block screens slow. A block
    // wholly outside the frame changes no pixel and is not sent: a long name on the results
    // screen would otherwise send thousands of them past the right edge every frame.
    static VertexBatch blocks;
    forEachInkPixel(
        x, y, text, n,
        [t, size, side](int32_t px, int32_t py, int i, int j, int k) {
            if (!blockOutsideFrame(px, py, side)) {
                addBevelSquare(blocks, px, py, size, textBlockColour(t, i, j, k));
            }
        },
        kSpaceRight);
    drawColouredBatch(blocks, GL_TRIANGLES);
}
