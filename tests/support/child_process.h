// A program run by a test with an environment of its own, its standard error kept in a file.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// What one of a child's standard streams is.
struct ChildStream {
    enum Kind {
        Null,       // /dev/null
        ErrorFile,  // the file standardError() reads
        Closed,     // no descriptor at all, as `>&-` leaves it
        Descriptor, // a copy of one of the test's own descriptors
    };
    Kind kind = Null;
    int descriptor = -1; // for Descriptor
};

// A child's standard input, output and error.
struct ChildStreams {
    ChildStream input{ChildStream::Null};
    ChildStream output{ChildStream::Null};
    ChildStream error{ChildStream::ErrorFile};
};

// Starts the program at once; a child still running when this is destroyed is killed.
class ChildProcess {
  public:
    // Runs argv[0] with argv in workingDirectory with exactly the environment given
    // ("NAME=value" entries); by default its standard input and output are /dev/null and its
    // standard error is written to stderrPath.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& workingDirectory, const std::string& stderrPath,
                 const ChildStreams& streams = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The child's process id (-1 when it could not be started).
    pid_t pid() const { return pid_; }

    // Waits at most seconds for the child to end: its exit status, or nothing while it still
    // runs (also when it was ended by a signal, which a test counts as a failure anyway).
    std::optional<int> waitForExit(double seconds);

    // Whether the child has ended (and was reaped).
    bool ended() const { return ended_; }

    // The signal that ended the child; 0 while it runs or when it exited.
    int endingSignal() const;

    // Why waitForExit gave no status, for a failure's message: "ended by signal N" or "still
    // running".
    std::string whyNoStatus() const;

    // Everything the child has written to standard error so far.
    std::string standardError() const;

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int rawStatus_ = 0;
    std::string stderrPath_;
};

// The strings' characters as the null-ended pointer list exec takes for arguments or an
// environment; the pointers hold while the strings stay as they are.
std::vector<char*> pointersForExec(std::vector<std::string>& strings);

// The value of a variable in this process's environment, as "NAME=value", when it is set.
std::optional<std::string> inheritedVariable(const char* name);
