// Screen-test support: a context with the game's records, and feedback capture of drawing.
#include "tests/screens/screen_test_support.h"

#include "game/game_record.h"
#include "menu/menu_tree.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "scores/high_scores.h"
#include "state/app_state.h"
#include "state/colour_marks.h"
#include "state/font.h"
#include "state/highlight_state.h"
#include "state/key_tables.h"
#include "title/title_animation.h"
#include "title/title_image.h"
#include "title/title_texture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Dividing these by the viewport size gives captureDrawing its factors from window coordinates
// back to drawing coordinates. With a viewport 640 wide, drawing x 320 reaches the buffer as about
// 319.5 and is scaled back to 320.
constexpr double kDrawingWidth = 641.0;
constexpr double kDrawingHeight = 481.0;
// This is 8,388,608 floats, allocated anew for each capture.
constexpr size_t kBufferFloats = 1 << 23;

struct Vertex {
    double x = 0;
    double y = 0;
    Colour3 colour;
};

// A cursor over the feedback values that does no bounds check of its own. Each read must match the
// layout of the token just met, since one value too many or too few shifts everything after it.
struct FeedbackReader {
    const std::vector<GLfloat>& buffer;
    size_t pos = 0;
    double scaleX = 1;
    double scaleY = 1;

    float next() { return buffer[pos++]; }

    // Rounding rather than truncating lets a component of 170 survive the trip through floats, as
    // the colour filters compare for exact equality.
    static uint8_t component(float c) {
        return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    }

    // GL_3D_COLOR gives seven values per vertex in RGBA mode, so z and alpha are read past even
    // though they are dropped.
    Vertex vertex() {
        Vertex v;
        v.x = next() * scaleX;
        v.y = next() * scaleY;
        next(); // z
        v.colour.red = component(next());
        v.colour.green = component(next());
        v.colour.blue = component(next());
        next(); // alpha
        return v;
    }
};

int whole(double v) {
    return static_cast<int>(std::lround(v));
}

Spot spotOf(const Vertex& v) {
    return {whole(v.x), whole(v.y)};
}

// Four consecutive triangles sharing one vertex, together spanning a square around it.
bool asSquare(const std::vector<CapturedTriangle>& t, size_t at, CapturedSquare& square) {
    if (at + 4 > t.size()) {
        return false;
    }
    std::set<Spot> corners;
    for (size_t k = at; k < at + 4; ++k) {
        corners.insert(std::begin(t[k].corners), std::end(t[k].corners));
    }
    // Four triangles list twelve corners, and a fan around a closed square leaves five distinct
    // ones: the centre and the four outer corners.
    if (corners.size() != 5) {
        return false;
    }
    int left = corners.begin()->first;
    int right = left;
    int bottom = corners.begin()->second;
    int top = bottom;
    for (const Spot& c : corners) {
        left = std::min(left, c.first);
        right = std::max(right, c.first);
        bottom = std::min(bottom, c.second);
        top = std::max(top, c.second);
    }
    const int side = right - left;
    // The side must be even for the centre to fall on a whole position: a square from 20 to 30 has
    // its centre at 25.
    if (side != top - bottom || side <= 0 || side % 2 != 0) {
        return false;
    }
    const Spot centre{left + side / 2, bottom + side / 2};
    if (corners.count(centre) == 0) {
        return false;
    }
    // The centre's colour is taken from the first triangle alone.
    for (int v = 0; v < 3; ++v) {
        if (t[at].corners[v] == centre) {
            square.centre = t[at].colours[v];
        }
    }
    square.x = left;
    square.y = bottom;
    square.side = side;
    return true;
}

// Scans in drawing order. A match consumes its four triangles so none serves two squares, while a
// miss moves on by one, so squares are still found after unrelated triangles.
std::vector<CapturedSquare> findSquares(const std::vector<CapturedTriangle>& triangles) {
    std::vector<CapturedSquare> squares;
    size_t at = 0;
    while (at < triangles.size()) {
        CapturedSquare square;
        if (asSquare(triangles, at, square)) {
            squares.push_back(square);
            at += 4;
        } else {
            ++at;
        }
    }
    return squares;
}

// Calls visit(px, py) for every ink pixel of a text, the placement rule of the font.
template <typename Visit> void forEachInk(int x, int y, const char* text, int n, Visit visit) {
    // Even sizes shift the text by one unit and odd sizes do not: size 2 text at x 150 has its
    // first column at 151, size 1 text at 150.
    const int adj = (n - 1) % 2;
    int advance = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        // The cast keeps characters above 127 from becoming a negative index where char is signed.
        const GlyphEntry& g = glyphTable.glyphs[static_cast<uint8_t>(*c)];
        for (int j = 0; j < g.width; ++j) {
            for (int k = 0; k < kGlyphSide; ++k) {
                // Glyph pixels are stored column by column, with k counting upwards from the
                // bottom of the character.
                if (g.pixels[j * kGlyphSide + k] != 0) {
                    visit(x + adj + advance + j * n, y + adj + k * n);
                }
            }
        }
        advance += g.width * n;
    }
}

} // namespace

// Points drawn twice at one position count once, so the size of the result is the number of
// distinct positions.
std::set<Spot> Capture::pointsIn(Colour3 colour) const {
    std::set<Spot> out;
    for (const CapturedPoint& p : points) {
        if (p.colour == colour) {
            out.insert({p.x, p.y});
        }
    }
    return out;
}

