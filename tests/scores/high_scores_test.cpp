// The best-results tables: defaults, the byte layout of "results.dat", and what damaged,
// short or over-long files and failing saves leave behind.
#include "scores/high_scores.h"

#include "scores/name_entry.h"

#include "tests/scores/results_file_fixture.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Callers must pass 0 for the classic table or 1 for the colour one: highScoreTableOf returns null
// for other types and the result is dereferenced without a check.
HighScoreTable& table(int type) {
    return *highScoreTableOf(type);
}

// Fills every name field with a different permutation of the 256 byte values, so each field
// holds every byte value once, its terminator included, and no two fields are alike.
void fillWithEveryNameByte() {
    for (int type = 0; type < 2; ++type) {
        for (int row = 0; row < kHighScoreRows; ++row) {
            // Numbers the 40 fields 0 to 39 and spreads them by 13. As 13 is odd, the 40 shifts
            // all differ modulo 256, which is what keeps the fields unlike each other.
            int shift = (type * kHighScoreRows + row) * 13 + 1;
            for (int b = 0; b < kHighScoreNameSize; ++b) {
                // 7 shares no factor with 256, so b * 7 runs through all 256 values once. For type
                // 0, row 0 the shift is 1: the field starts 1, 8, 15, and its zero falls at index
                // 73, since 73 * 7 + 1 = 512.
                table(type)[row].name[b] = static_cast<char>((b * 7 + shift) % 256);
            }
            // Classic rows get 0 to 19 and colour rows 1000 to 1019, so an entry loaded into the
            // wrong row or table shows up. The scores rise with the row, the reverse of a normal
            // table.
            table(type)[row].score = 1000 * type + row;
        }
    }
}

// The file image of the current tables.
Bytes encoded() {
    Bytes bytes(kResultsFileSize);
    encodeHighScores(bytes.data());
    return bytes;
}

// A snapshot of both tables, for comparing what a load left behind.
struct Snapshot {
    HighScoreTable classic;
    HighScoreTable colour;
};
Snapshot snapshot() {
    // Copies both tables by value, so later resets and loads of the globals do not alter a
    // snapshot.
    return {classicHighScores, colourHighScores};
}
bool sameEntry(const HighScoreEntry& a, const HighScoreEntry& b) {
    // Compares the whole field rather than the string, because the bytes after the terminator are
    // stored in the file too and must match.
    return a.score == b.score && std::memcmp(a.name, b.name, kHighScoreNameSize) == 0;
}
// Compares the snapshot with the live global tables, so call it after the load or save being
// checked.
bool sameTables(const Snapshot& s) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        if (!sameEntry(s.classic[row], classicHighScores[row]) ||
            !sameEntry(s.colour[row], colourHighScores[row])) {
            return false;
        }
    }
    return true;
}

// Every name field is terminated within its 256 bytes and every score fits the file.
void expectTablesSafe() {
    for (int type = 0; type < 2; ++type) {
        for (int row = 0; row < kHighScoreRows; ++row) {
            const HighScoreEntry& entry = table(type)[row];
            // The search is bounded by the field size, so it stays inside a field that has no
            // terminator. A failed ASSERT leaves only this helper; the calling test carries on.
            ASSERT_NE(std::memchr(entry.name, 0, kHighScoreNameSize), nullptr)
                << "type " << type << " row " << row;
            ASSERT_GE(entry.score, 0);
            ASSERT_LE(entry.score, kMaxStoredScore);
        }
    }
}

void expectDefaultEntry(int type, int row) {
    EXPECT_STREQ(table(type)[row].name, "Anonymous") << "type " << type << " row " << row;
    // Classic runs from 20 down to 1 and colour from 200 down to 10 in steps of 10.
    EXPECT_EQ(table(type)[row].score, type == 0 ? 20 - row : 200 - 10 * row)
        << "type " << type << " row " << row;
}

