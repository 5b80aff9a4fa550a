/*
 * Starts a program with fork and execve and follows it by its process id. The constructor opens
 * the files and builds the pointer lists; the child then sets up its streams, changes directory
 * and becomes the program. waitForExit polls until it has reaped the child and keeps the raw wait
 * status, from which endingSignal and whyNoStatus answer later. The destructor kills and reaps a
 * child that no wait has seen end.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace {

// How often a wait looks at the child again.
constexpr auto kPollInterval = std::chrono::milliseconds(10);

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment,
                           const std::string& workingDirectory, const std::string& stderrPath,
                           const ChildStreams& streams)
    : stderrPath_(stderrPath) {
    // Everything the child needs is prepared before the fork: after it, only async-signal-safe
    // calls.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = environment;
    std::vector<char*> argumentPointers = pointersForExec(arguments);
    std::vector<char*> variablePointers = pointersForExec(variables);
    // Both files are close-on-exec, so the program does not inherit these descriptors; the copies
    // dup2 makes in the child lose that flag and stay open.
    int errorFile = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int nullFile = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // On an early return pid_ stays -1, which waitForExit and the destructor take as no child. An
    // empty argv ends here too, as its list holds only the closing null.
    if (errorFile < 0 || nullFile < 0 || argumentPointers[0] == nullptr) {
        if (errorFile >= 0) {
            ::close(errorFile);
        }
        if (nullFile >= 0) {
            ::close(nullFile);
        }
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        const std::pair<ChildStream, int> wanted[] = {
            {streams.input, STDIN_FILENO},
            {streams.output, STDOUT_FILENO},
            {streams.error, STDERR_FILENO},
        };
        for (const auto& [stream, number] : wanted) {
            switch (stream.kind) {
            case ChildStream::Null:
                ::dup2(nullFile, number);
                break;
            case ChildStream::ErrorFile:
                ::dup2(errorFile, number);
                break;
            case ChildStream::Closed:
                ::close(number);
                break;
            case ChildStream::Descriptor:
                ::dup2(stream.descriptor, number);
                break;
            }
        }
        if (::chdir(workingDirectory.c_str()) != 0) {
            ::_exit(126);
        }
        ::execve(argumentPointers[0], argumentPointers.data(), variablePointers.data());
        ::_exit(127);
    }
    ::close(errorFile);
    ::close(nullFile);
}

ChildProcess::~ChildProcess() {
    // Once a child is reaped its id may pass to another process, so an ended child must not be
    // signalled.
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &rawStatus_, 0);
    }
}

std::optional<int> ChildProcess::waitForExit(double seconds) {
    if (pid_ <= 0) {
        return std::nullopt;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!ended_) {
        // The child is looked at before the clock, so even a wait of 0 seconds notices one that
        // has already ended.
        pid_t done = ::waitpid(pid_, &rawStatus_, WNOHANG);
        if (done == pid_) {
            ended_ = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    // A later call skips the loop and gives the same answer from the stored status.
    if (WIFEXITED(rawStatus_)) {
        return WEXITSTATUS(rawStatus_);
    }
    return std::nullopt;
}

int ChildProcess::endingSignal() const {
    return ended_ && WIFSIGNALED(rawStatus_) ? WTERMSIG(rawStatus_) : 0;
}

std::string ChildProcess::whyNoStatus() const {
    return ended_ ? "ended by signal " + std::to_string(endingSignal()) : "still running";
}

std::string ChildProcess::standardError() const {
    std::ifstream in(stderrPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<char*> pointersForExec(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        // These point into the strings' own buffers, so the vector must outlive the list and stay
        // unchanged.
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<std::string> inheritedVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(name) + "=" + value;
}
