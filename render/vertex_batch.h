// Vertices gathered on the CPU and sent to OpenGL as one vertex-array draw.
#pragma once

#include "state/colour.h"

#include <cstdint>
#include <vector>

// One vertex of a batch: its place in the drawing space and its colour, as the floats glVertex2i
// and glColor3ub make of them (a colour array of bytes is converted otherwise by the software
// renderer, and a few pixels of its shading come out one step apart).
struct BatchVertex {
    float x = 0;
    float y = 0;
    float red = 0;
    float green = 0;
    float blue = 0;
};

// The vertices of one draw, in order. The storage is kept when the batch is drawn, so a batch
// that is filled the same way every frame allocates nothing after its first frame.
struct VertexBatch {
    std::vector<BatchVertex> vertices;
};

// Appends a vertex at (x, y) in the given colour.
void addVertex(VertexBatch& batch, int32_t x, int32_t y, Colour3 colour);

// Draws the batch's vertices as primitives of the given GL mode (GL_POINTS, GL_LINES,
// GL_TRIANGLES), each vertex in its own colour, then empties the batch. The pixels are those of
// the same vertices sent one by one between glBegin and glEnd, with glColor3ub before each; the
// GL colour is left at the last vertex's, as such a sequence leaves it.
void drawColouredBatch(VertexBatch& batch, unsigned int mode);

// Draws the batch's vertices as primitives of the given GL mode in the current GL colour, their
// own colours ignored, then empties the batch.
void drawPlainBatch(VertexBatch& batch, unsigned int mode);
