#include "platform/display.h"
#include "tests/support/gl_test_context.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

// A point drawn in the game's space lands on the frame pixel the projection maps it to.
TEST(Display, OffscreenContextDrawsIntoTheFrame) {
    GlTestContext gl;
    ASSERT_TRUE(gl.ok());
    glColor3ub(255, 170, 255);
    glBegin(GL_QUADS);
    glVertex2i(100, 100);
    glVertex2i(200, 100);
    glVertex2i(200, 200);
    glVertex2i(100, 200);
    glEnd();
    auto inside = gl.pixel(150, 150);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 170);
    EXPECT_EQ(inside[2], 255);
    auto outside = gl.pixel(50, 50);
    EXPECT_EQ(outside[0], 0);
}
