// The font packer run on art files: what it packs and the faults that must stop the build.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kBlankRow(16, '.');

std::string rows(int count, const std::string& row = kBlankRow) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += row + "\n";
    }
    return out;
}

// Glyph art whose row r is the given row and every other row blank.
std::string glyph(const std::string& header, int r, const std::string& row) {
    // The given row sits between r blank rows and 15 - r more, so r runs from 0 to 15 and the
    // glyph has 16 rows: r = 4 gives 4 + 1 + 11.
    return header + "\n" + rows(r) + row + "\n" + rows(15 - r);
}

// Each test works in a temporary directory that carries its name. Nothing clears font.bin between
// two calls of pack within a test, so a later run meets the image of the earlier one.
class PackFont : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("brik_pack_font_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the packer on this art; the exit status, 0 on success.
    int pack(const std::string& art) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the packer opens it. Binary mode keeps the line ends as the test wrote
        // them.
        std::ofstream(dir_ / "font.txt", std::ios::binary) << art;
        const std::string command = std::string("\"") + PACK_FONT_TOOL + "\" \"" +
                                    (dir_ / "font.txt").string() + "\" \"" + output().string() +
                                    "\" 2>/dev/null";
        // system returns a wait status rather than the bare exit code, so callers only compare it
        // with 0.
        return std::system(command.c_str());
    }

    fs::path output() const { return dir_ / "font.bin"; }

    std::vector<uint8_t> packed() const {
        std::ifstream in(output(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    fs::path dir_;
};

TEST_F(PackFont, PacksRowsAsTwoBytesLeftmostColumnHighest) {
    const std::string art = "; a comment\n\n" + glyph("glyph 65 A", 4, "#......#.......#") +
                            glyph("glyph 255 last", 15, "........######.#") + "\n";
    ASSERT_EQ(pack(art), 0);
    const std::vector<uint8_t> image = packed();
    ASSERT_EQ(image.size(), 8192u);
    std::vector<uint8_t> expected(8192, 0);
    // Glyph 65 row 4 starts at byte 65 * 32 + 4 * 2 = 2088. Ink in columns 0 and 7 gives 0x80 +
    // 0x01 = 0x81, and column 15 is the low bit of the second byte.
    expected[65 * 32 + 4 * 2] = 0x81;
    expected[65 * 32 + 4 * 2 + 1] = 0x01;
    // Columns 8 to 13 give 0xFC and column 15 adds 0x01. The offset is 8160 + 31 = 8191, the last
    // byte of the image.
    expected[255 * 32 + 15 * 2 + 1] = 0xFD;
    EXPECT_EQ(image, expected);
}

TEST_F(PackFont, ReadsCrlfFilesAndEmptyArtAlike) {
    std::string art = glyph("glyph 33 !", 0, "#...............");
    std::string crlf;
    for (char c : art) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    ASSERT_EQ(pack(crlf), 0);
    std::vector<uint8_t> image = packed();
    ASSERT_EQ(image.size(), 8192u);
    EXPECT_EQ(image[33 * 32], 0x80);

    // Art without glyphs is valid and packs to a full-sized image of zeros, which also replaces
    // the image of the first run.
    ASSERT_EQ(pack("; nothing but comments\n"), 0);
    EXPECT_EQ(packed(), std::vector<uint8_t>(8192, 0));
}

TEST_F(PackFont, RejectsMalformedArtAndWritesNothing) {
    const std::string good = glyph("glyph 66 B", 3, "################");
    struct Case {
        const char* fault;
        std::string art;
    };
    // Each case carries one fault. The rows of wrong width stand among 15 good ones, so the row
    // count is right and only the width can be refused.
    const Case cases[] = {
        {"stray text", good + "hello\n"},
        {"row outside a glyph", kBlankRow + "\n" + good},
        {"short row", "glyph 66 B\n" + rows(5) + std::string(15, '.') + "\n" + rows(10)},
        {"long row", "glyph 66 B\n" + rows(5) + std::string(17, '.') + "\n" + rows(10)},
        {"foreign character", "glyph 66 B\n" + rows(5) + "....x..........." + "\n" + rows(10)},
        {"space for blank", "glyph 66 B\n" + rows(5) + "#      #........" + "\n" + rows(10)},
        {"truncated glyph", "glyph 66 B\n" + rows(10)},
        {"header at end", good + "glyph 67 C\n"},
        {"code too large", glyph("glyph 256 x", 0, kBlankRow)},
        {"negative code", glyph("glyph -1 x", 0, kBlankRow)},
        {"missing code", glyph("glyph", 0, kBlankRow)},
        {"letters in code", glyph("glyph 6x5 x", 0, kBlankRow)},
        {"code as a character", glyph("glyph A", 0, kBlankRow)},
        {"duplicate code", good + good},
        {"misspelt keyword", glyph("glyf 66 B", 0, kBlankRow)},
        {"header inside a glyph", "glyph 66 B\n" + rows(8) + glyph("glyph 67 C", 0, kBlankRow)},
    };
    for (const Case& c : cases) {
        // Removing the image first means that a file found afterwards was written by this very
        // case.
        std::remove(output().string().c_str());
        EXPECT_NE(pack(c.art), 0) << c.fault;
        EXPECT_FALSE(fs::exists(output())) << c.fault;
    }
}

TEST_F(PackFont, AFailedPackRemovesAnEarlierImage) {
    ASSERT_EQ(pack(glyph("glyph 65 A", 4, "#...............")), 0);
    ASSERT_TRUE(fs::exists(output()));
    // A header with no rows under it is a truncated glyph.
    EXPECT_NE(pack("glyph 65 A\n"), 0);
    EXPECT_FALSE(fs::exists(output()));
}

} // namespace
