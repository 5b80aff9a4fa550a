// What the game does for Mesa's software renderer: drawing threads by the screen it fills, and
// the memory it needs every frame kept.
#pragma once

#include <cstdint>

// Screen pixels each drawing thread is given: two 640 x 480 frames.
constexpr int64_t kScreenPixelsPerRendererThread = 2 * 640 * 480;
// Drawing threads given at least, where there are that many cores.
constexpr int kFewestRendererThreads = 2;

// Threads for a desktop of desktopPixels on a machine of cores cores. Where the window's presents
// show only what changed (onlyChangesShown: X11), none: the renderer draws in the game's own
// thread, as it then draws little more than the 640 x 480 frame, and waking threads for that
// costs more than it saves. Elsewhere, where the renderer scales every frame whole, one per
// kScreenPixelsPerRendererThread, rounded up, at least kFewestRendererThreads and at most cores
// (and at least one).
int softwareRendererThreads(int64_t desktopPixels, int cores, bool onlyChangesShown);

// Blocks up to this size come from the heap rather than from mappings of their own.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
// Free memory at the top of the heap is handed back to the kernel only beyond this much.
constexpr int kHeapKeptFree = 64 * 1024 * 1024;

// Keeps the memory the renderer allocates and frees every frame: blocks of up to
// kLargestHeapBlock are taken from the heap and the heap keeps up to kHeapKeptFree free, so a
// frame does not map, unmap, grow and shrink memory and fault its pages in again. Call once,
// before the renderer loads.
void keepFrameMemory();
