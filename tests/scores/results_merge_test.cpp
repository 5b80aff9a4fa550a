// Saves that share the file with other games and with the player: another game's results stay,
// this run's are added once, a file changed while nothing was recorded is left as it is, and saves
// of several processes take turns.
#include "scores/high_scores.h"

#include "scores/safe_write.h"

#include "tests/scores/result_rows.h"
#include "tests/scores/results_file_fixture.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const ResultRows kDefaultClassic = defaultRows(0);
const ResultRows kDefaultColour = defaultRows(1);

ino_t inodeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

class ResultsMergeTest : public ResultsFileTest {
  protected:
    // Puts new contents in the file's place as another game's save or `mv backup results.dat`
    // does: a new file renamed over the name.
    void replaceFile(const Bytes& bytes) const {
        const std::string other = dir + "/other-game";
        writeFileBytes(other, bytes);
        ASSERT_EQ(::rename(other.c_str(), file.c_str()), 0);
    }
    // This run's start: the file as it is, loaded.
    void startWith(const Bytes& bytes) const {
        writeFile(bytes);
        ASSERT_TRUE(loadHighScores(file.c_str()));
    }
    ResultRows classicOnDisk() const { return rowsInImage(readFile(), 0); }
};

// Two games started on the same tables: the other one saves a result first, then this one
// records its own. The file and the tables this run shows hold both; saving again adds nothing.
TEST_F(ResultsMergeTest, AnotherGamesResultsStayAndThisRunsAreAddedOnce) {
    struct Case {
        const char* what;
        ResultRows otherClassic; // the file as the other game left it
        ResultRow recorded;      // what this run records
        ResultRows merged;       // the classic table then
    };
    ResultRows older;
    for (int row = 0; row < 20; ++row) {
        older.push_back({"Old " + std::to_string(row), 100 - 5 * row});
    }
    const std::vector<Case> cases = {
        {"another game's better result",
         withRowAt(kDefaultClassic, 0, {"Alpha", 50}),
         {"Beta", 30},
         withRowAt(withRowAt(kDefaultClassic, 0, {"Alpha", 50}), 1, {"Beta", 30})},
        {"another game's worse result",
         withRowAt(kDefaultClassic, 0, {"Alpha", 25}),
         {"Beta", 30},
         withRowAt(withRowAt(kDefaultClassic, 0, {"Alpha", 25}), 0, {"Beta", 30})},
        {"the same name and score in both games",
         withRowAt(kDefaultClassic, 0, {"Bob", 30}),
         {"Bob", 30},
         withRowAt(withRowAt(kDefaultClassic, 0, {"Bob", 30}), 1, {"Bob", 30})},
        {"an older file put back", older, {"Beta", 30}, withRowAt(older, 15, {"Beta", 30})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWith(resultsImage(kDefaultClassic, kDefaultColour));
        replaceFile(resultsImage(c.otherClassic, kDefaultColour));
        ASSERT_TRUE(recordResult(0, c.recorded.name.c_str(), c.recorded.score));
        ASSERT_TRUE(saveHighScores(file.c_str()));
        EXPECT_EQ(classicOnDisk(), c.merged);
        EXPECT_EQ(rowsInImage(readFile(), 1), kDefaultColour);
        EXPECT_EQ(rowsOf(classicHighScores), c.merged) << "the tables shown are the file's";
        const Bytes afterFirst = readFile();
        ASSERT_TRUE(saveHighScores(file.c_str()));
        EXPECT_EQ(readFile(), afterFirst) << "the result went in twice";
        EXPECT_EQ(directoryEntries(), std::vector<std::string>{"results.dat"});
    }
}

// Each save adds only what was recorded since the last one that reached the disk, whatever the
// other game did in between.
TEST_F(ResultsMergeTest, ResultsAlreadySavedAreNotAddedAgain) {
    startWith(resultsImage(kDefaultClassic, kDefaultColour));
    ASSERT_TRUE(recordResult(0, "Mine", 30));
    ASSERT_TRUE(saveHighScores(file.c_str()));
    ResultRows mine = withRowAt(kDefaultClassic, 0, {"Mine", 30});
    ASSERT_EQ(classicOnDisk(), mine);
    // The other game loaded after that save, records two results, and saves.
    ResultRows theirs = withRowAt(withRowAt(mine, 0, {"Theirs", 40}), 5, {"Low", 18});
    replaceFile(resultsImage(theirs, kDefaultColour));
    ASSERT_TRUE(recordResult(1, "Mine too", 500));
    ASSERT_TRUE(saveHighScores(file.c_str()));
    EXPECT_EQ(classicOnDisk(), theirs);
    EXPECT_EQ(rowsInImage(readFile(), 1), withRowAt(kDefaultColour, 0, {"Mine too", 500}));
}

// A run that recorded nothing leaves whatever whole file the name came to hold, byte for byte, as
// a file put back from a backup or written by another game, and shows its tables. (A file no
// longer whole is not left: see AFileNoLongerWholeGetsTheTablesAsTheyAre.)
TEST_F(ResultsMergeTest, NothingRecordedLeavesAChangedFileAsItIs) {
    std::mt19937 random(77);
    Bytes noise(10320);
    for (uint8_t& b : noise) {
        b = static_cast<uint8_t>(random());
    }
    ResultRows other = withRowAt(kDefaultClassic, 2, {"Alpha", 19});
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"another game's tables", resultsImage(other, kDefaultColour)},
        {"an overlong file", Bytes(12000, 0x71)},
        {"random bytes", noise},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        startWith(resultsImage(kDefaultClassic, kDefaultColour));
        replaceFile(bytes);
        const ino_t replaced = inodeOf(file);
        ASSERT_TRUE(saveHighScores(file.c_str()));
        EXPECT_EQ(readFile(), bytes);
        EXPECT_EQ(inodeOf(file), replaced) << "rewritten";
        const ResultRows shown = rowsOf(classicHighScores);
        ASSERT_TRUE(loadHighScores(file.c_str()));
        EXPECT_EQ(shown, rowsOf(classicHighScores)) << "the tables shown are not the file's";
    }
}