std::vector<CapturedLine> Capture::linesIn(Colour3 colour) const {
    std::vector<CapturedLine> out;
    for (const CapturedLine& l : lines) {
        if (l.colour == colour) {
            out.push_back(l);
        }
    }
    return out;
}

std::set<Spot> Capture::squareCorners(int side) const {
    std::set<Spot> out;
    for (const CapturedSquare& s : squares) {
        if (s.side == side) {
            out.insert({s.x, s.y});
        }
    }
    return out;
}

Capture captureDrawing(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(kBufferFloats);
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The buffer has to be set before feedback mode is entered, or GL rejects the mode change. In
    // that mode nothing is rasterised, so a capture leaves the frame's pixels alone.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns how many floats were written, or a negative number if they did
    // not fit.
    const GLint used = glRenderMode(GL_RENDER);
    Capture capture;
    if (used < 0) {
        ADD_FAILURE() << "feedback buffer overflowed";
        return capture;
    }
    FeedbackReader reader{buffer, 0, kDrawingWidth / viewport[2], kDrawingHeight / viewport[3]};
    while (reader.pos < static_cast<size_t>(used)) {
        const auto token = static_cast<GLenum>(reader.next());
        if (token == GL_POINT_TOKEN) {
            const Vertex v = reader.vertex();
            capture.points.push_back({whole(v.x), whole(v.y), v.colour});
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            const Vertex a = reader.vertex();
            const Vertex b = reader.vertex();
            // The line takes the colour of its second end.
            capture.lines.push_back({whole(a.x), whole(a.y), whole(b.x), whole(b.y), b.colour});
        } else if (token == GL_POLYGON_TOKEN) {
            const auto count = static_cast<size_t>(reader.next());
            std::vector<Vertex> vs;
            for (size_t i = 0; i < count; ++i) {
                vs.push_back(reader.vertex());
            }
            // Quads and larger polygons are split into a fan, as GL would draw them.
            for (size_t i = 1; i + 1 < vs.size(); ++i) {
                CapturedTriangle t;
                // Every triangle of the fan starts at vertex 0: a quad gives 0, 1, 2 and then 0,
                // 2, 3.
                const Vertex* tv[3] = {&vs[0], &vs[i], &vs[i + 1]};
                for (int k = 0; k < 3; ++k) {
                    t.corners[k] = spotOf(*tv[k]);
                    t.colours[k] = tv[k]->colour;
                }
                capture.triangles.push_back(t);
            }
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            reader.next();
        } else {
            // The length of an unknown token's data is not known, so reading cannot resume after
            // it. What was read so far is kept.
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
    }
    capture.squares = findSquares(capture.triangles);
    return capture;
}

std::set<Spot> expectedTextPoints(int x, int y, const char* text) {
    std::set<Spot> out;
    forEachInk(x, y, text, 1, [&](int px, int py) { out.insert({px, py}); });
    return out;
}

std::set<Spot> expectedTextBlocks(int x, int y, const char* text, int n) {
    std::set<Spot> out;
    forEachInk(x, y, text, n, [&](int px, int py) { out.insert({px, py}); });
    return out;
}

// std::includes needs sorted ranges, which std::set provides. An empty part is contained in any
// set.
bool containsAll(const std::set<Spot>& whole, const std::set<Spot>& part) {
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// An empty set leaves the starting values, so left is 9999 and right is -9999.
Extent extentOf(const std::set<Spot>& spots) {
    Extent e{9999, 9999, -9999, -9999};
    for (const Spot& s : spots) {
        e.left = std::min(e.left, s.first);
        e.right = std::max(e.right, s.first);
        e.bottom = std::min(e.bottom, s.second);
        e.top = std::max(e.top, s.second);
    }
    return e;
}

Extent antsExtent(const Capture& capture) {
    std::set<Spot> ends;
    for (const CapturedLine& l : capture.linesIn(kAntsColour)) {
        ends.insert({l.x0, l.y0});
        ends.insert({l.x1, l.y1});
    }
    return extentOf(ends);
}

// The context comes first because the title texture is created in it, and the font is unpacked
// before any text is measured or drawn.
void ScreenTest::SetUp() {
    context_ = std::make_unique<GlTestContext>();
    ASSERT_TRUE(context_->ok());
    ASSERT_TRUE(unpackFontImage(findResource(kResourceRcData, kFontResourceId)));
    buildMenuTree();
    buildGameData();
    colourMarksShown = false; // the game's own picture, whatever an earlier test chose
    resetHighScores();
    clearKeyTables();
    resultsMarkedRow = kNoMarkedRow; // whatever an earlier test marked
    resultsFirstMarkedRow = 0;
    createTitleImages(); // black, whatever an earlier test rendered
    ASSERT_TRUE(createTitleTexture());
    // Creating the title texture leaves texturing on, which would colour later points and squares
    // from the bound image.
    glDisable(GL_TEXTURE_2D);
    entranceMode = 0;
    setTime(kStartTime);
}

void ScreenTest::TearDown() {
    releaseGameData();
    releaseMenuList(menuStack[0]);
    // Cleared so that no pointer to the released menu list outlives the test.
    menuStack[0] = nullptr;
    menuDepth = 0;
    appState = kAppMenu;
    clearKeyTables();
    clearFakeClock();
    context_.reset();
}

// Both are set together so that code reading the clock and code reading frameClock see the same
// time.
void ScreenTest::setTime(int32_t t) {
    setFakeClock(t);
    frameClock = t;
}