// A row a short file does not hold: "Anonymous", and never above the row before it.
void expectFilledEntry(int type, int row) {
    int32_t byDefault = type == 0 ? 20 - row : 200 - 10 * row;
    // Reads the row above from the live table, so the result depends on what was loaded there. If
    // colour row 0 holds 150, row 1 is min(190, 150) = 150, while row 6 is min(140, 150) = 140.
    int32_t expected = row == 0 ? byDefault : std::min(byDefault, table(type)[row - 1].score);
    EXPECT_STREQ(table(type)[row].name, "Anonymous") << "type " << type << " row " << row;
    EXPECT_EQ(table(type)[row].score, expected) << "type " << type << " row " << row;
}

TEST(HighScoreDefaults, AnonymousWithFallingScores) {
    resetHighScores();
    for (int row = 0; row < kHighScoreRows; ++row) {
        expectDefaultEntry(0, row);
        expectDefaultEntry(1, row);
    }
    // Spelled out as numbers, so the last row is checked apart from the formula in
    // expectDefaultEntry.
    EXPECT_EQ(classicHighScores[19].score, 1);
    EXPECT_EQ(colourHighScores[19].score, 10);
}

TEST(HighScoreDefaults, OnlyTheNameAndItsTerminatorAreWritten) {
    std::memset(classicHighScores[4].name, 'x', kHighScoreNameSize);
    resetHighScores();
    EXPECT_STREQ(classicHighScores[4].name, "Anonymous");
    // "Anonymous" and its terminator take indexes 0 to 9, so 10 is the first byte the reset must
    // leave alone.
    EXPECT_EQ(classicHighScores[4].name[10], 'x');
    EXPECT_EQ(classicHighScores[4].name[255], 'x');
}

TEST(HighScoreTables, GameTypesSelectTheirTable) {
    EXPECT_EQ(highScoreTableOf(0), &classicHighScores);
    EXPECT_EQ(highScoreTableOf(1), &colourHighScores);
    EXPECT_EQ(highScoreTableOf(2), nullptr);
    EXPECT_EQ(highScoreTableOf(-1), nullptr);
}

TEST_F(ResultsFileTest, MissingFileReportsFalseAndLeavesTheTables) {
    // A score no default has, so a failed load that reset the tables would be noticed as well as
    // one that partly filled them.
    classicHighScores[0].score = 4321;
    Snapshot before = snapshot();
    EXPECT_FALSE(loadHighScores(file.c_str()));
    EXPECT_TRUE(sameTables(before));
}

TEST_F(ResultsFileTest, SomethingOtherThanAFileCannotBeOpened) {
    classicHighScores[0].score = 4321;
    Snapshot before = snapshot();
    std::filesystem::create_directory(file);
    EXPECT_FALSE(loadHighScores(file.c_str()));
    // The directory has to go first: mkfifo fails when the path already exists.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // A plain blocking open of a pipe for reading waits until a writer appears, so a loader that
    // did that would hang here instead of failing the check.
    EXPECT_FALSE(loadHighScores(file.c_str())) << "a pipe without a writer must not block";
    EXPECT_TRUE(sameTables(before));
}

TEST_F(ResultsFileTest, SavedFileHasTheRecordLayout) {
    std::strcpy(classicHighScores[3].name, "Ab");
    classicHighScores[3].score = 0x1234;
    std::strcpy(colourHighScores[3].name, "Z");
    colourHighScores[3].score = 0xBEEF;
    ASSERT_TRUE(saveHighScores(file.c_str()));

    Bytes bytes = readFile();
    ASSERT_EQ(bytes.size(), 10320u);
    // Record 3 starts at byte 1548. Within a record the classic name is at 0, its score at 256,
    // the colour name at 258 and its score at 514.
    const uint8_t* record = bytes.data() + 516 * 3;
    // The sum is an int; the cast brings it back to the single byte the file stores.
    EXPECT_EQ(record[0], uint8_t('A' + kResultsNameOffset));
    EXPECT_EQ(record[1], uint8_t('b' + kResultsNameOffset));
    EXPECT_EQ(record[2], kResultsNameOffset); // the terminator, offset like every name byte
    EXPECT_EQ(record[256], 0x34);
    EXPECT_EQ(record[257], 0x12);
    EXPECT_EQ(record[258], uint8_t('Z' + kResultsNameOffset));
    EXPECT_EQ(record[514], 0xEF);
    EXPECT_EQ(record[515], 0xBE);
    // Rank 0 keeps the defaults: 20 and 200.
    EXPECT_EQ(bytes[256], 20);
    EXPECT_EQ(bytes[257], 0);
    EXPECT_EQ(bytes[514], 200);
}

