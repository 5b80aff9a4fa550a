// The replays kept with the results: the folder beside the real results file, the files saved in
// it, which row each belongs to, what tidying removes and keeps, a folder that cannot be written,
// and saves killed at any moment.
#include "scores/replay_files.h"

#include "game/replay_format.h"
#include "game/replay_game.h"
#include "scores/high_scores.h"

#include "tests/scores/results_save_fixture.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace results_save;

namespace {

// A replay of a game of the type with this result, its events eventBytes one-byte steps.
ReplayTape tapeOf(int8_t gameType, const std::string& name, int32_t score, int64_t recordedAt,
                  size_t eventBytes = 3) {
    ReplayTape tape;
    tape.gameType = gameType;
    tape.randomState = 99;
    tape.startClock = 1000;
    tape.events.assign(eventBytes, 0x1A);
    tape.end.score = score;
    tape.end.playingTime = 5000;
    tape.end.board.assign(static_cast<size_t>(replayEndColumns(gameType) * replayEndRows(gameType)),
                          0);
    tape.playerName = name;
    tape.recordedAt = recordedAt;
    return tape;
}

void setRow(int gameType, int row, const char* name, int32_t score) {
    HighScoreEntry& entry = (*highScoreTableOf(gameType))[row];
    std::strcpy(entry.name, name);
    entry.score = score;
}

// Names of the regular files in a directory, sorted.
std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(directory, none)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Sets a file's change time this many seconds into the past.
void ageBy(const std::string& path, int seconds) {
    struct timespec times[2];
    times[0].tv_sec = ::time(nullptr) - seconds;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class ReplayFilesTest : public ResultsSaveTest {
  protected:
    std::string folder() const { return file + ".replays"; }
    std::string fileOfRow(int gameType, int row) const {
        return rowReplayFile(gameType, row, file.c_str()).value_or("");
    }
};

} // namespace

TEST_F(ReplayFilesTest, TheFolderLiesBesideTheRealFileWhereverTheLinksLead) {
    fs::create_directory(dir + "/store");
    fs::create_symlink("store/real.dat", file);
    EXPECT_EQ(replayFolderOf(file.c_str()), dir + "/store/real.dat.replays");
    ASSERT_TRUE(saveReplay(tapeOf(0, "Ann", 50, 1), file.c_str()));
    EXPECT_EQ(filesIn(dir + "/store/real.dat.replays").size(), 1u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder())));
    // A folder that is itself a link of the player's leads to where the replays are.
    fs::remove_all(dir + "/store/real.dat.replays");
    fs::create_directory(dir + "/elsewhere");
    fs::create_directory_symlink("../elsewhere", dir + "/store/real.dat.replays");
    ASSERT_TRUE(saveReplay(tapeOf(0, "Ann", 50, 1), file.c_str()));
    EXPECT_EQ(filesIn(dir + "/elsewhere").size(), 1u);
}

TEST_F(ReplayFilesTest, ASavedReplayIsTheTapesBytesUnderANameOfItsOwn) {
    const ReplayTape first = tapeOf(1, "Mirdan", 345, 1735732800123);
    ASSERT_TRUE(saveReplay(first, file.c_str()));
    ASSERT_TRUE(saveReplay(first, file.c_str()));
    const std::vector<std::string> names = filesIn(folder());
    ASSERT_EQ(names.size(), 2u);
    const std::string stem = "colour-345-1735732800123-" + std::to_string(::getpid());
    EXPECT_EQ(names[0], stem + "-2.replay");
    EXPECT_EQ(names[1], stem + ".replay");
    EXPECT_EQ(readFileBytes(folder() + "/" + names[1]), encodeReplay(first));
    ReplayTape loaded;
    ASSERT_TRUE(loadReplayFile(folder() + "/" + names[0], loaded).loaded);
    EXPECT_EQ(loaded, first);
}

