// Where a save of the tables lands: through links, over files whose mode and owner the player
// chose, in directories the player may not write, and never over what is not a regular file.
// Checks that need an ordinary user's limits run in a child process as "nobody".
#include "scores/high_scores.h"

#include "scores/safe_write.h"

#include "tests/scores/results_file_fixture.h"
#include "tests/scores/results_save_fixture.h"
#include "tests/support/ended_process.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace results_save;

TEST_F(ResultsSaveTest, ALinkIsFollowedAndStaysALink) {
    struct Case {
        const char* what;
        std::string linkText;
    };
    fs::create_directory(dir + "/store");
    const Case cases[] = {
        {"relative", "store/real.dat"},
        {"absolute", dir + "/store/real.dat"},
        {"relative with a detour", "./store/../store/real.dat"},
    };
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFileBytes(dir + "/store/real.dat", Bytes(100, 0x11));
        fs::remove(file);
        fs::create_symlink(c.linkText, file);
        Bytes expected = distinctTables(++seed);
        ASSERT_TRUE(saveHighScores(file.c_str()));
        ASSERT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(fs::read_symlink(file).string(), c.linkText);
        EXPECT_EQ(readFileBytes(dir + "/store/real.dat"), expected);
        EXPECT_EQ(directoryNames(dir + "/store"), std::vector<std::string>{"real.dat"});
        EXPECT_EQ(directoryNames(dir), (std::vector<std::string>{"results.dat", "store"}));
    }
}

TEST_F(ResultsSaveTest, AChainOfLinksReachesTheRealFile) {
    fs::create_directory(dir + "/a");
    fs::create_directory(dir + "/b");
    writeFileBytes(dir + "/b/real.dat", Bytes(10320, 0x22));
    fs::create_symlink("../b/real.dat", dir + "/a/second");
    fs::create_symlink("a/second", file);
    Bytes expected = distinctTables(3);
    ASSERT_TRUE(saveHighScores(file.c_str()));
    EXPECT_EQ(readFileBytes(dir + "/b/real.dat"), expected);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(dir + "/a/second"));
    EXPECT_EQ(directoryNames(dir + "/a"), std::vector<std::string>{"second"});
    EXPECT_EQ(directoryNames(dir + "/b"), std::vector<std::string>{"real.dat"});
}

// A link to a file not made yet is where the player wants it: the save makes it there.
TEST_F(ResultsSaveTest, ADanglingLinkGetsItsFileMade) {
    fs::create_directory(dir + "/store");
    fs::create_symlink("store/new.dat", file);
    mode_t mask = ::umask(022);
    Bytes expected = distinctTables(4);
    bool saved = saveHighScores(file.c_str());
    ::umask(mask);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readFileBytes(dir + "/store/new.dat"), expected);
    EXPECT_EQ(modeOf(dir + "/store/new.dat"), 0644u);
}

TEST_F(ResultsSaveTest, LinksThatLeadNowhereWriteNothing) {
    // Into a directory that is not there, and round in a loop.
    fs::create_symlink("missing/new.dat", file);
    EXPECT_FALSE(saveHighScores(file.c_str()));
    EXPECT_EQ(fs::read_symlink(file).string(), "missing/new.dat");
    fs::remove(file);
    fs::create_symlink("loop.dat", file);
    fs::create_symlink("results.dat", dir + "/loop.dat");
    EXPECT_FALSE(saveHighScores(file.c_str()));
    EXPECT_EQ(fs::read_symlink(file).string(), "loop.dat");
    EXPECT_EQ(fs::read_symlink(dir + "/loop.dat").string(), "results.dat");
    EXPECT_EQ(directoryNames(dir), (std::vector<std::string>{"loop.dat", "results.dat"}));
}

TEST_F(ResultsSaveTest, TheFilesModeIsKept) {
    for (mode_t mode : {0640u, 0600u, 0604u, 0664u, 0400u}) {
        SCOPED_TRACE(mode);
        writeFileBytes(file, Bytes(10320, 0x33));
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        Bytes expected = distinctTables(int(mode));
        mode_t mask = ::umask(022);
        bool saved = saveHighScores(file.c_str());
        ::umask(mask);
        if (mode == 0400u) {
            EXPECT_FALSE(saved); // the owner's own read-only file, left alone for root too
            EXPECT_EQ(readFileBytes(file), Bytes(10320, 0x33));
            continue;
        }
        ASSERT_TRUE(saved);
        EXPECT_EQ(readFileBytes(file), expected);
        EXPECT_EQ(modeOf(file), mode);
    }
}