TEST_F(ResultsFileTest, EveryNameByteSurvivesSaveAndLoad) {
    fillWithEveryNameByte();
    Snapshot saved = snapshot();
    ASSERT_TRUE(saveHighScores(file.c_str()));
    // The reset overwrites the scores and the first ten bytes of each name, so the tables can
    // match the snapshot again only if the load put them back.
    resetHighScores();
    ASSERT_TRUE(loadHighScores(file.c_str()));
    EXPECT_TRUE(sameTables(saved));
}

TEST(HighScoreEncoding, EveryScoreFromZeroTo65535RoundTrips) {
    Bytes bytes(kResultsFileSize);
    // Each pass covers 40 scores in a row, 20 per table. The last pass starts at 65520: classic
    // row 15 reaches 65535, and min holds every later row there.
    for (int32_t first = 0; first <= kMaxStoredScore; first += 2 * kHighScoreRows) {
        for (int row = 0; row < kHighScoreRows; ++row) {
            classicHighScores[row].score = std::min(first + row, kMaxStoredScore);
            colourHighScores[row].score = std::min(first + kHighScoreRows + row, kMaxStoredScore);
        }
        encodeHighScores(bytes.data());
        resetHighScores();
        decodeHighScores(bytes.data(), bytes.size());
        for (int row = 0; row < kHighScoreRows; ++row) {
            ASSERT_EQ(classicHighScores[row].score, std::min(first + row, kMaxStoredScore));
            ASSERT_EQ(colourHighScores[row].score,
                      std::min(first + kHighScoreRows + row, kMaxStoredScore));
        }
    }
}

TEST(HighScoreEncoding, ScoresOutsideTheFileRangeAreLimited) {
    struct Case {
        int32_t score;
        int32_t reloaded;
    };
    // The file has two bytes per score, so the limiting must happen while encoding. Plain
    // truncation would turn 65536 into 0, 70000 into 4464 and -1 into 65535. 256 is in range and
    // needs the high byte.
    const Case cases[] = {
        {65535, 65535},     {65536, 65535}, {70000, 65535}, {131072, 65535},
        {INT32_MAX, 65535}, {-1, 0},        {INT32_MIN, 0}, {256, 256},
    };
    Bytes bytes(kResultsFileSize);
    for (const Case& c : cases) {
        // Starts each case from the defaults, so the value left by the previous case plays no
        // part.
        resetHighScores();
        classicHighScores[7].score = c.score;
        colourHighScores[12].score = c.score;
        encodeHighScores(bytes.data());
        resetHighScores();
        decodeHighScores(bytes.data(), bytes.size());
        EXPECT_EQ(classicHighScores[7].score, c.reloaded) << c.score;
        EXPECT_EQ(colourHighScores[12].score, c.reloaded) << c.score;
    }
}

TEST(HighScoreEncoding, AnUnterminatedNameIsCutAt255Characters) {
    resetHighScores();
    // Fills all 256 bytes, leaving no room for a terminator. After the round trip the last byte
    // has become the terminator and the 255 before it are kept.
    std::memset(colourHighScores[5].name, 'q', kHighScoreNameSize);
    Bytes bytes = encoded();
    resetHighScores();
    decodeHighScores(bytes.data(), bytes.size());
    EXPECT_EQ(std::strlen(colourHighScores[5].name), 255u);
    EXPECT_EQ(colourHighScores[5].name[254], 'q');
    // The classic entry of the same row sits just before this one in the record, so it would show
    // a name written at the wrong place.
    EXPECT_STREQ(classicHighScores[5].name, "Anonymous");
}

