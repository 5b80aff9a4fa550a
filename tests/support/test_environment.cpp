// Every test program runs headless: SDL's offscreen video driver and its dummy audio driver,
// unless the environment already names others.
#include <cstdlib>

namespace {

const bool environmentSet = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

} // namespace
