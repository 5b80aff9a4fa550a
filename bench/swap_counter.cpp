// A preloaded library that counts a program's presents from outside it: it stands in for
// SDL_GL_SwapWindow, passes every call on to SDL's own, and keeps the count and the time of the
// first present in a small file that the benchmark reads while the program runs. A program that
// presents parts of its back buffer with glXCopySubBufferMESA instead gets that call through
// SDL_GL_GetProcAddress, which this library also stands in for: each call is counted as one
// present. The program under measurement is the unchanged binary.
//
// Usage: BRIK_SWAP_COUNTER=FILE LD_PRELOAD=libbrik_swap_counter.so PROGRAM
// FILE then holds a SwapCounter record (bench/swap_counter.h).
#include "bench/swap_counter.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {

using SwapWindow = void (*)(void*);
using GetProcAddress = void* (*)(const char*);
using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

SwapCounter* mapCounter() {
    const char* path = std::getenv(kSwapCounterVariable);
    return path != nullptr ? mapSwapCounter(path) : nullptr;
}

void countPresent() {
    static SwapCounter* const counter = mapCounter();
    if (counter != nullptr) {
        if (counter->swaps.load(std::memory_order_relaxed) == 0) {
            counter->firstSwapNs.store(monotonicNs(), std::memory_order_relaxed);
        }
        counter->swaps.fetch_add(1, std::memory_order_release);
    }
}

CopySubBuffer realCopySubBuffer = nullptr;

void countedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width,
                          int height) {
    realCopySubBuffer(display, drawable, x, y, width, height);
    countPresent();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(void* window) {
    static const auto real = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real != nullptr) {
        real(window);
    }
    countPresent();
}

extern "C" __attribute__((visibility("default"))) void* SDL_GL_GetProcAddress(const char* name) {
    static const auto real =
        reinterpret_cast<GetProcAddress>(dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress"));
    void* found = real != nullptr ? real(name) : nullptr;
    if (found != nullptr && name != nullptr && std::strcmp(name, "glXCopySubBufferMESA") == 0) {
        realCopySubBuffer = reinterpret_cast<CopySubBuffer>(found);
        return reinterpret_cast<void*>(&countedCopySubBuffer);
    }
    return found;
}
