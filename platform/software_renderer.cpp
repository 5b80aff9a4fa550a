#include "platform/software_renderer.h"

#include <algorithm>

#include <malloc.h>

int softwareRendererThreads(int64_t desktopPixels, int cores, bool onlyChangesShown) {
    if (onlyChangesShown) {
        return 0;
    }
    int64_t most = std::max(1, cores);
    int64_t wanted = (std::max<int64_t>(desktopPixels, 0) + kScreenPixelsPerRendererThread - 1) /
                     kScreenPixelsPerRendererThread;
    int64_t fewest = std::min<int64_t>(kFewestRendererThreads, most);
    return static_cast<int>(std::clamp<int64_t>(wanted, fewest, most));
}

// The software renderer allocates and frees the same blocks for every frame, some of half a
// megabyte. glibc gives blocks that large mappings of their own, unmapped on free, and trims the
// heap whenever its top is free: every frame paid for mmap, munmap and brk, and for the page
// faults of zeroing the same memory again (the results screen spent a fifth of its time there).
void keepFrameMemory() {
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kHeapKeptFree);
}