// A replay belongs to a row of its game type, name and score as the file keeps it; rows alike
// take replays alike in the order both were recorded.
TEST_F(ReplayFilesTest, RowsClaimTheReplaysOfTheirTypeNameAndScore) {
    setRow(0, 0, "Big", 70000);
    setRow(0, 1, "Ann", 50);
    setRow(0, 2, "Ann", 50);
    setRow(0, 3, "Bob", 40);
    setRow(1, 0, "Bob", 400);
    ASSERT_TRUE(saveReplay(tapeOf(0, "Ann", 50, 20), file.c_str()));
    ASSERT_TRUE(saveReplay(tapeOf(0, "Ann", 50, 10), file.c_str()));
    ASSERT_TRUE(saveReplay(tapeOf(0, "Big", 65535, 5), file.c_str()));
    ASSERT_TRUE(saveReplay(tapeOf(1, "Bob", 40, 5), file.c_str()));
    ASSERT_TRUE(saveReplay(tapeOf(0, "bob", 40, 5), file.c_str()));
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(fileOfRow(0, 0), folder() + "/classic-65535-5-" + pid + ".replay");
    EXPECT_EQ(fileOfRow(0, 1), folder() + "/classic-50-10-" + pid + ".replay");
    EXPECT_EQ(fileOfRow(0, 2), folder() + "/classic-50-20-" + pid + ".replay");
    EXPECT_EQ(fileOfRow(0, 3), "");
    EXPECT_EQ(fileOfRow(1, 0), "");
    EXPECT_EQ(fileOfRow(0, 19), "");
    EXPECT_EQ(rowReplayFile(2, 0, file.c_str()), std::nullopt);
    EXPECT_EQ(rowReplayFile(0, 20, file.c_str()), std::nullopt);
}

// After a save, replays no row claims go: this run's at once, another game's once they have lain
// a minute. Replays of a newer format, the player's own files and leftovers of saves still running
// stay; leftovers of killed saves go.
TEST_F(ReplayFilesTest, TidyingRemovesTheReplaysOfRowsGoneAndWhatKilledSavesLeft) {
    setRow(0, 0, "Ann", 50);
    setRow(0, 1, "Bob", 40);
    ASSERT_TRUE(saveReplay(tapeOf(0, "Ann", 50, 1), file.c_str()));
    ASSERT_TRUE(saveReplay(tapeOf(0, "Bob", 40, 2), file.c_str()));
    const std::string bob = fileOfRow(0, 1);
    ASSERT_NE(bob, "");
    const std::vector<uint8_t> other = encodeReplay(tapeOf(0, "Cid", 30, 3));
    writeFileBytes(folder() + "/classic-30-3-1.replay", other);
    writeFileBytes(folder() + "/classic-30-4-1.replay", other);
    ageBy(folder() + "/classic-30-4-1.replay", 2 * kUnclaimedReplayGraceSeconds);
    std::vector<uint8_t> newer = other;
    newer[17] = 2;
    writeFileBytes(folder() + "/colour-30-5-1.replay", newer);
    ageBy(folder() + "/colour-30-5-1.replay", 2 * kUnclaimedReplayGraceSeconds);
    writeFileBytes(folder() + "/mine.replay", other);
    writeFileBytes(folder() + "/notes.txt", {'h', 'i'});
    ageBy(folder() + "/mine.replay", 2 * kUnclaimedReplayGraceSeconds);
    // A dead process's temporary, larger than a results file, and one of a process that runs.
    pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    ::waitpid(ended, nullptr, 0);
    const std::string killed =
        "classic-40-9-1.replay.brik-save." + std::to_string(ended) + ".Ab12Cd";
    const std::string running = "classic-40-9-1.replay.brik-save.1.Ab12Cd";
    writeFileBytes(folder() + "/" + killed, std::vector<uint8_t>(50000, 1));
    writeFileBytes(folder() + "/" + running, std::vector<uint8_t>(100, 1));

    setRow(0, 1, "Dan", 40); // Bob's row is gone
    const int generation = replayFilesGeneration();
    removeUnclaimedReplays(file.c_str());
    EXPECT_NE(replayFilesGeneration(), generation);
    const std::string ann = "classic-50-1-" + std::to_string(::getpid()) + ".replay";
    std::vector<std::string> kept = {
        ann, "classic-30-3-1.replay", running, "colour-30-5-1.replay", "mine.replay", "notes.txt"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(filesIn(folder()), kept);
    EXPECT_FALSE(fs::exists(bob));
    EXPECT_EQ(fileOfRow(0, 0), folder() + "/" + ann);
}

// The process id of a process that has ended.
pid_t endedProcess() {
    pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    ::waitpid(ended, nullptr, 0);
    return ended;
}

// A link in the folder with a replay's name, beside a leftover of a killed save of that name:
// the leftover goes, and nothing is removed or written where the link leads, neither the file
// it names nor what lies beside that file with a save leftover's name.
TEST_F(ReplayFilesTest, NothingIsRemovedOrWrittenThroughALinkInTheFolder) {
    ASSERT_TRUE(saveReplay(tapeOf(0, "Ann", 50, 1), file.c_str()));
    const std::string victim = dir + "/victim";
    fs::create_directory(victim);
    const std::string dead = std::to_string(endedProcess());
    const std::vector<uint8_t> notes = {'n'};
    const std::vector<uint8_t> theirs = {'t'};
    writeFileBytes(victim + "/notes", notes);
    writeFileBytes(victim + "/notes.brik-save." + dead + ".BBBBBB", theirs);
    fs::create_symlink("../victim/notes", folder() + "/classic-1-1-1.replay");
    const std::string leftover = "classic-1-1-1.replay.brik-save." + dead + ".AAAAAA";
    writeFileBytes(folder() + "/" + leftover, {'x'});
    fs::create_symlink("../victim/notes", folder() + "/colour-2-2-2.replay");
    ageBy(folder() + "/colour-2-2-2.replay", 2 * kUnclaimedReplayGraceSeconds);

    removeUnclaimedReplays(file.c_str());
    EXPECT_EQ(readFileBytes(victim + "/notes"), notes);
    EXPECT_EQ(readFileBytes(victim + "/notes.brik-save." + dead + ".BBBBBB"), theirs);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder() + "/" + leftover)));
    EXPECT_TRUE(fs::is_symlink(folder() + "/classic-1-1-1.replay"));
    EXPECT_EQ(filesIn(victim),
              (std::vector<std::string>{"notes", "notes.brik-save." + dead + ".BBBBBB"}));
}

