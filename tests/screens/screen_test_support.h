// Screen-test support: a context with the game's records, and feedback capture of drawing.
#pragma once

#include "state/colour.h"
#include "tests/support/gl_test_context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// A whole-pixel position in the drawing space.
using Spot = std::pair<int, int>;

// One GL point as drawn.
struct CapturedPoint {
    int x = 0;
    int y = 0;
    Colour3 colour;
};

// One GL line segment as drawn.
struct CapturedLine {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    Colour3 colour;
};

// One triangle as drawn, its vertices in the order received.
struct CapturedTriangle {
    Spot corners[3];
    Colour3 colours[3];
};

// A bevelled square recognised among the triangles: four fan triangles around one centre.
struct CapturedSquare {
    int x = 0; // lower-left corner
    int y = 0;
    int side = 0;
    Colour3 centre;
};

// Everything one drawing call produced, by kind.
struct Capture {
    std::vector<CapturedPoint> points;
    std::vector<CapturedLine> lines;
    std::vector<CapturedTriangle> triangles;
    std::vector<CapturedSquare> squares;

    // The positions of the points drawn in this colour.
    std::set<Spot> pointsIn(Colour3 colour) const;
    // The lines drawn in this colour.
    std::vector<CapturedLine> linesIn(Colour3 colour) const;
    // The lower-left corners of the squares of this side.
    std::set<Spot> squareCorners(int side) const;
};

// Runs draw in feedback mode and sorts what it drew.
Capture captureDrawing(const std::function<void()>& draw);

// Where drawTextPoints at size 1 puts the ink of a text at (x, y), by the font's placement rule.
std::set<Spot> expectedTextPoints(int x, int y, const char* text);

// Where drawTextBlocks puts the lower-left corners of a text's squares at (x, y) and size n.
std::set<Spot> expectedTextBlocks(int x, int y, const char* text, int n);

// True when every element of part is in whole.
bool containsAll(const std::set<Spot>& whole, const std::set<Spot>& part);

// The smallest rectangle holding a set of positions, edges included.
struct Extent {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};
// The extent of a non-empty set of positions.
Extent extentOf(const std::set<Spot>& spots);

// The marching frame's colour.
inline constexpr Colour3 kAntsColour{170, 0, 255};

// The extent of all marching-frame lines of a capture.
Extent antsExtent(const Capture& capture);

// An offscreen context with the shipped font, the menu tree, the game data, the default tables,
// a title texture, empty key tables and the clock fixed at kStartTime.
class ScreenTest : public ::testing::Test {
  protected:
    static constexpr int32_t kStartTime = 100000;

    void SetUp() override;
    void TearDown() override;

    // Sets the fake clock and frameClock.
    void setTime(int32_t t);

    std::unique_ptr<GlTestContext> context_;
};