// A result that the other game's better ones keep out changes nothing: the file stays as the
// other game left it.
TEST_F(ResultsMergeTest, AResultThatNoLongerEntersLeavesTheFile) {
    startWith(resultsImage(kDefaultClassic, kDefaultColour));
    ResultRows better;
    for (int row = 0; row < 20; ++row) {
        better.push_back({"Better", 1000 - row});
    }
    const Bytes theirs = resultsImage(better, kDefaultColour);
    replaceFile(theirs);
    const ino_t replaced = inodeOf(file);
    ASSERT_TRUE(recordResult(0, "Mine", 30));
    ASSERT_TRUE(saveHighScores(file.c_str()));
    EXPECT_EQ(readFile(), theirs);
    EXPECT_EQ(inodeOf(file), replaced);
    EXPECT_EQ(rowsOf(classicHighScores), better);
}

// With no file left to merge with (the player moved it away), the save writes what the run knows:
// the tables it loaded and its results.
TEST_F(ResultsMergeTest, AFileGoneBeforeTheSaveGetsTheTablesAsTheyAre) {
    ResultRows loaded = withRowAt(kDefaultClassic, 0, {"Kept", 70});
    startWith(resultsImage(loaded, kDefaultColour));
    fs::rename(file, dir + "/moved-away");
    ASSERT_TRUE(recordResult(0, "Mine", 30));
    ASSERT_TRUE(saveHighScores(file.c_str()));
    EXPECT_EQ(classicOnDisk(), withRowAt(loaded, 1, {"Mine", 30}));
}

// A file emptied or cut short while the game runs (a crash of another program, a copy that
// stopped half-way, `: > results.dat`) is no table to merge with: as a file gone, it gets the
// tables this run holds, with or without a result recorded since.
TEST_F(ResultsMergeTest, AFileNoLongerWholeGetsTheTablesAsTheyAre) {
    const ResultRows loaded = withRowAt(kDefaultClassic, 0, {"Kept", 70});
    const Bytes whole = resultsImage(loaded, kDefaultColour);
    for (size_t left : {size_t{0}, size_t{1}, size_t{5000}, size_t{kResultsFileSize - 1}}) {
        for (bool records : {false, true}) {
            SCOPED_TRACE(std::to_string(left) + " bytes left" + (records ? ", a result" : ""));
            startWith(whole);
            replaceFile(Bytes(whole.begin(), whole.begin() + static_cast<long>(left)));
            if (records) {
                ASSERT_TRUE(recordResult(0, "Mine", 30));
            }
            ASSERT_TRUE(saveHighScores(file.c_str()));
            EXPECT_EQ(readFile().size(), size_t{kResultsFileSize});
            EXPECT_EQ(classicOnDisk(), records ? withRowAt(loaded, 1, {"Mine", 30}) : loaded);
            EXPECT_EQ(rowsInImage(readFile(), 1), kDefaultColour);
        }
    }
}

