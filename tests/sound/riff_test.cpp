// The RIFF layer over both kinds of source, and its read window at buffer boundaries.
#include "platform/riff.h"

#include "tests/sound/wav_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace wavfixture;

namespace {

constexpr FourCc kFmt = makeFourCc('f', 'm', 't', ' ');
constexpr FourCc kData = makeFourCc('d', 'a', 't', 'a');
constexpr FourCc kOdd = makeFourCc('o', 'd', 'd', ' ');

// One source under test: a memory image, or the same bytes on disk read through a buffer of a
// given size (0 = the usual one).
struct Source {
    const char* label;
    bool onDisk;
    size_t bufferBytes;
};

class RiffSource : public ::testing::TestWithParam<Source> {
  protected:
    std::unique_ptr<RiffFile> open(const Bytes& image) {
        // The copy outlives the argument, often a temporary, in case the returned reader points
        // into it. A second open() replaces it, so the loops below declare their reader inside the
        // body and let it go first.
        image_ = image;
        if (!GetParam().onDisk) {
            return openRiffMemory(image_.data(), image_.size());
        }
        setRiffFileBufferBytesForTests(GetParam().bufferBytes);
        auto file = openRiffFile(dir_.write("image.riff", image_).c_str());
        // The setting is not tied to one reader, so it goes back at once and later openings get
        // the usual size.
        setRiffFileBufferBytesForTests(0);
        return file;
    }

