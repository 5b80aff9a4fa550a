// The record the preloaded swap counter keeps in a shared file for the desktop benchmark.
#pragma once

#include <atomic>
#include <cstdint>

// Environment variable naming the file the counter maps.
inline constexpr const char* kSwapCounterVariable = "BRIK_SWAP_COUNTER";

// Lives in the mapped file, written by the measured program and read by the benchmark.
struct SwapCounter {
    std::atomic<int64_t> swaps{0};       // buffer swaps so far
    std::atomic<int64_t> firstSwapNs{0}; // CLOCK_MONOTONIC ns at the end of the first swap
};
static_assert(std::atomic<int64_t>::is_always_lock_free, "the record is shared between processes");
