// Vertices gathered on the CPU and sent to OpenGL as one vertex-array draw.
#include "render/vertex_batch.h"

#include <GL/gl.h>

namespace {

constexpr GLsizei kStride = sizeof(BatchVertex);

// A colour component as glColor3ub stores it.
float componentOf(uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}

void pointAtPositions(const VertexBatch& batch) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, kStride, &batch.vertices.front().x);
}

void drawAndEmpty(VertexBatch& batch, unsigned int mode) {
    glDrawArrays(mode, 0, static_cast<GLsizei>(batch.vertices.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    batch.vertices.clear();
}

} // namespace

void addVertex(VertexBatch& batch, int32_t x, int32_t y, Colour3 colour) {
    batch.vertices.push_back({static_cast<float>(x), static_cast<float>(y), componentOf(colour.red),
                              componentOf(colour.green), componentOf(colour.blue)});
}

void drawColouredBatch(VertexBatch& batch, unsigned int mode) {
    if (batch.vertices.empty()) {
        return;
    }
    const BatchVertex last = batch.vertices.back();
    pointAtPositions(batch);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, kStride, &batch.vertices.front().red);
    drawAndEmpty(batch, mode);
    glDisableClientState(GL_COLOR_ARRAY);
    // A draw from a colour array leaves the current colour undefined.
    glColor3f(last.red, last.green, last.blue);
}

void drawPlainBatch(VertexBatch& batch, unsigned int mode) {
    if (batch.vertices.empty()) {
        return;
    }
    pointAtPositions(batch);
    drawAndEmpty(batch, mode);
}
