// The interface's small drawing operations: bevelled squares, marching-ants frames, the menu
// highlight and the screen shade.
#include "render/primitives.h"

#include "render/vertex_batch.h"
#include "state/app_state.h"
#include "state/highlight_state.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

namespace {

// The drawing space the projection maps onto the viewport.
constexpr double kSpaceWidth = 641.0;
constexpr double kSpaceHeight = 481.0;
// The screen the shade covers.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

constexpr Colour3 kAntsColour{170, 0, 255};
constexpr float kAntsLineWidth = 2.0f;
// Only the remainder of a long pause counts towards the dash steps.
constexpr int32_t kAntsPauseWrap = 1000;

constexpr int kHighlightCentreX = 320;
constexpr int kHighlightRingVertices = 15;
constexpr float kHighlightVertexAngle = static_cast<float>(2.0 * M_PI / kHighlightRingVertices);

// Dash-or-gap state of a marching frame as its path is walked.
struct AntsWalk {
    bool inDash = true;
    int left = 0;
    int dashOn = 0;
    int dashOff = 0;
};

// The dash steps that elapsed since the last one, advancing the step timer when there was one.
int8_t takeAntsSteps(float msPerStep) {
    const int32_t t = frameClock;
    if (antsLastStep == 0) {
        antsLastStep = t;
    }
    const float quotient = static_cast<float>((t - antsLastStep) % kAntsPauseWrap) / msPerStep;
    // A zero or broken step time would make no whole number of steps: take none.
    const bool whole = std::fabs(quotient) < 2147483648.0f;
    const auto steps = static_cast<int8_t>(whole ? static_cast<int32_t>(quotient) : 0);
    if (steps != 0) {
        antsLastStep = t;
    }
    return steps;
}

int phaseInPeriod(int phase, int period) {
    while (phase < 1) {
        phase += period;
    }
    while (phase > period) {
        phase -= period;
    }
    return phase;
}

AntsWalk startingSegment(int phase, int dashOn, int dashOff) {
    AntsWalk walk{true, dashOn, dashOn, dashOff};
    if (phase == 1) {
        return walk;
    }
    if (phase - 1 <= dashOff) {
        walk.inDash = false;
        walk.left = phase - 1;
    } else {
        walk.left = phase - dashOff - 1;
    }
    return walk;
}

// Walks one side from start towards end in direction d (+1 or -1), calling line(a, b) for every
// dash piece on it. A side whose end does not lie beyond its start draws nothing.
template <typename Line> void walkSide(AntsWalk& walk, int start, int end, int d, Line line) {
    auto before = [d, end](int p) { return d > 0 ? p < end : p > end; };
    int cur = start;
    while (before(cur)) {
        const int next = cur + d * walk.left;
        if (before(next - d)) {
            if (walk.inDash) {
                line(cur, next - d);
            }
            cur = next;
            walk.inDash = !walk.inDash;
            walk.left = walk.inDash ? walk.dashOn : walk.dashOff;
        } else {
            if (walk.inDash) {
                line(cur, end);
            }
            walk.left -= std::abs(end - cur);
            cur = end;
        }
    }
}

// The first viewport pixel whose centre lies at or beyond drawing-space coordinate u.
int firstPixelFrom(int u, int viewportStart, int viewportSize, double spaceSize) {
    return viewportStart + static_cast<int>(std::ceil(u * viewportSize / spaceSize - 0.5));
}

// Confines drawing to the drawing-space box [x0, x1] x [y0, y1] on whole pixels.
void scissorToBox(int x0, int y0, int x1, int y1) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int left = firstPixelFrom(x0, viewport[0], viewport[2], kSpaceWidth);
    const int right = firstPixelFrom(x1, viewport[0], viewport[2], kSpaceWidth);
    const int bottom = firstPixelFrom(y0, viewport[1], viewport[3], kSpaceHeight);
    const int top = firstPixelFrom(y1, viewport[1], viewport[3], kSpaceHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right > left ? right - left : 0, top > bottom ? top - bottom : 0);
}

void ringVertex(int cx, int cy, int radius, float angle, Colour3 colour) {
    setColour(colour);
    const double a = angle;
    glVertex2i(cx + static_cast<int>(radius * std::cos(a)),
               cy + static_cast<int>(radius * std::sin(a)));
}

// A bevelled square's centre and its corners counter-clockwise from the lower left, each with
// its colour.
constexpr int kBevelCorners = 4;
struct BevelSquare {
    int32_t centreX = 0;
    int32_t centreY = 0;
    int32_t cornerX[kBevelCorners] = {};
    int32_t cornerY[kBevelCorners] = {};
    Colour3 cornerColour[kBevelCorners] = {};
};

BevelSquare bevelSquareOf(int32_t x, int32_t y, int8_t size, Colour3 colour) {
    const int32_t s = bevelSquareSide(size);
    const Colour3 dark{bevelDark(colour.red), bevelDark(colour.green), bevelDark(colour.blue)};
    const Colour3 upperLeft{dark.red, dark.green, bevelDarkB(colour.blue)};
    return BevelSquare{x + s / 2,
                       y + s / 2,
                       {x, x + s, x + s, x},
                       {y, y, y + s, y + s},
                       {dark, dark, dark, upperLeft}};
}

