// Captures what a drawing call sends to OpenGL, in the game's drawing units, through feedback mode.
#include "tests/render/primitives_feedback.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Runs a drawing callback with OpenGL in feedback mode and decodes the resulting float stream into
// primitives with scaled positions and whole-number colours. One cursor walks the buffer token by
// token, so each field must be consumed in the order OpenGL wrote it. The decoded list can then be
// filtered by kind.
constexpr double kSpaceWidth = 641.0;
constexpr double kSpaceHeight = 481.0;
// Floats of one GL_3D_COLOR vertex in RGBA mode: x, y, z, r, g, b, a.
constexpr size_t kVertexFloats = 7;
constexpr size_t kBufferFloats = 1 << 22;

struct Reader {
    const std::vector<GLfloat>& buffer;
    size_t pos;
    double scaleX;
    double scaleY;

    float next() { return buffer[pos++]; }

    FeedbackVertex vertex() {
        FeedbackVertex v;
        v.x = next() * scaleX;
        v.y = next() * scaleY;
        // Depth is dropped but must still be consumed, or the colours would start one float early.
        next();
        for (int& c : v.rgba) {
            c = static_cast<int>(std::lround(next() * 255.0f));
        }
        return v;
    }
};

} // namespace

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(kBufferFloats);
    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The buffer is registered before feedback mode starts and must keep its storage until the
    // mode ends, because OpenGL writes through this pointer.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<FeedbackPrimitive> out;
    // A negative count means the buffer overflowed; the caller gets an empty list, just as when
    // nothing was drawn.
    if (used < 0) {
        return out;
    }
    // With a viewport 640 wide at origin 0, window x 99.84 times 641 / 640 gives back 100.
    Reader reader{buffer, 0, kSpaceWidth / viewport[2], kSpaceHeight / viewport[3]};
    while (reader.pos + 1 <= static_cast<size_t>(used)) {
        const auto token = static_cast<GLenum>(reader.next());
        FeedbackPrimitive p;
        size_t count = 0;
        if (token == GL_POINT_TOKEN) {
            p.kind = FeedbackKind::Point;
            count = 1;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            p.kind = FeedbackKind::Line;
            count = 2;
        } else if (token == GL_POLYGON_TOKEN) {
            p.kind = FeedbackKind::Polygon;
            // The vertex count follows the token as a float: a triangle is 3, then 21 floats.
            count = static_cast<size_t>(reader.next());
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            reader.next();
            continue;
        } else {
            // Bitmaps and pixel copies carry one vertex; nothing here draws them.
            reader.pos += kVertexFloats;
            continue;
        }
        for (size_t i = 0; i < count; ++i) {
            p.vertices.push_back(reader.vertex());
        }
        out.push_back(p);
    }
    return out;
}

std::vector<FeedbackPrimitive> primitivesOf(const std::vector<FeedbackPrimitive>& all,
                                            FeedbackKind kind) {
    std::vector<FeedbackPrimitive> out;
    for (const FeedbackPrimitive& p : all) {
        if (p.kind == kind) {
            out.push_back(p);
        }
    }
    return out;
}