// A save to a file the tables were not loaded from writes the tables as they are.
TEST_F(ResultsMergeTest, ASaveToAnotherFileWritesTheTables) {
    startWith(resultsImage(kDefaultClassic, kDefaultColour));
    ASSERT_TRUE(recordResult(0, "Mine", 30));
    const std::string elsewhere = dir + "/copy.dat";
    writeFileBytes(elsewhere,
                   resultsImage(withRowAt(kDefaultClassic, 0, {"Other", 90}), kDefaultColour));
    ASSERT_TRUE(saveHighScores(elsewhere.c_str()));
    EXPECT_EQ(rowsInImage(readFileBytes(elsewhere), 0),
              withRowAt(kDefaultClassic, 0, {"Mine", 30}));
}

// The lock another game holds for its save is waited for, here for a second; then the save goes
// ahead, merging all the same.
TEST_F(ResultsMergeTest, ASaveThatCannotGetItsTurnGoesAheadAfterItsWait) {
    setSaveTurnWaitForTests(1000);
    startWith(resultsImage(kDefaultClassic, kDefaultColour));
    replaceFile(resultsImage(withRowAt(kDefaultClassic, 0, {"Alpha", 50}), kDefaultColour));
    int held = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(recordResult(0, "Beta", 30));
    const auto started = std::chrono::steady_clock::now();
    const bool saved = saveHighScores(file.c_str());
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ::close(held);
    setSaveTurnWaitForTests(0);
    EXPECT_TRUE(saved);
    EXPECT_GE(waited, 0.9) << "the save did not wait for its turn";
    EXPECT_LT(waited, 30.0);
    EXPECT_EQ(classicOnDisk(),
              withRowAt(withRowAt(kDefaultClassic, 0, {"Alpha", 50}), 1, {"Beta", 30}));
}

// The turn is waited for as long as a save can take on a slow disk: several seconds, not one.
TEST_F(ResultsMergeTest, ASaveWaitsSecondsForAnotherGamesTurn) {
    startWith(resultsImage(kDefaultClassic, kDefaultColour));
    int held = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::thread other([&] {
        // The other game's save: the file replaced after three seconds, then the turn given back.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        replaceFile(resultsImage(withRowAt(kDefaultClassic, 0, {"Alpha", 50}), kDefaultColour));
        ::close(held);
    });
    ASSERT_TRUE(recordResult(0, "Beta", 30));
    const bool saved = saveHighScores(file.c_str());
    other.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(classicOnDisk(),
              withRowAt(withRowAt(kDefaultClassic, 0, {"Alpha", 50}), 1, {"Beta", 30}));
}

// Runs body in a child process once the parent writes to the pipe, so that several start their
// saves together; the child's exit status says whether every save succeeded.
pid_t startWhenReleased(int release, const std::function<bool()>& body) {
    pid_t child = ::fork();
    if (child == 0) {
        char go = 0;
        bool ok = ::read(release, &go, 1) == 1 && body();
        ::_exit(ok ? 0 : 1);
    }
    return child;
}

// The name the process gives its result of one game.
std::string gameName(int process, int game) {
    char name[32];
    std::snprintf(name, sizeof name, "P%d-%d", process, game);
    return name;
}

int exitStatusOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A flush that takes three seconds, as on a slow or busy disk.
int slowFlush(int fd) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    return ::fsync(fd);
}

