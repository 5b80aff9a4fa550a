/*
 * Sets up a small OpenGL world for tests: the constructor opens the window and its projection, and
 * the other methods clear it, read pixels back or count what a draw emits. They act on the current
 * context, so ok() has to be true before they are used.
 */
#include "tests/support/gl_test_context.h"

#include "platform/display.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>
#include <SDL.h>

#include <cstdlib>

GlTestContext::GlTestContext() {
    // SDL picks its driver when video starts, so this comes before openWindow(). The 0 leaves a
    // driver already named in the environment in place.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ok_ = openWindow("test", 640, 480, false) == OpenFailure::Ok;
    if (ok_) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, 641, 0, 481);
        clear();
    }
}

GlTestContext::~GlTestContext() {
    closeWindow();
}

void GlTestContext::clear() const {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::array<uint8_t, 3> GlTestContext::pixel(int x, int y) const {
    std::array<uint8_t, 3> rgb{};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

std::vector<uint8_t> GlTestContext::frame() const {
    int width = 0;
    int height = 0;
    glFinish();
    return readFrame(width, height);
}

uint32_t GlTestContext::primitivesSent(const std::function<void()>& draw) const {
    const auto genQueries =
        reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
    const auto deleteQueries =
        reinterpret_cast<PFNGLDELETEQUERIESPROC>(SDL_GL_GetProcAddress("glDeleteQueries"));
    const auto beginQuery =
        reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
    const auto endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
    const auto queryResult =
        reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    // A missing entry point gives UINT32_MAX, not 0, so a test with an upper limit fails instead
    // of passing without a count.
    if (!genQueries || !deleteQueries || !beginQuery || !endQuery || !queryResult) {
        return UINT32_MAX;
    }
    GLuint query = 0;
    genQueries(1, &query);
    beginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    endQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = UINT32_MAX;
    // GL_QUERY_RESULT waits until the count is ready, so no glFinish() is needed first.
    queryResult(query, GL_QUERY_RESULT, &count);
    deleteQueries(1, &query);
    return count;
}
