// How many drawing threads Mesa's software renderer is asked for, by the screen it fills.
#pragma once

#include <cstdint>

// Screen pixels each drawing thread is given: two 640 x 480 frames.
constexpr int64_t kScreenPixelsPerRendererThread = 2 * 640 * 480;
// Drawing threads given at least, where there are that many cores.
constexpr int kFewestRendererThreads = 2;

// Threads for a desktop of desktopPixels on a machine of cores cores: one per
// kScreenPixelsPerRendererThread, rounded up, at least kFewestRendererThreads and at most cores
// (and at least one).
int softwareRendererThreads(int64_t desktopPixels, int cores);
