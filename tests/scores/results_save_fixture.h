// The fixture the tests of where a save lands share: a directory an unprivileged user may enter,
// tables unlike the defaults, and checks run in a child process as "nobody".
#pragma once

#include "scores/high_scores.h"

#include "tests/scores/results_file_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace results_save {

using Bytes = std::vector<uint8_t>;

// The user and group an unprivileged check runs as when the tests run as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
// What a child reports when it could not become that user.
constexpr int kCannotDropPrivileges = 77;

// Tables unlike the defaults, and the file image they make.
inline Bytes distinctTables(int seed) {
    resetHighScores();
    for (int row = 0; row < kHighScoreRows; ++row) {
        std::snprintf(classicHighScores[row].name, kHighScoreNameSize, "c%d-%d", seed, row);
        classicHighScores[row].score = 5000 - 10 * row - seed;
        std::snprintf(colourHighScores[row].name, kHighScoreNameSize, "k%d-%d", seed, row);
        colourHighScores[row].score = 9000 - 10 * row - seed;
    }
    Bytes bytes(kResultsFileSize);
    encodeHighScores(bytes.data());
    return bytes;
}

inline mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

inline ino_t inodeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

// Runs body in a child process, as "nobody" when asNobody is set and the tests run as root, else
// as the current user; what the child does leaves this process's tables alone. Returns what body
// returned, or kCannotDropPrivileges when the user could not be changed.
inline int inChildProcess(const std::function<int()>& body, bool asNobody) {
    pid_t child = ::fork();
    if (child == 0) {
        if (asNobody && runningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(kCannotDropPrivileges);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a child process that has dropped to "nobody" (when the tests run as root) or
// keeps the current, already unprivileged, user.
inline int asOrdinaryUser(const std::function<int()>& body) {
    return inChildProcess(body, true);
}

// Saves as the ordinary user: 1 when the save reported success, 0 when it reported failure.
inline int saveAsOrdinaryUser(const std::string& path) {
    return asOrdinaryUser([&] { return saveHighScores(path.c_str()) ? 1 : 0; });
}

// A fresh directory per test that the unprivileged user may enter.
class ResultsSaveTest : public ResultsFileTest {
  protected:
    void SetUp() override {
        ResultsFileTest::SetUp();
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    }
    void TearDown() override {
        // Directories made read-only for a check must become writable again to be removed.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            if (std::filesystem::is_directory(entry.symlink_status())) {
                ::chmod(entry.path().c_str(), 0755);
            }
        }
        ResultsFileTest::TearDown();
    }

    // A subdirectory owned by the user an unprivileged check runs as.
    std::string ordinaryUsersDirectory(const std::string& name, mode_t mode) const {
        std::string path = dir + "/" + name;
        EXPECT_EQ(::mkdir(path.c_str(), 0755), 0);
        giveToOrdinaryUser(path);
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }
    static void giveToOrdinaryUser(const std::string& path) {
        if (runningAsRoot()) {
            EXPECT_EQ(::lchown(path.c_str(), kNobody, kNoGroup), 0) << path;
        }
    }
    // Saves as the ordinary user; false (with the test skipped) when the user cannot be changed.
    bool saveUnprivileged(const std::string& path, int& result) const {
        result = saveAsOrdinaryUser(path);
        return result != kCannotDropPrivileges;
    }
};

} // namespace results_save
