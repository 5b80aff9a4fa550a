// Developer tool: draws the built-in font and every interface text the way the game draws them and
// saves the pages, one under the other, as a PNG for checking the glyph art by eye.
//
// Usage: SDL_VIDEODRIVER=offscreen render_font_sheet <sheet.png>
#include "platform/display.h"
#include "platform/resources.h"
#include "render/text_drawing.h"
#include "resources/text_lists.h"
#include "state/app_state.h"
#include "state/font.h"
#include "tools/png_writer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 480;

// Font pages: 128 codes each, 16 to a row, every glyph at size 2 over its cell and guides.
constexpr int kCodesPerPage = 128;
constexpr int kCodesPerRow = 16;
constexpr int kGlyphScale = 2;
constexpr int kCellPitchX = 38;
constexpr int kCellPitchY = 56;
constexpr int kCellLeft = 12;
constexpr int kCellTop = 462;

// Text pages: one text per line, at size 1 and at size 2.
constexpr int kTextLeft = 4;
constexpr int kTextMargin = 4;

// Every interface text, split at line breaks, which the font does not draw.
std::vector<std::string> textLines() {
    std::vector<std::string> lines;
    std::vector<const char*> all(std::begin(texts::kWindowAndMessageBoxTexts),
                                 std::end(texts::kWindowAndMessageBoxTexts));
    all.insert(all.end(), std::begin(texts::kFontTexts), std::end(texts::kFontTexts));
    for (const char* text : all) {
        std::string line;
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += *c;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// ---- drawing the pages

void startPage() {
    glClearColor(0.06f, 0.06f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void fillRect(int x0, int y0, int x1, int y1) {
    glBegin(GL_QUADS);
    glVertex2i(x0, y0);
    glVertex2i(x1, y0);
    glVertex2i(x1, y1);
    glVertex2i(x0, y1);
    glEnd();
}

// The cell of one glyph with its advance and the rows the letters stand on.
void drawCellGuides(int x, int y, int width) {
    const int side = kGlyphSide * kGlyphScale;
    glColor3ub(30, 30, 48);
    fillRect(x, y, x + side, y + side);
    glColor3ub(0, 60, 110);
    fillRect(x, y, x + width * kGlyphScale, y + side);
    glColor3ub(90, 40, 40);
    for (int rowFromTop : {4, 7, 13}) {
        const int lineY = y + (kGlyphSide - rowFromTop) * kGlyphScale;
        fillRect(x, lineY, x + side, lineY + 1);
    }
}

void drawFontPage(int firstCode) {
    startPage();
    for (int n = 0; n < kCodesPerPage; ++n) {
        const int code = firstCode + n;
        const int x = kCellLeft + (n % kCodesPerRow) * kCellPitchX;
        const int y = kCellTop - (n / kCodesPerRow + 1) * kCellPitchY;
        drawCellGuides(x, y, glyphTable.glyphs[code].width);
        const char glyph[2] = {static_cast<char>(code), '\0'};
        glColor3ub(255, 255, 255);
        drawTextPoints(x, y, glyph, kGlyphScale);
        const std::string label = std::to_string(code);
        glColor3ub(150, 150, 150);
        drawTextPoints(x, y + kGlyphSide * kGlyphScale, label.c_str(), 1);
    }
}

// Draws lines from index first on, as many as fit; returns the index after the last one drawn.
size_t drawTextPage(const std::vector<std::string>& lines, size_t first, int size) {
    startPage();
    const int pitch = kGlyphSide * size;
    int y = kPageHeight - kTextMargin - pitch;
    size_t i = first;
    for (; i < lines.size() && y >= kTextMargin; ++i, y -= pitch) {
        if (size == 1) {
            glColor3ub(255, 255, 255);
            drawTextPoints(kTextLeft, y, lines[i].c_str(), 1);
        } else {
            drawTextBlocks(kTextLeft, y, lines[i].c_str(), static_cast<int8_t>(size));
        }
    }
    return i;
}

// Appends the current frame to the sheet, top row first.
void appendFrame(std::vector<uint8_t>& sheet) {
    int width = 0;
    int height = 0;
    glFinish();
    const std::vector<uint8_t> frame = readFrame(width, height);
    for (int row = height - 1; row >= 0; --row) {
        const auto start = frame.begin() + static_cast<ptrdiff_t>(row) * width * 3;
        sheet.insert(sheet.end(), start, start + width * 3);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: SDL_VIDEODRIVER=offscreen render_font_sheet <sheet.png>\n");
        return 2;
    }
    if (!unpackFontImage(findResource(kResourceRcData, kFontResourceId))) {
        std::fprintf(stderr, "the font image is missing or not %d bytes\n", kFontImageSize);
        return 1;
    }
    if (openWindow("font sheet", kPageWidth, kPageHeight, false) != OpenFailure::Ok) {
        std::fprintf(stderr, "cannot open an OpenGL frame (try SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 641, 0, 481);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    frameClock = 0;

    std::vector<uint8_t> sheet;
    for (int first = 0; first < kGlyphCount; first += kCodesPerPage) {
        drawFontPage(first);
        appendFrame(sheet);
    }
    const std::vector<std::string> lines = textLines();
    for (int size : {1, 2}) {
        for (size_t next = 0; next < lines.size();) {
            next = drawTextPage(lines, next, size);
            appendFrame(sheet);
        }
    }
    closeWindow();
    const int pages = static_cast<int>(sheet.size() / (kPageWidth * 3 * kPageHeight));
    if (!writePng(argv[1], kPageWidth, pages * kPageHeight, 3, sheet)) {
        std::fprintf(stderr, "%s: cannot write the sheet\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d pages of %dx%d\n", argv[1], pages, kPageWidth, kPageHeight);
    return 0;
}