TEST(HighScoreEncoding, TheLoaderKeepsTheFileOrder) {
    for (int row = 0; row < kHighScoreRows; ++row) {
        // Classic scores rise from 0 to 57 and colour ones repeat 500, 400, 300, 200. Neither is
        // best first, so a loader that sorted would change them.
        classicHighScores[row].score = row * 3;
        colourHighScores[row].score = 500 - (row % 4) * 100;
    }
    Bytes bytes = encoded();
    resetHighScores();
    decodeHighScores(bytes.data(), bytes.size());
    for (int row = 0; row < kHighScoreRows; ++row) {
        EXPECT_EQ(classicHighScores[row].score, row * 3);
        EXPECT_EQ(colourHighScores[row].score, 500 - (row % 4) * 100);
    }
}

// A short file: every entry it holds whole loads; every other one is "Anonymous" with its row's
// default score, or the score of the row above it when that is lower.
TEST_F(ResultsFileTest, ShortFilesLoadTheEntriesTheyHold) {
    fillWithEveryNameByte();
    Snapshot full = snapshot();
    Bytes whole = encoded();
    // The sizes sit on and around entry ends: 257 is one byte short of the first classic entry,
    // 258 holds it, 515 and 516 do the same for the first colour entry. 516 * 7 + 300 stops inside
    // a colour name, and 10319 lacks only the last score's high byte. An empty file still counts
    // as loaded.
    const size_t sizes[] = {0, 1, 257, 258, 259, 515, 516, 516 * 7 + 258, 516 * 7 + 300, 10319};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        writeFile(Bytes(whole.begin(), whole.begin() + static_cast<long>(size)));
        // Leaves every name without a terminator and every score at 0x11111111, far above 65535,
        // so an entry the load fails to write is caught by expectTablesSafe.
        std::memset(&classicHighScores, 0x11, sizeof classicHighScores);
        std::memset(&colourHighScores, 0x11, sizeof colourHighScores);
        ASSERT_TRUE(loadHighScores(file.c_str()));
        expectTablesSafe();
        for (int row = 0; row < kHighScoreRows; ++row) {
            // An entry is held only if its last score byte is in the file. At 516 * 7 + 300 = 3912
            // bytes, row 7's classic entry ends at 3870 and is held, while its colour entry ends
            // at 4128 and is not.
            bool classicHeld = size >= static_cast<size_t>(516 * row + 258);
            bool colourHeld = size >= static_cast<size_t>(516 * row + 516);
            if (classicHeld) {
                EXPECT_TRUE(sameEntry(classicHighScores[row], full.classic[row])) << row;
            } else {
                // With 3870 bytes the last classic row held is 7, scoring 7. Rows 8 to 13 are then
                // filled with 7, and row 14 takes its own default of 6.
                expectFilledEntry(0, row);
            }
            if (colourHeld) {
                EXPECT_TRUE(sameEntry(colourHighScores[row], full.colour[row])) << row;
            } else {
                expectFilledEntry(1, row);
            }
        }
    }
}

