#include "shell/standard_streams.h"

#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

void openMissingStandardStreams() {
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1) {
            continue;
        }
        // The lowest free descriptor is the missing one; should it come out elsewhere, it is
        // moved there.
        int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != stream) {
            ::dup2(opened, stream);
            ::close(opened);
        }
    }
}
