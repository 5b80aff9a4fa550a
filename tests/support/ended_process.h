// A process id that no running process has: a child that has ended and been waited for.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks a child that ends at once and waits for it; its id stays free until the kernel hands it
// out again, which takes a full turn of the id space.
inline pid_t endedProcessId() {
    pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}