void bevelCorner(const BevelSquare& b, int k) {
    setColour(b.cornerColour[k]);
    glVertex2i(b.cornerX[k], b.cornerY[k]);
}

} // namespace

void setColour(Colour3 c) {
    glColor3ub(c.red, c.green, c.blue);
}

int32_t bevelSquareSide(int8_t size) {
    return static_cast<int8_t>(size + size % 2 - 2);
}

uint8_t bevelDark(uint8_t v) {
    return static_cast<uint8_t>((v - v % 5) * 3 / 5);
}

uint8_t bevelDarkB(uint8_t v) {
    return static_cast<uint8_t>((v - v % 35) * 3 / 5);
}

void drawBevelSquare(int32_t x, int32_t y, int8_t size, Colour3 colour) {
    const BevelSquare b = bevelSquareOf(x, y, size, colour);
    glBegin(GL_TRIANGLE_FAN);
    setColour(colour);
    glVertex2i(b.centreX, b.centreY);
    for (int k = 0; k < kBevelCorners; ++k) {
        bevelCorner(b, k);
    }
    bevelCorner(b, 0);
    glEnd();
}

void addBevelSquare(VertexBatch& batch, int32_t x, int32_t y, int8_t size, Colour3 colour) {
    const BevelSquare b = bevelSquareOf(x, y, size, colour);
    for (int k = 0; k < kBevelCorners; ++k) {
        const int next = (k + 1) % kBevelCorners;
        addVertex(batch, b.centreX, b.centreY, colour);
        addVertex(batch, b.cornerX[k], b.cornerY[k], b.cornerColour[k]);
        addVertex(batch, b.cornerX[next], b.cornerY[next], b.cornerColour[next]);
    }
}

void drawAntsFrame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t dashOn, uint8_t dashOff,
                   bool reverse, float msPerStep) {
    setColour(kAntsColour);
    glLineWidth(kAntsLineWidth);
    const int8_t steps = takeAntsSteps(msPerStep);
    antsPhase = static_cast<int8_t>(reverse ? antsPhase - steps : antsPhase + steps);
    const int period = dashOn + dashOff;
    // Without a period there is no pattern to walk (and no way to bring the phase into it).
    if (period > 0) {
        const int phase = phaseInPeriod(antsPhase, period);
        antsPhase = static_cast<int8_t>(phase);
        AntsWalk walk = startingSegment(phase, dashOn, dashOff);
        const int32_t xe = x + w - 1;
        const int32_t ye = y + h - 1;
        static VertexBatch dashes;
        auto dash = [](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
            addVertex(dashes, x0, y0, kAntsColour);
            addVertex(dashes, x1, y1, kAntsColour);
        };
        walkSide(walk, x, xe, 1, [&](int a, int b) { dash(a, y, b, y); });
        walkSide(walk, y, ye, 1, [&](int a, int b) { dash(xe, a, xe, b); });
        walkSide(walk, xe, x, -1, [&](int a, int b) { dash(a, ye, b, ye); });
        walkSide(walk, ye, y, -1, [&](int a, int b) { dash(x, a, x, b); });
        drawPlainBatch(dashes, GL_LINES);
    }
    glLineWidth(1.0f);
}

int32_t menuHighlightRadius(int32_t halfWidth) {
    const float reach = static_cast<float>(halfWidth + 7);
    const float radius = std::sqrt(reach * reach + 169.0f) + 10.0f;
    return static_cast<int32_t>(radius);
}

void drawMenuHighlight(int32_t halfWidth, int32_t y) {
    const int cx = kHighlightCentreX;
    const int cy = y + 7;
    const int radius = menuHighlightRadius(halfWidth);
    glPushAttrib(GL_SCISSOR_BIT);
    // A scissor box rather than black masks keeps whatever the frame already shows around it.
    scissorToBox(314 - halfWidth, y - 7, 326 + halfWidth, y + 21);
    glBegin(GL_TRIANGLE_FAN);
    setColour(highlightRing.colours[0]);
    glVertex2i(cx, cy);
    for (int e = 1; e <= kHighlightRingVertices; ++e) {
        const float angle = static_cast<float>(e - 1) * kHighlightVertexAngle + highlightAngle;
        ringVertex(cx, cy, radius, angle, highlightRing.colours[e]);
    }
    ringVertex(cx, cy, radius, highlightAngle, highlightRing.colours[1]);
    glEnd();
    glPopAttrib();
    glColor3ub(0, 0, 0);
}

void drawScreenShade(uint8_t alpha) {
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(0, 0, 0, alpha);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(kScreenWidth, 0);
    glVertex2i(kScreenWidth, kScreenHeight);
    glVertex2i(0, kScreenHeight);
    glEnd();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
}
