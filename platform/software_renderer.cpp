#include "platform/software_renderer.h"

#include <algorithm>

int softwareRendererThreads(int64_t desktopPixels, int cores) {
    int64_t most = std::max(1, cores);
    int64_t wanted = (std::max<int64_t>(desktopPixels, 0) + kScreenPixelsPerRendererThread - 1) /
                     kScreenPixelsPerRendererThread;
    int64_t fewest = std::min<int64_t>(kFewestRendererThreads, most);
    return static_cast<int>(std::clamp<int64_t>(wanted, fewest, most));
}