// A replay folder that belongs to another user, who can put anything in it, is not used: the
// replay is not saved, one line says why, nothing in it is touched, and the results are saved.
TEST_F(ReplayFilesTest, AnotherUsersFolderIsNotUsed) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "a folder of another user needs root to be made";
    }
    ASSERT_EQ(::mkdir(folder().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder().c_str(), 0777), 0);
    ASSERT_EQ(::chown(folder().c_str(), kNobody, kNoGroup), 0);
    const std::string victim = dir + "/victim";
    fs::create_directory(victim);
    const std::string dead = std::to_string(endedProcess());
    writeFileBytes(victim + "/notes", {'n'});
    writeFileBytes(victim + "/notes.brik-save." + dead + ".BBBBBB", {'t'});
    fs::create_symlink("../victim/notes", folder() + "/classic-1-1-1.replay");
    writeFileBytes(folder() + "/classic-1-1-1.replay.brik-save." + dead + ".AAAAAA", {'x'});
    writeFileBytes(folder() + "/classic-3-3-3.replay", encodeReplay(tapeOf(0, "Cid", 3, 3)));
    ageBy(folder() + "/classic-3-3-3.replay", 2 * kUnclaimedReplayGraceSeconds);
    const std::vector<std::string> before = filesIn(folder());

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(saveReplay(tapeOf(0, "Ann", 50, 1), file.c_str()));
    removeUnclaimedReplays(file.c_str());
    EXPECT_TRUE(saveHighScores(file.c_str()));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "brikavela: the replay of the result was not saved in " + folder() +
                           ": the folder belongs to another user\n");
    EXPECT_EQ(filesIn(folder()), before);
    EXPECT_EQ(filesIn(victim),
              (std::vector<std::string>{"notes", "notes.brik-save." + dead + ".BBBBBB"}));
    EXPECT_EQ(readFileBytes(file).size(), size_t{kResultsFileSize});
    EXPECT_EQ(fileOfRow(0, 0), "");
}

// A folder link another user left in a shared sticky directory is refused, and the line names it.
TEST_F(ReplayFilesTest, ARefusedFolderLinkIsNamed) {
    if (!runningAsRoot()) {
        GTEST_SKIP() << "a link of another user needs root to be made";
    }
    ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
    fs::create_directory(dir + "/elsewhere");
    fs::create_directory_symlink("elsewhere", folder());
    ASSERT_EQ(::lchown(folder().c_str(), kNobody, kNoGroup), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(saveReplay(tapeOf(0, "Ann", 50, 1), file.c_str()));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "brikavela: the replay of the result was not saved in " + folder() +
                           ": it is a link another user left in a shared directory\n");
    EXPECT_TRUE(filesIn(dir + "/elsewhere").empty());
}

