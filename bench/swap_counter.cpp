// A preloaded library that counts a program's buffer swaps from outside it: it stands in for
// SDL_GL_SwapWindow, passes every call on to SDL's own, and keeps the count and the time of the
// first swap in a small file that the benchmark reads while the program runs. The program under
// measurement is the unchanged binary.
//
// Usage: BRIK_SWAP_COUNTER=FILE LD_PRELOAD=libbrik_swap_counter.so PROGRAM
// FILE then holds a SwapCounter record (bench/swap_counter.h).
#include "bench/swap_counter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

using SwapWindow = void (*)(void*);

SwapCounter* mapCounter() {
    const char* path = std::getenv(kSwapCounterVariable);
    if (path == nullptr) {
        return nullptr;
    }
    const int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
        return nullptr;
    }
    void* mapped = nullptr;
    if (ftruncate(fd, sizeof(SwapCounter)) == 0) {
        mapped = mmap(nullptr, sizeof(SwapCounter), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    close(fd);
    return mapped == MAP_FAILED ? nullptr : static_cast<SwapCounter*>(mapped);
}

int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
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
