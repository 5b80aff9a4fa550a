// A results.dat written by an earlier build of the game, after a session of recorded results:
// every file on players' disks must keep loading as it did and save back byte for byte.
#include "scores/high_scores.h"

#include "tests/scores/results_file_fixture.h"
#include "tests/support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kGoldenFile = std::string(BRIK_SCORES_GOLDEN_DIR) + "/results.dat";

// A row as the file holds it: the name field's bytes up to its last non-zero byte (a terminator
// and what an earlier, longer name left behind it included), then the score.
struct GoldenRow {
    std::string field;
    int32_t score;
};

// The session that wrote the file, starting from the default tables: classic "Kes" 45,
// "Anna Maria" 45, "Bo" 300, "zx 9" 21, "Иван" 65535, "Lu" 7; colour "Olga" 1234, "Пётр I" 210,
// "a" 200, "W" 70000 (kept as 65535), "" 55. Shorter names copied over longer ones leave the
// longer ones' tails after their terminators.
std::vector<GoldenRow> goldenClassic() {
    using namespace std::string_literals;
    std::vector<GoldenRow> rows = {
        {"\xC8\xE2\xE0\xED\0mous"s, 65535},
        {"Bo\0\0 Maria"s, 300},
        {"Kes\0 Maria"s, 45},
        {"Anna Maria", 45},
        {"zx 9\0mous"s, 21},
    };
    for (int score = 20; score >= 7; --score) {
        rows.push_back({"Anonymous", score});
    }
    rows.push_back({"Lu\0nymous"s, 7});
    return rows;
}

std::vector<GoldenRow> goldenColour() {
    using namespace std::string_literals;
    std::vector<GoldenRow> rows = {
        {"W\0ga\0mous"s, 65535}, {"Olga\0I\0us"s, 1234}, {"\xCF\xB8\xF2\xF0 I\0us"s, 210},
        {"Anonymous", 200},      {"a\0onymous"s, 200},
    };
    for (int score = 190; score >= 60; score -= 10) {
        rows.push_back({"Anonymous", score});
    }
    rows.push_back({"\0nonymous"s, 55});
    return rows;
}

void expectTable(const HighScoreTable& table, const std::vector<GoldenRow>& rows) {
    ASSERT_EQ(rows.size(), size_t(kHighScoreRows));
    for (int row = 0; row < kHighScoreRows; ++row) {
        SCOPED_TRACE(row);
        char field[256] = {};
        std::memcpy(field, rows[size_t(row)].field.data(), rows[size_t(row)].field.size());
        EXPECT_EQ(std::memcmp(table[row].name, field, sizeof field), 0)
            << "name " << table[row].name;
        EXPECT_EQ(table[row].score, rows[size_t(row)].score);
    }
}

class GoldenResultsFile : public ResultsFileTest {};

// The stored bytes themselves, written out: names shifted by 0x5A, the terminator and unused
// bytes as 0x5A, scores low byte first.
TEST(GoldenResultsBytes, TheFileHoldsTheNamesShiftedAndTheScoresLowByteFirst) {
    const Bytes bytes = readFileBytes(kGoldenFile);
    ASSERT_EQ(bytes.size(), 10320u);
    const Bytes classicTop = {0x22, 0x3C, 0x3A, 0x47, 0x5A, 0xC7, 0xC9, 0xCF, 0xCD, 0x5A, 0x5A};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 11), classicTop) << "\"Иван\\0mous\"";
    EXPECT_EQ(bytes[255], 0x5A);
    EXPECT_EQ(bytes[256], 0xFF);
    EXPECT_EQ(bytes[257], 0xFF);
    const Bytes colourTop = {0xB1, 0x5A, 0xC1, 0xBB, 0x5A}; // "W\0ga\0"
    EXPECT_EQ(Bytes(bytes.begin() + 258, bytes.begin() + 263), colourTop);
    // Rank 1: "Bo" 300 (0x012C), "Olga" 1234 (0x04D2).
    EXPECT_EQ(bytes[516], 0x9C);
    EXPECT_EQ(bytes[517], 0xC9);
    EXPECT_EQ(bytes[516 + 256], 0x2C);
    EXPECT_EQ(bytes[516 + 257], 0x01);
    EXPECT_EQ(bytes[516 + 514], 0xD2);
    EXPECT_EQ(bytes[516 + 515], 0x04);
    // Rank 19's colour entry: the empty name, 55.
    EXPECT_EQ(bytes[19 * 516 + 258], 0x5A);
    EXPECT_EQ(bytes[19 * 516 + 259], uint8_t('n' + 0x5A));
    EXPECT_EQ(bytes[19 * 516 + 514], 55);
    EXPECT_EQ(bytes[19 * 516 + 515], 0);
}

TEST_F(GoldenResultsFile, LoadsEveryNameByteAndScore) {
    std::memset(&classicHighScores, 0x33, sizeof classicHighScores);
    std::memset(&colourHighScores, 0x33, sizeof colourHighScores);
    ASSERT_TRUE(loadHighScores(kGoldenFile.c_str()));
    expectTable(classicHighScores, goldenClassic());
    expectTable(colourHighScores, goldenColour());
}

TEST_F(GoldenResultsFile, SavesBackTheSameBytes) {
    ASSERT_TRUE(loadHighScores(kGoldenFile.c_str()));
    const std::string copy = file;
    ASSERT_TRUE(saveHighScores(copy.c_str()));
    EXPECT_EQ(readFileBytes(copy), readFileBytes(kGoldenFile));
}

} // namespace