// A file that starts as a row's replay does (type, name and score) but does not decode whole
// never takes the row's claim: the playable replay keeps it and stays, however much older the
// damaged one says it is.
TEST_F(ReplayFilesTest, OnlyAReplayThatDecodesWholeClaimsARow) {
    setRow(0, 0, "Ann", 50);
    ASSERT_TRUE(saveReplay(tapeOf(0, "Ann", 50, 20), file.c_str()));
    const std::string playable = fileOfRow(0, 0);
    ASSERT_NE(playable, "");
    ReplayTape twin = tapeOf(0, "Ann", 50, 10);
    twin.events.back() = 0xC3; // no event starts so
    const std::vector<uint8_t> damaged = encodeReplay(twin);
    ReplayTape ignored;
    ASSERT_EQ(decodeReplay(damaged.data(), damaged.size(), ignored), ReplayProblem::Damaged);
    const std::string twinPath = folder() + "/classic-50-10-1.replay";
    writeFileBytes(twinPath, damaged);
    ageBy(twinPath, 2 * kUnclaimedReplayGraceSeconds);

    EXPECT_EQ(fileOfRow(0, 0), playable);
    removeUnclaimedReplays(file.c_str());
    EXPECT_TRUE(fs::exists(playable));
    EXPECT_EQ(fileOfRow(0, 0), playable);
    ReplayTape loaded;
    EXPECT_TRUE(loadReplayFile(playable, loaded).loaded);
}

// A folder the game may not write loses the replay and never the results; so does a file where the
// folder would be.
TEST_F(ReplayFilesTest, AFolderThatCannotBeWrittenLosesTheReplayNotTheResults) {
    const std::vector<uint8_t> inTheWay = {'x'};
    writeFileBytes(folder(), inTheWay);
    EXPECT_FALSE(saveReplay(tapeOf(0, "Ann", 50, 1), file.c_str()));
    EXPECT_TRUE(saveHighScores(file.c_str()));
    EXPECT_EQ(readFileBytes(folder()), inTheWay);
    EXPECT_EQ(readFileBytes(file).size(), size_t{kResultsFileSize});

    fs::remove(folder());
    fs::remove(file);
    const std::string own = ordinaryUsersDirectory("own", 0755);
    const std::string results = own + "/results.dat";
    ASSERT_EQ(::mkdir((results + ".replays").c_str(), 0555), 0);
    giveToOrdinaryUser(results + ".replays");
    const int outcome = asOrdinaryUser([&] {
        const bool replay = saveReplay(tapeOf(0, "Ann", 50, 1), results.c_str());
        const bool tables = saveHighScores(results.c_str());
        return (replay ? 1 : 0) + (tables ? 2 : 0);
    });
    if (outcome == kCannotDropPrivileges) {
        GTEST_SKIP() << "cannot change to an unprivileged user";
    }
    EXPECT_EQ(outcome, 2);
    EXPECT_TRUE(filesIn(results + ".replays").empty());
    EXPECT_EQ(readFileBytes(results).size(), size_t{kResultsFileSize});
}

// A result's replay and then the tables, saved over and over and killed at any moment: the
// results file is always whole, every replay in the folder is whole, and what the killed saves
// left is swept by the next tidying.
TEST_F(ReplayFilesTest, KilledSavesOfResultsAndTheirReplaysLeaveBothWhole) {
    const Bytes first = distinctTables(1);
    const Bytes second = distinctTables(2);
    writeFileBytes(file, first);
    std::mt19937 random(2222);
    int replaysSeen = 0;
    for (int kill = 0; kill < 30; ++kill) {
        pid_t child = ::fork();
        if (child == 0) {
            for (int round = 0;; ++round) {
                distinctTables(1 + round % 2);
                saveReplay(tapeOf(0, "c1-0", 4999, round, 200000), file.c_str());
                saveHighScores(file.c_str());
                removeUnclaimedReplays(file.c_str());
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const Bytes now = readFileBytes(file);
        ASSERT_TRUE(now == first || now == second) << "kill " << kill;
        for (const std::string& name : filesIn(folder())) {
            if (name.find(".brik-save.") != std::string::npos) {
                continue;
            }
            ReplayTape tape;
            const ReplayFileLoad load = loadReplayFile(folder() + "/" + name, tape);
            ASSERT_TRUE(load.loaded) << "kill " << kill << ": " << name << " "
                                     << "problem " << static_cast<int>(load.problem);
            ++replaysSeen;
        }
        ASSERT_TRUE(loadHighScores(file.c_str()));
        removeUnclaimedReplays(file.c_str());
        for (const std::string& name : filesIn(folder())) {
            ASSERT_EQ(name.find(".brik-save."), std::string::npos) << "kill " << kill;
        }
    }
    EXPECT_GT(replaysSeen, 0);
}