TEST_F(ResultsSaveTest, TheFilesOwnerAndGroupAreKeptWhereThePlayerMay) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "giving a file to another owner needs root";
    }
    writeFileBytes(file, Bytes(10320, 0x44));
    ASSERT_EQ(::chown(file.c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0660), 0);
    Bytes expected = distinctTables(5);
    ASSERT_TRUE(saveHighScores(file.c_str()));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4242u);
    EXPECT_EQ(status.st_gid, 4343u);
    EXPECT_EQ(status.st_mode & 07777, 0660u);
    EXPECT_EQ(readFileBytes(file), expected);
}

// A file that cannot be opened for writing is not written.
TEST_F(ResultsSaveTest, AFileThePlayerMadeReadOnlyIsNotReplaced) {
    std::string home = ordinaryUsersDirectory("home", 0755);
    std::string path = home + "/results.dat";
    const Bytes before = distinctTables(6);
    writeFileBytes(path, before);
    giveToOrdinaryUser(path);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const ino_t inode = inodeOf(path);
    distinctTables(7);
    int result = 0;
    if (!saveUnprivileged(path, result)) {
        GTEST_SKIP() << "cannot change to an unprivileged user";
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(inodeOf(path), inode);
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_EQ(directoryNames(home), std::vector<std::string>{"results.dat"});
}

// An installed or shared directory the player may not write, holding a file the player may:
// the file is written in place, a longer old one cut to the new length.
TEST_F(ResultsSaveTest, AReadOnlyDirectoryWithAWritableFileIsWrittenInPlace) {
    std::string shared = ordinaryUsersDirectory("shared", 0755);
    std::string path = shared + "/results.dat";
    writeFileBytes(path, Bytes(30000, 0x55));
    giveToOrdinaryUser(path);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0555), 0);
    const ino_t inode = inodeOf(path);
    const Bytes expected = distinctTables(8);
    int result = 0;
    if (!saveUnprivileged(path, result)) {
        GTEST_SKIP() << "cannot change to an unprivileged user";
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(inodeOf(path), inode);
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(directoryNames(shared), std::vector<std::string>{"results.dat"});
}

TEST_F(ResultsSaveTest, ALinkToAFileInAReadOnlyDirectoryWritesItInPlace) {
    std::string home = ordinaryUsersDirectory("home", 0755);
    std::string shared = ordinaryUsersDirectory("shared", 0755);
    std::string real = shared + "/scores.dat";
    writeFileBytes(real, Bytes(10320, 0x66));
    giveToOrdinaryUser(real);
    ASSERT_EQ(::chmod(shared.c_str(), 0555), 0);
    std::string link = home + "/results.dat";
    fs::create_symlink(real, link);
    giveToOrdinaryUser(link);
    const ino_t inode = inodeOf(real);
    const Bytes expected = distinctTables(9);
    int result = 0;
    if (!saveUnprivileged(link, result)) {
        GTEST_SKIP() << "cannot change to an unprivileged user";
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFileBytes(real), expected);
    EXPECT_EQ(inodeOf(real), inode);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(directoryNames(home), std::vector<std::string>{"results.dat"});
    EXPECT_EQ(directoryNames(shared), std::vector<std::string>{"scores.dat"});
}