// 1,000 bytes hold the first rank whole and the classic entry of the second. The rows filled in
// keep each table best first, so a new result lands where its score belongs.
TEST_F(ResultsFileTest, AShortFileKeepsItsTablesInOrder) {
    std::strcpy(classicHighScores[0].name, "p");
    classicHighScores[0].score = 3;
    std::strcpy(classicHighScores[1].name, "q");
    classicHighScores[1].score = 2;
    std::strcpy(colourHighScores[0].name, "c");
    colourHighScores[0].score = 150;
    Bytes whole = encoded();
    // The second classic entry ends at 516 + 258 = 774 and the second colour entry at 1032, so
    // 1000 bytes cut the latter.
    writeFile(Bytes(whole.begin(), whole.begin() + 1000));
    resetHighScores();
    ASSERT_TRUE(loadHighScores(file.c_str()));

    // Row 1's score of 2 caps the rows below it until row 19, whose default of 1 is lower.
    const std::vector<int32_t> classic = {3, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                          2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
    // 150 caps rows 1 to 4, whose defaults are 190 to 160. Row 5's default is 150 itself, and from
    // row 6 on the defaults apply.
    const std::vector<int32_t> colour = {150, 150, 150, 150, 150, 150, 140, 130, 120, 110,
                                         100, 90,  80,  70,  60,  50,  40,  30,  20,  10};
    for (int row = 0; row < kHighScoreRows; ++row) {
        EXPECT_EQ(classicHighScores[row].score, classic[size_t(row)]) << row;
        EXPECT_EQ(colourHighScores[row].score, colour[size_t(row)]) << row;
    }
    EXPECT_STREQ(classicHighScores[1].name, "q");
    EXPECT_STREQ(classicHighScores[2].name, "Anonymous");
    EXPECT_STREQ(colourHighScores[0].name, "c");
    EXPECT_STREQ(colourHighScores[1].name, "Anonymous");

    // 10 beats the loaded best of 3, so it takes rank 0 and moves 3 down one row. Had row 2 been
    // filled with its plain default of 18, the table would be out of order.
    insertResult(classicHighScores, "new", 10);
    EXPECT_STREQ(classicHighScores[0].name, "new");
    EXPECT_EQ(classicHighScores[1].score, 3);
}

TEST_F(ResultsFileTest, AnOverlongFileLoadsItsFirst10320Bytes) {
    fillWithEveryNameByte();
    Snapshot full = snapshot();
    Bytes bytes = encoded();
    bytes.insert(bytes.end(), 5000, 0xA5);
    writeFile(bytes);
    resetHighScores();
    ASSERT_TRUE(loadHighScores(file.c_str()));
    EXPECT_TRUE(sameTables(full));
}

TEST_F(ResultsFileTest, RandomFilesLoadWithoutHarm) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    // The generator runs on between files, so the three full-size ones differ. 4000 ends inside
    // row 7's colour entry.
    const size_t sizes[] = {3, 516, 4000, 10320, 10320, 10320, 12000};
    for (size_t size : sizes) {
        Bytes bytes(size);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        writeFile(bytes);
        ASSERT_TRUE(loadHighScores(file.c_str()));
        // About a third of random 256-byte fields contain no terminator, so this holds only if the
        // loader ends the names itself.
        expectTablesSafe();
    }
}

TEST_F(ResultsFileTest, SavingReplacesALongerFileWhole) {
    // Longer than the 10320 bytes of a results file, so a save that overwrote in place without
    // truncating would leave a tail.
    writeFile(Bytes(30000, 0x77));
    ASSERT_TRUE(saveHighScores(file.c_str()));
    EXPECT_EQ(readFile(), encoded());
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"results.dat"});
}

// A write that fails halfway (the disk full, the process limit reached) must leave the old
// file exactly as it was and no temporary file behind.
TEST_F(ResultsFileTest, AnInterruptedSaveKeepsTheOldFile) {
    fillWithEveryNameByte();
    ASSERT_TRUE(saveHighScores(file.c_str()));
    Bytes before = readFile();

    // Makes the tables differ from the file, so even a partly written new version would show in
    // the comparison below.
    resetHighScores();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignoring it before the limit drops makes the oversized
    // write return an error that saveHighScores can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Below the 10320 bytes of the file, so the write fails partway. Only the soft limit is
    // lowered: with the hard one unchanged, the process may raise it again.
    small.rlim_cur = 4000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept until the limit and handler are restored, so the checks and whatever
    // files they read or write run under normal conditions.
    bool replaced = saveHighScores(file.c_str());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(replaced);
    EXPECT_EQ(readFile(), before);
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"results.dat"});
}

TEST_F(ResultsFileTest, SavingIntoAMissingDirectoryFailsCleanly) {
    std::string nowhere = dir + "/no/such/place/results.dat";
    EXPECT_FALSE(saveHighScores(nowhere.c_str()));
    // The save must not create the missing parent directories either; an empty listing shows that
    // it left nothing behind.
    EXPECT_TRUE(directoryEntries().empty());
}

TEST_F(ResultsFileTest, ADirectoryInPlaceOfTheFileIsNotReplaced) {
    std::filesystem::create_directory(file);
    EXPECT_FALSE(saveHighScores(file.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(file));
    // The directory is still the only entry, so the failed save also left no temporary file beside
    // it.
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"results.dat"});
}

} // namespace
