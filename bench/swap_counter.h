// The record the preloaded swap counter keeps in a shared file for the desktop benchmark.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <ctime>

// Environment variable naming the file the counter maps.
inline constexpr const char* kSwapCounterVariable = "BRIK_SWAP_COUNTER";

// Lives in the mapped file, written by the measured program and read by the benchmark.
struct SwapCounter {
    std::atomic<int64_t> swaps{0};       // buffer swaps so far
    std::atomic<int64_t> firstSwapNs{0}; // CLOCK_MONOTONIC ns at the end of the first swap
};
static_assert(std::atomic<int64_t>::is_always_lock_free, "the record is shared between processes");

// CLOCK_MONOTONIC now in ns, the clock both sides of the record read.
inline int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Maps the record in the file at path, shared, creating the file or sizing it to the record;
// nullptr when that fails (errno says why). A file made here reads as a zero record.
inline SwapCounter* mapSwapCounter(const char* path) {
    const int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
        return nullptr;
    }
    void* mapped = MAP_FAILED;
    if (ftruncate(fd, sizeof(SwapCounter)) == 0) {
        mapped = mmap(nullptr, sizeof(SwapCounter), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    close(fd);
    return mapped == MAP_FAILED ? nullptr : static_cast<SwapCounter*>(mapped);
}
