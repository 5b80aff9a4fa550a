// A preloaded library that counts a program's presents from outside it: it stands in for
// SDL_GL_SwapWindow, passes every call on to SDL's own, and keeps the count and the time of the
// first present in a small file that the benchmark reads while the program runs. A program that
// presents parts of its back buffer with glXCopySubBufferMESA instead gets that call through
// SDL_GL_GetProcAddress, which this library also stands in for; a program that puts its own
// picture on the window calls XShmPutImage, which it stands in for too. A present of parts makes
// several such calls at once, and a swap may put its picture with XShmPutImage itself: a call of
// any of the three that comes more than kPartsApartNs after the last one begins a new present. The
// program under measurement is the unchanged binary.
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
using ShmPutImage = int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned,
                            unsigned, int);

// The parts of one present are shown within microseconds of each other; frames are milliseconds
// apart even at the fastest refresh rates.
constexpr int64_t kPartsApartNs = 2000000;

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

// Counts a present for a call that shows a picture long enough after the last one.
void countPart() {
    static int64_t lastPartNs = 0;
    const int64_t now = monotonicNs();
    if (lastPartNs == 0 || now - lastPartNs > kPartsApartNs) {
        countPresent();
    }
    lastPartNs = now;
}

CopySubBuffer realCopySubBuffer = nullptr;

void countedCopySubBuffer(void* display, unsigned long drawable, int x, int y, int width,
                          int height) {
    realCopySubBuffer(display, drawable, x, y, width, height);
    countPart();
}

} // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(void* window) {
    static const auto real = reinterpret_cast<SwapWindow>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real != nullptr) {
        real(window);
    }
    countPart();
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

extern "C" __attribute__((visibility("default"))) int
XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int sourceX, int sourceY,
             int x, int y, unsigned width, unsigned height, int sendEvent) {
    static const auto real = reinterpret_cast<ShmPutImage>(dlsym(RTLD_NEXT, "XShmPutImage"));
    const int status = real != nullptr ? real(display, drawable, gc, image, sourceX, sourceY, x, y,
                                              width, height, sendEvent)
                                       : 0;
    countPart();
    return status;
}