// Two games loaded the same file; the first one's save is slow to reach the disk, and the second
// ends 0.3 s after it: it waits for the first one's turn, or, when it waits less than the first
// one takes, saves without it, and the first one, finding the file changed under it, merges
// again. Either way both results are in the file and both games said they were saved.
TEST_F(ResultsMergeTest, ASlowSaveAndAnotherGamesSaveKeepBothResults) {
    for (int secondWaitsMs : {0, 500}) {
        SCOPED_TRACE(secondWaitsMs == 0 ? "the second game waits as long as it may"
                                        : "the second game waits half a second");
        startWith(resultsImage(kDefaultClassic, kDefaultColour));
        int release[2];
        ASSERT_EQ(::pipe(release), 0);
        const pid_t first = startWhenReleased(release[0], [&] {
            setFlushCallForTests(slowFlush);
            return recordResult(0, "Alpha", 50) && saveHighScores(file.c_str());
        });
        const pid_t second = startWhenReleased(release[0], [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (secondWaitsMs > 0) {
                setSaveTurnWaitForTests(secondWaitsMs);
            }
            return recordResult(0, "Beta", 40) && saveHighScores(file.c_str());
        });
        ASSERT_EQ(::write(release[1], "go", 2), 2);
        EXPECT_EQ(exitStatusOf(first), 0);
        EXPECT_EQ(exitStatusOf(second), 0);
        ::close(release[0]);
        ::close(release[1]);
        EXPECT_EQ(classicOnDisk(),
                  withRowAt(withRowAt(kDefaultClassic, 0, {"Alpha", 50}), 1, {"Beta", 40}));
    }
}

// Two processes loaded the same file and save a result after each of their many games at the
// same moments: every result that ranks among the best twenty is in the file, none twice.
TEST_F(ResultsMergeTest, SavesOfSeveralProcessesTakeTurnsAndLoseNothing) {
    constexpr int kProcesses = 2;
    constexpr int kGames = 15;
    writeFile(resultsImage(kDefaultClassic, kDefaultColour));
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        children.push_back(startWhenReleased(release[0], [&, process] {
            if (!loadHighScores(file.c_str())) {
                return false;
            }
            for (int game = 0; game < kGames; ++game) {
                recordResult(0, gameName(process, game).c_str(), 100 + kProcesses * game + process);
                if (!saveHighScores(file.c_str())) {
                    return false;
                }
            }
            return true;
        }));
    }
    ASSERT_EQ(::write(release[1], "go", kProcesses), kProcesses);
    for (pid_t child : children) {
        EXPECT_EQ(exitStatusOf(child), 0);
    }
    ::close(release[0]);
    ::close(release[1]);
    ResultRows best;
    for (int score = 100 + kProcesses * kGames - 1; best.size() < 20; --score) {
        int process = (score - 100) % kProcesses;
        int game = (score - 100) / kProcesses;
        best.push_back({gameName(process, game), score});
    }
    EXPECT_EQ(classicOnDisk(), best);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"results.dat"});
}

// Two processes saving merged tables over and over, killed at any moment: the file is always a
// whole results file with ordered tables, and the sweep clears what the killed saves left.
TEST_F(ResultsMergeTest, KilledMergingSavesNeverDamageTheFile) {
    writeFile(resultsImage(kDefaultClassic, kDefaultColour));
    std::mt19937 random(1717);
    for (int kill = 0; kill < 30; ++kill) {
        std::vector<pid_t> children;
        for (int process = 0; process < 2; ++process) {
            pid_t child = ::fork();
            if (child == 0) {
                loadHighScores(file.c_str());
                for (int32_t score = 21 + process;; score += 2) {
                    recordResult(score % 2, "Killed", score);
                    saveHighScores(file.c_str());
                }
            }
            children.push_back(child);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        for (pid_t child : children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        const Bytes now = readFile();
        ASSERT_EQ(now.size(), 10320u) << "kill " << kill;
        for (int type = 0; type < 2; ++type) {
            const ResultRows rows = rowsInImage(now, type);
            for (size_t row = 1; row < rows.size(); ++row) {
                ASSERT_GE(rows[row - 1].score, rows[row].score) << "kill " << kill;
            }
        }
        removeStaleSaveFiles(file.c_str(), kResultsFileSize);
        ASSERT_EQ(directoryEntries(), std::vector<std::string>{"results.dat"}) << "kill " << kill;
    }
}

} // namespace
