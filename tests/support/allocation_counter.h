// Counting every allocation of the program, so that a frame or a present that allocates shows.
#pragma once

// Allocations made with operator new since the program started. Under AddressSanitizer the
// sanitizer's own allocator stays in place (it pairs every allocation with its release), and
// nothing is counted: the count stays 0.
long allocationsSoFar();

// Whether allocations are counted in this build.
constexpr bool kAllocationsCounted =
#if defined(__SANITIZE_ADDRESS__)
    false;
#else
    true;
#endif
