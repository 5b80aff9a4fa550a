// An offscreen OpenGL context in the game's drawing space, for tests that draw and read back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// Opens the game's 640 x 480 display on SDL's offscreen driver with the projection
// (0, 641) x (0, 481); closes it again when destroyed. One at a time.
class GlTestContext {
  public:
    GlTestContext();
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    // True when the context could be made.
    bool ok() const { return ok_; }

    // Clears the frame to black.
    void clear() const;

    // The colour of frame pixel (x, y), x from the left and y from the bottom.
    std::array<uint8_t, 3> pixel(int x, int y) const;

    // The whole frame, rows of RGB bytes, bottom row first (640 x 480).
    std::vector<uint8_t> frame() const;

    // How many primitives (points, lines, triangles) draw sends into the pipeline, counted before
    // clipping: what a frame asks the renderer to handle, whether or not it shows.
    uint32_t primitivesSent(const std::function<void()>& draw) const;

  private:
    bool ok_ = false;
};
