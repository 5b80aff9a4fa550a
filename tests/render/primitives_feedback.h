// Captures what a drawing call sends to OpenGL, in the game's drawing units, through feedback mode.
#pragma once

#include <array>
#include <functional>
#include <vector>

// One vertex as OpenGL received it: position in drawing units, colour in 0..255.
struct FeedbackVertex {
    double x = 0;
    double y = 0;
    std::array<int, 4> rgba{};
};

// What kind of primitive a captured vertex list is.
enum class FeedbackKind { Point, Line, Polygon };

// One rasterised primitive: a point, a line (two vertices) or a polygon (a fan's triangles).
struct FeedbackPrimitive {
    FeedbackKind kind = FeedbackKind::Point;
    std::vector<FeedbackVertex> vertices;
};

// Runs draw in feedback mode and returns the primitives it produced, in order. Window
// coordinates are turned back into the drawing space of the projection (0, 641) x (0, 481).
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw);

// Only the primitives of one kind.
std::vector<FeedbackPrimitive> primitivesOf(const std::vector<FeedbackPrimitive>& all,
                                            FeedbackKind kind);
