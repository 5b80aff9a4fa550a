/*
 * Replaces the global operator new and delete with malloc and free, so that each call to this new
 * raises one atomic count.
 */
#include "tests/support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}

long allocationsSoFar() {
    return allocations.load();
}

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(size_t size) {
    ++allocations;
    // malloc(0) may return null, which would be taken for a failure here.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
#endif