// A sticky directory (as /tmp) lets the player add a temporary but not rename it over another
// user's file that the player may still write: that file is written in place.
TEST_F(ResultsSaveTest, AnotherUsersWritableFileInAStickyDirectoryIsWrittenInPlace) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "making another user's file needs root";
    }
    std::string sticky = dir + "/sticky";
    ASSERT_EQ(::mkdir(sticky.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    std::string path = sticky + "/results.dat";
    writeFileBytes(path, Bytes(10320, 0x67));
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const ino_t inode = inodeOf(path);
    const Bytes expected = distinctTables(10);
    int result = 0;
    if (!saveUnprivileged(path, result)) {
        GTEST_SKIP() << "cannot change to an unprivileged user";
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(readFileBytes(path), expected);
    EXPECT_EQ(inodeOf(path), inode);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(directoryNames(sticky), std::vector<std::string>{"results.dat"});
}

TEST_F(ResultsSaveTest, AReadOnlyDirectoryWithoutTheFileGetsNothing) {
    std::string shared = ordinaryUsersDirectory("shared", 0555);
    int result = 0;
    if (!saveUnprivileged(shared + "/results.dat", result)) {
        GTEST_SKIP() << "cannot change to an unprivileged user";
    }
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(directoryNames(shared).empty());
}

// A pipe is neither opened (which could block for ever) nor replaced; with a reader waiting it
// is not written to either.
TEST_F(ResultsSaveTest, APipeInPlaceOfTheFileIsLeftAlone) {
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(saveHighScores(file.c_str()));
    int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(saveHighScores(file.c_str()));
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the save wrote into the pipe";
    ::close(reader);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_TRUE(fs::is_fifo(file));
    EXPECT_EQ(directoryNames(dir), std::vector<std::string>{"results.dat"});
}

TEST_F(ResultsSaveTest, ALinkToADirectoryIsLeftAlone) {
    fs::create_directory(dir + "/place");
    fs::create_symlink("place", file);
    EXPECT_FALSE(saveHighScores(file.c_str()));
    EXPECT_TRUE(fs::is_directory(dir + "/place"));
    EXPECT_TRUE(directoryNames(dir + "/place").empty());
    EXPECT_TRUE(fs::is_symlink(file));
}

// The id of a process that has ended, for names of leftovers whose maker is gone.
std::string saveFileName(const std::string& base, long pid, const std::string& random) {
    return base + ".brik-save." + std::to_string(pid) + "." + random;
}

// Only the game's own leftovers go: its names, beside the real file, this user's, small, and
// from a process that has ended. Everything else that looks like them stays.
TEST_F(ResultsSaveTest, TheSweepRemovesOnlyTheGamesOwnLeftovers) {
    const pid_t ended = endedProcessId();
    fs::create_directory(dir + "/store");
    writeFileBytes(dir + "/store/real.dat", Bytes(10320, 0x12));
    fs::create_symlink("store/real.dat", file);
    const std::vector<std::string> removed = {
        "store/" + saveFileName("real.dat", ended, "Ab3dE9"),
        "store/" + saveFileName("real.dat", ::getpid(), "zzzzzz"),
    };
    const std::vector<std::string> kept = {
        "store/" + saveFileName("real.dat", ended, "Ab3dE"),
        "store/" + saveFileName("real.dat", ended, "Ab3dE9x"),
        "store/" + saveFileName("real.dat", ended, "Ab-dE9"),
        "store/real.dat.brik-save.x" + std::to_string(ended) + ".Ab3dE9",
        "store/real.dat.brik-save..Ab3dE9",
        "store/" + saveFileName("real.dat", ::getppid(), "Ab3dE9"), // its maker still runs
        "store/" + saveFileName("other.dat", ended, "Ab3dE9"),
        "store/real.dat.backup", // a name an earlier build's temporaries could have had
        "store/real.dat.Ab3dE9",
        saveFileName("results.dat", ended, "Ab3dE9"), // beside the link, not the real file
    };
    for (const std::string& name : removed) {
        writeFileBytes(dir + "/" + name, Bytes(10320, 0x99));
    }
    for (const std::string& name : kept) {
        writeFileBytes(dir + "/" + name, Bytes(100, 0x98));
    }
    const std::string big = "store/" + saveFileName("real.dat", ended, "Big000");
    writeFileBytes(dir + "/" + big, Bytes(10321, 0x97));
    const std::string linked = "store/" + saveFileName("real.dat", ended, "Lnk000");
    fs::create_symlink("real.dat", dir + "/" + linked);
    const std::string directory = "store/" + saveFileName("real.dat", ended, "Dir000");
    fs::create_directory(dir + "/" + directory);
    std::vector<std::string> survivors = kept;
    survivors.insert(survivors.end(), {big, linked, directory, "store/real.dat", "results.dat"});
    if (runningAsRoot()) {
        const std::string foreign = "store/" + saveFileName("real.dat", ended, "Oth000");
        writeFileBytes(dir + "/" + foreign, Bytes(100, 0x96));
        ASSERT_EQ(::chown((dir + "/" + foreign).c_str(), 4242, 4242), 0);
        survivors.push_back(foreign);
    }

    removeStaleSaveFiles(file.c_str(), kResultsFileSize);

    for (const std::string& name : removed) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/" + name))) << name;
    }
    for (const std::string& name : survivors) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir + "/" + name))) << name;
    }
    EXPECT_EQ(readFileBytes(dir + "/store/real.dat"), Bytes(10320, 0x12));
}

// A save that is killed at any moment leaves the file whole (the old tables or the new), and
// the sweep clears what the killed saves left.
TEST_F(ResultsSaveTest, KilledSavesNeverDamageTheFileAndTheirLeftoversAreSwept) {
    const Bytes first = distinctTables(1);
    const Bytes second = distinctTables(2);
    writeFileBytes(file, first);
    std::mt19937 random(4242);
    int leftovers = 0;
    for (int kill = 0; kill < 40; ++kill) {
        pid_t child = ::fork();
        if (child == 0) {
            for (int round = 0;; ++round) {
                distinctTables(1 + round % 2);
                saveHighScores(file.c_str());
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 6000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const Bytes now = readFileBytes(file);
        ASSERT_TRUE(now == first || now == second) << "kill " << kill << ": " << now.size();
        leftovers += int(directoryNames(dir).size()) - 1;
        removeStaleSaveFiles(file.c_str(), kResultsFileSize);
        ASSERT_EQ(directoryNames(dir), std::vector<std::string>{"results.dat"}) << "kill " << kill;
    }
    RecordProperty("leftovers swept", leftovers);
}

} // namespace