    TempDir dir_;
    Bytes image_;
};

// An outer chunk holding an odd-sized chunk (with its pad byte), a LIST and a data chunk.
Bytes nestedImage(const Bytes& data) {
    // The outer header and form type take bytes 0 to 11, the odd chunk starts at 12 (8 + 3 + 1
    // pad), the LIST at 24 (8 + 4 + 10) and the data chunk at 46, with its bytes from 54.
    return riffWave({chunk("odd ", {1, 2, 3}),
                     chunk("LIST", join({Bytes{'I', 'N', 'F', 'O'}, chunk("INAM", {'x', 0})})),
                     dataChunk(data)});
}

// Walks the image in file order: a descent leaves the reader after the header, or after the form
// type for RIFF and LIST, and an ascent leaves it at the next sibling.
TEST_P(RiffSource, DescendsFindsAndAscendsHonouringThePadByte) {
    Bytes data = countingBytes(37);
    auto file = open(nestedImage(data));
    ASSERT_NE(file, nullptr);
    RiffChunk riff;
    ASSERT_TRUE(descendInto(*file, riff, nullptr));
    EXPECT_EQ(riff.id, kRiffId);
    EXPECT_EQ(riff.formType, makeFourCc('W', 'A', 'V', 'E'));
    EXPECT_EQ(riff.dataOffset, 8u);
    EXPECT_EQ(riff.size, image_.size() - 8);

    RiffChunk odd;
    ASSERT_TRUE(descendInto(*file, odd, &riff));
    EXPECT_EQ(odd.id, kOdd);
    EXPECT_EQ(odd.size, 3u);
    ASSERT_TRUE(ascendOut(*file, odd));
    EXPECT_EQ(file->position, odd.dataOffset + 4) << "the pad byte is skipped";

    RiffChunk list;
    ASSERT_TRUE(descendInto(*file, list, &riff));
    EXPECT_EQ(list.id, kListId);
    EXPECT_EQ(list.formType, makeFourCc('I', 'N', 'F', 'O'));
    ASSERT_TRUE(ascendOut(*file, list));

    RiffChunk found;
    ASSERT_TRUE(findChunk(*file, found, riff, kData));
    EXPECT_EQ(found.size, 37u);
    Bytes read(37);
    EXPECT_EQ(readBytes(*file, read.data(), read.size()), 37u);
    EXPECT_EQ(read, data);
}

TEST_P(RiffSource, FindChunkSearchesOnlyDirectChildrenAndLeavesItsOutputAloneWhenAbsent) {
    auto file = open(nestedImage({9}));
    RiffChunk riff;
    ASSERT_TRUE(descendInto(*file, riff, nullptr));
    RiffChunk untouched;
    untouched.id = 1234;
    untouched.size = 99;
    EXPECT_FALSE(findChunk(*file, untouched, riff, makeFourCc('I', 'N', 'A', 'M')))
        << "a chunk inside the LIST is not a child of the RIFF chunk";
    EXPECT_EQ(untouched.id, 1234u);
    EXPECT_EQ(untouched.size, 99u);
    // The first search moved the reader through the children, so the next one starts again from
    // the first child, at 8 + 4 = 12.
    ASSERT_TRUE(seekTo(*file, riff.dataOffset + 4));
    EXPECT_FALSE(findChunk(*file, untouched, riff, kFmt));
    EXPECT_EQ(untouched.size, 99u);
}

TEST_P(RiffSource, SizesThatRunPastTheParentOrTheFileAreCutToWhatTheyHold) {
    // nestedImage({1, 2}) is 12 + 12 + 22 + 10 = 56 bytes: the outer chunk holds 48 after its
    // header, whatever its size field says, and a size of 0 was never filled in.
    struct Outer {
        uint32_t declared;
        uint32_t held;
    };
    // 48 and 20 fit and stand; the larger sizes and 0 become the 48 bytes present. 56 is the whole
    // file's length, 8 too many because a chunk's size leaves out its own header.
    for (Outer c : {Outer{48, 48}, Outer{56, 48}, Outer{1000, 48}, Outer{0xFFFFFFFFu, 48},
                    Outer{0, 48}, Outer{20, 20}}) {
        auto file = open(withRiffSize(nestedImage({1, 2}), c.declared));
        ASSERT_NE(file, nullptr);
        RiffChunk riff;
        ASSERT_TRUE(descendInto(*file, riff, nullptr)) << c.declared;
        EXPECT_EQ(riff.declaredSize, c.declared);
        EXPECT_EQ(riff.size, c.held) << c.declared;
    }

    // A child claiming more than its parent holds: the image is 12 + 12 + 10 = 34 bytes, the
    // child's data starts at 20, so 14 bytes are there (its own four and the data chunk), and
    // the data chunk inside them is never reached as a sibling.
    for (uint32_t claimed : {0xFFFFFFFFu, 0xFFFFFFF8u, 0x80000000u, 100u, 15u}) {
        // 15 is the smallest claim that does not fit in 14. The largest would wrap if the end were
        // worked out in 32 bits: 20 + 0xFFFFFFF8 gives 12, which seems to lie inside the parent.
        auto file = open(riffWave({chunkClaiming("big ", claimed, {1, 2, 3, 4}), dataChunk({7})}));
        RiffChunk riff;
        ASSERT_TRUE(descendInto(*file, riff, nullptr));
        RiffChunk child;
        ASSERT_TRUE(descendInto(*file, child, &riff)) << claimed;
        EXPECT_EQ(child.declaredSize, claimed);
        EXPECT_EQ(child.size, 14u) << claimed;
        // Back at the child's own header, so the search has to step over it: cut to 14 bytes, it
        // ends where its parent ends, and no sibling is left.
        ASSERT_TRUE(seekTo(*file, riff.dataOffset + 4));
        EXPECT_FALSE(findChunk(*file, child, riff, kData)) << claimed;
    }
    // One that fits keeps its size.
    auto file = open(riffWave({chunkClaiming("big ", 4, {1, 2, 3, 4}), dataChunk({7})}));
    RiffChunk riff;
    ASSERT_TRUE(descendInto(*file, riff, nullptr));
    RiffChunk data;
    // The search steps over the 4-byte chunk to 12 + 8 + 4 = 24, and the data follows its header
    // at 24 + 8 = 32.
    ASSERT_TRUE(findChunk(*file, data, riff, kData));
    EXPECT_EQ(data.size, 1u);
    EXPECT_EQ(data.dataOffset, 32u);
}

TEST_P(RiffSource, RefusesChunksWithoutRoomForTheirHeaderOrFormType) {
    struct Case {
        const char* what;
        Bytes image;
    };
    // A reader still opens on each of these images; it is the first descent that fails. A form
    // type takes 4 bytes, so an outer size of 2 cannot hold one.
    const Case cases[] = {
        {"outer size too small for its form type", withRiffSize(nestedImage({}), 2)},
        {"file cut inside the header", Bytes{'R', 'I', 'F', 'F', 4, 0}},
        {"file cut inside the form type", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A'}},
    };
    for (const Case& c : cases) {
        auto file = open(c.image);
        ASSERT_NE(file, nullptr);
        RiffChunk riff;
        EXPECT_FALSE(descendInto(*file, riff, nullptr)) << c.what;
    }
    // A child header cut by the end of its parent.
    auto file = open(join({Bytes{'R', 'I', 'F', 'F'}, le32(10), Bytes{'W', 'A', 'V', 'E'},
                           Bytes{'d', 'a', 't', 'a', 9, 0, 0, 0}}));
    RiffChunk riff;
    ASSERT_TRUE(descendInto(*file, riff, nullptr));
    RiffChunk child;
    // The parent ends at 8 + 10 = 18, only 6 bytes into the child header that starts at 12. The
    // file runs to 20 and holds that whole header, so it is the parent's limit that refuses it.
    EXPECT_FALSE(descendInto(*file, child, &riff));
}

TEST_P(RiffSource, ReadsAcrossEveryBufferBoundaryAndStopsAtTheEnd) {
    Bytes image = countingBytes(20000);
    auto file = open(image);
    ASSERT_NE(file, nullptr);
    Bytes read;
    // Uneven steps so pieces straddle buffer boundaries in every way.
    for (size_t step = 1; read.size() < image.size(); step = step % 997 + 13) {
        Bytes piece(step);
        size_t got = readBytes(*file, piece.data(), piece.size());
        piece.resize(got);
        read.insert(read.end(), piece.begin(), piece.end());
        if (got == 0) {
            break;
        }
    }
    EXPECT_EQ(read, image);
    uint8_t more = 0;
    EXPECT_EQ(readBytes(*file, &more, 1), 0u);
    ASSERT_TRUE(seekTo(*file, image.size() + 50));
    EXPECT_EQ(readBytes(*file, &more, 1), 0u) << "past the end reads as the end";
    ASSERT_TRUE(seekTo(*file, 12345));
    ASSERT_EQ(readBytes(*file, &more, 1), 1u);
    EXPECT_EQ(more, image[12345]);
}

TEST_P(RiffSource, ReadWindowAdvancesUntilTheFileEndsAndRefusesForeignWindows) {
    Bytes image = countingBytes(1000);
    auto file = open(image);
    RiffReadWindow window;
    ASSERT_TRUE(getReadWindow(*file, window));
    Bytes read;
    int rounds = 0;
    for (;;) {
        read.insert(read.end(), window.next, window.end);
        window.next = window.end;
        if (!advanceReadWindow(*file, window)) {
            break;
        }
        // A one-byte buffer needs about 1,000 refills for these 1,000 bytes, so the limit of 2,000
        // stops only a reader that makes no progress.
        ASSERT_LT(++rounds, 2000) << "every refill must bring bytes";
    }
    EXPECT_EQ(read, image);
    EXPECT_EQ(file->position, image.size());

    uint8_t elsewhere[4] = {};
    // Pointers outside the reader's own bytes do not correspond to a file position, so both calls
    // refuse and the position stays at the end.
    RiffReadWindow foreign{elsewhere, elsewhere + 4};
    EXPECT_FALSE(setReadWindow(*file, foreign));
    EXPECT_FALSE(advanceReadWindow(*file, foreign));
    EXPECT_EQ(file->position, image.size());
}

TEST_P(RiffSource, SetReadWindowHandsBackAPartlyUsedWindow) {
    Bytes image = countingBytes(300);
    auto file = open(image);
    ASSERT_TRUE(seekTo(*file, 100));
    RiffReadWindow window;
    ASSERT_TRUE(getReadWindow(*file, window));
    // The first window may be empty, and *window.next needs a byte to read.
    if (window.next == window.end) {
        ASSERT_TRUE(advanceReadWindow(*file, window));
    }
    EXPECT_EQ(*window.next, image[100]);
    window.next += 1;
    // One byte of the window was used, so handing it back puts the reader at 101, not at 100 or at
    // the window's end.
    ASSERT_TRUE(setReadWindow(*file, window));
    uint8_t next = 0;
    ASSERT_EQ(readBytes(*file, &next, 1), 1u);
    EXPECT_EQ(next, image[101]);
}

// A one-byte buffer splits every multi-byte field across refills, and a 7-byte one is too short
// for an 8-byte chunk header. The labels become test name suffixes, so they must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(AllSources, RiffSource,
                         ::testing::Values(Source{"memory", false, 0},
                                           Source{"diskOneByte", true, 1},
                                           Source{"diskSevenBytes", true, 7},
                                           Source{"diskUsualBuffer", true, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(RiffFile, OnlyRegularFilesOpenAndOpeningNeverWaitsForAWriter) {
    TempDir dir;
    Bytes image = nestedImage({1, 2, 3});
    dir.write("real.wav", image);
    auto real = openRiffFile(dir.path("real.wav").c_str());
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->fileSize, image.size());
    std::filesystem::create_symlink(dir.path("real.wav"), dir.path("link.wav"));
    auto linked = openRiffFile(dir.path("link.wav").c_str());
    ASSERT_NE(linked, nullptr) << "a link to a regular file is that file";
    EXPECT_EQ(linked->fileSize, image.size());

    std::filesystem::create_directory(dir.path("folder.wav"));
    EXPECT_TRUE(openRiffFile(dir.path("folder.wav").c_str()) == nullptr) << "a directory";
    EXPECT_TRUE(openRiffFile("/dev/null") == nullptr) << "a device";
    // Opening a FIFO for reading normally blocks until something opens it to write, so it has to
    // be refused without that wait.
    ScopedFifo fifo(dir.path("fifo.wav"));
    EXPECT_TRUE(openRiffFile(dir.path("fifo.wav").c_str()) == nullptr) << "a FIFO";
    EXPECT_FALSE(fifo.unblocked()) << "opening waited for a writer";
}

TEST(RiffFile, MissingFilesAndNullNamesDoNotOpen) {
    EXPECT_EQ(openRiffFile("/nonexistent/brik/none.wav"), nullptr);
    EXPECT_EQ(openRiffFile(nullptr), nullptr);
    // A null image is refused when it claims bytes but accepted with size 0, as an empty file with
    // no header to descend into.
    EXPECT_EQ(openRiffMemory(nullptr, 10), nullptr);
    auto empty = openRiffMemory(nullptr, 0);
    ASSERT_NE(empty, nullptr);
    RiffChunk chunk;
    EXPECT_FALSE(descendInto(*empty, chunk, nullptr));
}

} // namespace
