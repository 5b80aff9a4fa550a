// A preloaded library that counts a program's buffer swaps from outside it: it stands in for
// SDL_GL_SwapWindow, passes every call on to SDL's own, and keeps the count and the time of the
// first swap in a small file that the benchmark reads while the program runs. The program under
// measurement is the unchanged binary.
//
// Usage: BRIK_SWAP_COUNTER=FILE LD_PRELOAD=libbrik_swap_counter.so PROGRAM
// FILE then holds a SwapCounter record (bench/swap_counter.h).
#include "bench/swap_counter.h"

#include <dlfcn.h>

#include <cstdlib>

namespace {

using SwapWindow = void (*)(void*);

SwapCounter* mapCounter() {
    const char* path = std::getenv(kSwapCounterVariable);
    return path != nullptr ? mapSwapCounter(path) : nullptr;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(void* window) {
    static const auto real = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static SwapCounter* const counter = mapCounter();
    if (real != nullptr) {
        real(window);
    }
    if (counter != nullptr) {
        if (counter->swaps.load(std::memory_order_relaxed) == 0) {
            counter->firstSwapNs.store(monotonicNs(), std::memory_order_relaxed);
        }
        counter->swaps.fetch_add(1, std::memory_order_release);
    }
}
