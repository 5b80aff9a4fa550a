// The process's resident memory, for tests that check that memory does not grow.
#pragma once

#include <fstream>

// Resident memory of this process in kB.
inline long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// False under AddressSanitizer, whose quarantine keeps freed memory resident on purpose (its leak
// checker watches for leaks there instead).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryIsMeaningful = false;
#else
constexpr bool kResidentMemoryIsMeaningful = true;
#endif
