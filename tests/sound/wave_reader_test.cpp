// The WAV reader: format records, finding the data, piecewise reads, the resource fallback and
// the refusal of malformed files.
#include "sound/wave_reader.h"

#include "tests/sound/wav_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace wavfixture;

namespace {

// Reads whatever is left in steps of step bytes.
Bytes readRest(WaveReader& reader, uint32_t step) {
    Bytes out;
    for (;;) {
        Bytes piece(step);
        // Reset on every turn, so a failing read that leaves got alone ends the loop instead of
        // spinning; EXPECT_EQ does not stop it.
        uint32_t got = 0;
        EXPECT_EQ(reader.read(piece.data(), step, &got), S_OK);
        if (got == 0) {
            return out;
        }
        // Only the bytes delivered are kept, as the last piece is usually short: 33 bytes in steps
        // of 10 arrive as 10, 10, 10 and 3.
        out.insert(out.end(), piece.begin(), piece.begin() + got);
    }
}

// A reader over bytes given as the resource "test.wav" (no such file exists in the temp dir).
class ReaderFixture : public ::testing::Test {
  protected:
    // Call it once per test. A second call would build the new resource set before destroying the
    // old one, whose destructor then calls restoreResources() while the new set should be in
    // force.
    HRESULT openImage(const Bytes& image) {
        resources_ = std::make_unique<ScopedResources>(
            std::vector<ScopedResources::Entry>{{"WAVE", "test.wav", image}});
        return reader_.open("test.wav");
    }

    // The order of these members matters: the directory must exist before cwd_ enters it, and on
    // destruction the working directory is restored before the directory is removed.
    TempDir dir_;
    ScopedWorkingDirectory cwd_{dir_.path("")};
    std::unique_ptr<ScopedResources> resources_;
    WaveReader reader_;
};

TEST_F(ReaderFixture, PcmFileGivesAnEighteenByteRecordAndItsData) {
    // 101 is odd and no multiple of the 4-byte block, so the test also shows that the pad byte is
    // not counted and that no partial block is dropped.
    Bytes samples = countingBytes(101);
    ASSERT_EQ(openImage(pcmWave(2, 22050, 16, samples)), S_OK);
    // The file holds a format body of 16 bytes; the reader's record has a zero extra count added,
    // 18 in all.
    EXPECT_EQ(reader_.format, join({formatCore(1, 2, 22050, 16), le16(0)}));
    WaveFormat f = decodeWaveFormat(reader_.format);
    EXPECT_EQ(f.channels, 2);
    EXPECT_EQ(f.samplesPerSecond, 22050u);
    EXPECT_EQ(f.averageBytesPerSecond, 88200u);
    EXPECT_EQ(f.blockAlignment, 4);
    EXPECT_EQ(f.bitsPerSample, 16);
    EXPECT_EQ(reader_.dataSize, 101u);
    EXPECT_EQ(readRest(reader_, 4096), samples);
}

TEST_F(ReaderFixture, PcmWithAnEighteenByteFormatChunkDropsItsExtraCount) {
    Bytes samples = countingBytes(8);
    // The count 0x4242 promises bytes that the chunk does not have. For tag 1 it must be ignored
    // and stored as 0, while for other tags a count past the end is refused (see malformedImages).
    Bytes fmt18 = chunk("fmt ", join({formatCore(1, 1, 8000, 8), le16(0x4242)}));
    ASSERT_EQ(openImage(riffWave({fmt18, dataChunk(samples)})), S_OK);
    ASSERT_EQ(reader_.format.size(), kWaveFormatRecordBytes);
    EXPECT_EQ(decodeWaveFormat(reader_.format).extraBytes, 0);
    EXPECT_EQ(readRest(reader_, 3), samples);
}

TEST_F(ReaderFixture, NonPcmFormatKeepsItsExtraBytes) {
    Bytes extra{0xA1, 0xA2, 0xA3};
    // The body is 16 + 2 + 3 = 21 bytes, so chunk() adds a pad byte after it. The record must have
    // the 21 bytes without the pad.
    Bytes fmt = chunk("fmt ", join({formatCore(2, 1, 11025, 4), le16(3), extra}));
    ASSERT_EQ(openImage(riffWave({fmt, dataChunk({5, 6})})), S_OK);
    EXPECT_EQ(reader_.format, join({formatCore(2, 1, 11025, 4), le16(3), extra}));
    EXPECT_EQ(reader_.dataSize, 2u);
}

TEST_F(ReaderFixture, FindsDataBeforeFormatAndSkipsOtherChunks) {
    Bytes samples = countingBytes(33);
    // The data comes before the format, so the reader has to note where it lies, go on to the
    // format and come back. LIST holds a chunk of its own and must be stepped over as a whole.
    Bytes image =
        riffWave({chunk("LIST", join({Bytes{'I', 'N', 'F', 'O'}, chunk("ICMT", {1})})),
                  dataChunk(samples), chunk("junk", {1, 2, 3}), pcmFormatChunk(1, 44100, 8)});
    ASSERT_EQ(openImage(image), S_OK);
    EXPECT_EQ(decodeWaveFormat(reader_.format).samplesPerSecond, 44100u);
    EXPECT_EQ(readRest(reader_, 10), samples);
}

TEST_F(ReaderFixture, RepeatedChunksUseTheFirstAndOddChunksAreSkippedWithTheirPad) {
    Bytes first = countingBytes(5);
    // The first chunk takes 8 + 5 + 1 = 14 bytes. Skipping only 13 would make the pad byte the
    // first character of the next identifier, and every later chunk would be misread.
    Bytes image = riffWave({chunk("odd ", {1, 2, 3, 4, 5}), pcmFormatChunk(1, 8000, 8),
                            pcmFormatChunk(2, 48000, 16), dataChunk(first), dataChunk({9, 9, 9})});
    ASSERT_EQ(openImage(image), S_OK);
    // The second format says 48000 and the second data chunk holds nines, so using either would
    // show up here or in the samples.
    EXPECT_EQ(decodeWaveFormat(reader_.format).samplesPerSecond, 8000u);
    EXPECT_EQ(readRest(reader_, 64), first);
}

TEST_F(ReaderFixture, ALargeRequestGetsTheRestThenNothingThenTheSameAfterRewind) {
    Bytes samples = countingBytes(50);
    ASSERT_EQ(openImage(pcmWave(1, 8000, 8, samples)), S_OK);
    Bytes head(20);
    uint32_t got = 0;
    ASSERT_EQ(reader_.read(head.data(), 20, &got), S_OK);
    ASSERT_EQ(got, 20u);

    // The filler 0xEE (238) cannot come from the samples, which run from 0 to 49, so a byte
    // written past the data would be noticed.
    Bytes rest(1000, 0xEE);
    ASSERT_EQ(reader_.read(rest.data(), 1000, &got), S_OK);
    EXPECT_EQ(got, 30u);
    EXPECT_TRUE(std::equal(rest.begin(), rest.begin() + 30, samples.begin() + 20));
    EXPECT_EQ(rest[30], 0xEE) << "nothing past the data is written";

    // Reading at the end is a success with 0 bytes, not an error; readRest depends on that to know
    // when to stop.
    ASSERT_EQ(reader_.read(rest.data(), 1000, &got), S_OK);
    EXPECT_EQ(got, 0u);

    ASSERT_EQ(reader_.rewind(), S_OK);
    // After the rewind the size must be the whole 50, although nothing was left to read just
    // before.
    EXPECT_EQ(reader_.dataChunk.size, 50u);
    EXPECT_EQ(readRest(reader_, 1000), samples);
}

TEST(WaveReader, FileComesBeforeResourceAndWaveTypeBeforeWav) {
    TempDir dir;
    ScopedWorkingDirectory cwd(dir.path(""));
    // Each source has its own data length, 1 to 4 bytes, so dataSize alone tells which one was
    // opened. WAV is listed before WAVE for a.wav to show that the type decides and not the place
    // in the table.
    ScopedResources resources({{"WAV", "a.wav", pcmWave(1, 8000, 8, {1})},
                               {"WAVE", "a.wav", pcmWave(1, 8000, 8, {2, 2})},
                               {"WAV", "b.wav", pcmWave(1, 8000, 8, {3, 3, 3})}});
    WaveReader reader;
    ASSERT_EQ(reader.open("a.wav"), S_OK);
    EXPECT_EQ(reader.dataSize, 2u) << "the WAVE resource";
    EXPECT_FALSE(reader.resourceCopy.empty());

    // The same reader is opened again without a close in between, so each open must replace what
    // the previous one left.
    ASSERT_EQ(reader.open("b.wav"), S_OK);
    EXPECT_EQ(reader.dataSize, 3u) << "the WAV resource";

    // Both resources named a.wav are still in place; the file has to win over them, and the copy
    // made for the earlier resource has to go.
    dir.write("a.wav", pcmWave(1, 8000, 8, {4, 4, 4, 4}));
    ASSERT_EQ(reader.open("a.wav"), S_OK);
    EXPECT_EQ(reader.dataSize, 4u) << "the file";
    EXPECT_TRUE(reader.resourceCopy.empty());
    Bytes read(4);
    uint32_t got = 0;
    ASSERT_EQ(reader.read(read.data(), 4, &got), S_OK);
    EXPECT_EQ(read, (Bytes{4, 4, 4, 4}));
}

TEST(WaveReader, MissingNameAndNoNameFail) {
    TempDir dir;
    ScopedWorkingDirectory cwd(dir.path(""));
    ScopedResources resources(std::vector<ScopedResources::Entry>{{"WAVE", "empty.wav", Bytes{}}});
    WaveReader reader;
    EXPECT_EQ(reader.open("nowhere.wav"), E_FAIL);
    EXPECT_EQ(reader.dataSize, 0u);
    EXPECT_EQ(reader.file, nullptr);
    // The entry exists but holds nothing, which fails just like a missing name. A null name is
    // told apart from both by E_INVALIDARG.
    EXPECT_EQ(reader.open("empty.wav"), E_FAIL) << "a resource of size 0";
    EXPECT_EQ(reader.dataSize, 0u);
    EXPECT_EQ(reader.open(nullptr), E_INVALIDARG);
}

TEST(WaveReader, UnopenedOrClosedReaderAndMissingOutputsAreRefused) {
    WaveReader reader;
    uint8_t byte = 0;
    uint32_t got = 7;
    EXPECT_EQ(reader.rewind(), CO_E_NOTINITIALIZED);
    EXPECT_EQ(reader.read(&byte, 1, &got), CO_E_NOTINITIALIZED);
    // Closing a reader that was never opened succeeds, so cleaning up needs no check first.
    EXPECT_EQ(reader.close(), S_OK);

    // The working directory is not changed here, so the test relies on no file x.wav lying there:
    // a file would be taken before the resource.
    ScopedResources resources({{"WAVE", "x.wav", pcmWave(1, 8000, 8, {1, 2})}});
    ASSERT_EQ(reader.open("x.wav"), S_OK);
    EXPECT_EQ(reader.read(nullptr, 1, &got), E_INVALIDARG);
    EXPECT_EQ(reader.read(&byte, 1, nullptr), E_INVALIDARG);
    EXPECT_EQ(reader.close(), S_OK);
    EXPECT_EQ(reader.file, nullptr);
    EXPECT_TRUE(reader.resourceCopy.empty());
    // After close the reader answers as if it had never been opened, apart from the format record
    // it keeps.
    EXPECT_EQ(reader.rewind(), CO_E_NOTINITIALIZED);
    EXPECT_FALSE(reader.format.empty()) << "close keeps the format record";
}

TEST(WaveReader, EmptyDataChunkOpensWithDataSizeZero) {
    ScopedResources resources({{"WAVE", "x.wav", pcmWave(1, 8000, 8, {})}});
    WaveReader reader;
    // An empty data chunk is a valid file, whereas a missing one is refused. Nothing follows the
    // data header here; with bytes after it, the same sizes would be read as a stream whose header
    // was written first (see overrunImages).
    EXPECT_EQ(reader.open("x.wav"), S_OK);
    EXPECT_EQ(reader.dataSize, 0u);
}

// Disk files read through buffers of several sizes give the data unchanged.
class DiskReads : public ::testing::TestWithParam<size_t> {};

TEST_P(DiskReads, DataArrivesWholeAcrossRefills) {
    TempDir dir;
    // The odd chunk in front takes 8 + 1001 + 1 = 1010 bytes, so the samples start at 12 + 1010 +
    // 24 + 8 = 1054, which is no multiple of 7 or 4096: the data begins in the middle of a buffer.
    Bytes samples = countingBytes(30001);
    std::string path =
        dir.write("big.wav", riffWave({chunk("pad ", countingBytes(1001)),
                                       pcmFormatChunk(1, 44100, 8), dataChunk(samples)}));
    setRiffFileBufferBytesForTests(GetParam());
    WaveReader reader;
    HRESULT opened = reader.open(path.c_str());
    // The buffer size is a global setting. It is put back before the result is asserted, because a
    // failing ASSERT_EQ leaves the test at once and later tests would run with the odd size.
    setRiffFileBufferBytesForTests(0);
    ASSERT_EQ(opened, S_OK);
    EXPECT_EQ(readRest(reader, 30001), samples);
    ASSERT_EQ(reader.rewind(), S_OK);
    // Steps of 4099 do not line up with a buffer of 4096, so the refills fall at a different place
    // in each read.
    EXPECT_EQ(readRest(reader, 4099), samples);
}

// Buffers of 1, 2 and 7 bytes are smaller than an 8-byte chunk header, so even headers are split.
// With 0 the test runs under the setting it leaves behind for the others.
INSTANTIATE_TEST_SUITE_P(BufferSizes, DiskReads, ::testing::Values(1, 2, 7, 4096, 0));

TEST(WaveReader, FileThatShrinksAfterOpeningFailsTheRead) {
    TempDir dir;
    std::string path = dir.write("shrinks.wav", pcmWave(1, 44100, 8, countingBytes(40000)));
    WaveReader reader;
    ASSERT_EQ(reader.open(path.c_str()), S_OK);
    // Only 100 - 44 = 56 bytes of samples remain. A file cut before opening is read as far as it
    // goes, but one that shrinks afterwards fails the read and reports 0 bytes.
    std::filesystem::resize_file(path, 100);
    Bytes out(40000);
    uint32_t got = 0;
    EXPECT_EQ(reader.read(out.data(), 40000, &got), E_FAIL);
    EXPECT_EQ(got, 0u);
}

// Every malformed image is refused with E_FAIL and leaves no data to play.
struct Malformed {
    const char* what;
    Bytes image;
};

std::vector<Malformed> malformedImages() {
    Bytes fmt = pcmFormatChunk(1, 8000, 8);
    Bytes data = dataChunk({1, 2, 3, 4});
    // 48 bytes in all: 12 of outer header and form type, 24 of format chunk and 12 of data chunk.
    // The slices and sizes below are counted from this layout.
    Bytes good = riffWave({fmt, data});
    Bytes nonPcmCore = formatCore(2, 1, 8000, 4);
    // With no channels the block works out as (0 + 7) / 8 = 0 too, so zeroBlock keeps one channel
    // to test the block on its own.
    Bytes zeroChannels = formatCore(1, 0, 8000, 8);
    Bytes zeroBlock = formatCore(1, 1, 8000, 8);
    // Bytes 12 and 13 are the block alignment, after the tag (2), channels (2), rate (4) and byte
    // rate (4).
    zeroBlock[12] = zeroBlock[13] = 0;
    // The RIFF size of 32 ends halfway through the data header, and the cut file has 10 of the 16
    // format bytes. In the last case the reader skips a pad byte that is not there and loses the
    // "d" of "data": the next identifier reads as "ata" and a byte of 4, so no data chunk is
    // found.
    return {
        {"empty file", {}},
        {"only the identifier", {'R', 'I', 'F', 'F'}},
        {"not RIFF", join({Bytes{'R', 'I', 'F', 'X'}, Bytes(good.begin() + 4, good.end())})},
        {"not WAVE", join({Bytes(good.begin(), good.begin() + 8), Bytes{'A', 'V', 'I', ' '},
                           Bytes(good.begin() + 12, good.end())})},
        {"RIFF size smaller than its contents", withRiffSize(good, 4 + 24 + 4)},
        {"RIFF too small for a form type", withRiffSize(good, 3)},
        {"no fmt chunk", riffWave({data})},
        {"fmt of 15 bytes", riffWave({chunk("fmt ", Bytes(15, 1)), data})},
        {"file ends inside fmt", Bytes(good.begin(), good.begin() + 12 + 8 + 10)},
        {"non-PCM fmt without an extra count", riffWave({chunk("fmt ", nonPcmCore), data})},
        {"extra count past the end of fmt",
         riffWave({chunk("fmt ", join({nonPcmCore, le16(4), Bytes{1, 2}})), data})},
        {"extra count of 65535", riffWave({chunk("fmt ", join({nonPcmCore, le16(0xFFFF)})), data})},
        {"zero channels", riffWave({chunk("fmt ", zeroChannels), data})},
        {"zero block alignment", riffWave({chunk("fmt ", zeroBlock), data})},
        {"no data chunk", riffWave({fmt})},
        {"data only inside a LIST",
         riffWave({fmt, chunk("LIST", join({Bytes{'w', 'a', 'v', 'l'}, data}))})},
        {"chunk before data claiming 4 GiB - 1",
         riffWave({fmt, chunkClaiming("junk", 0xFFFFFFFFu, {0, 0}), data})},
        {"odd chunk without its pad byte", riffWave({fmt, chunk("odd ", {1, 2, 3}, false), data})},
    };
}

TEST(WaveReaderMalformed, EveryCaseFailsCleanlyWithNoData) {
    for (const Malformed& c : malformedImages()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ScopedWorkingDirectory cwd(dir.path(""));
        ScopedResources resources({{"WAVE", "m.wav", c.image}});
        // The resource goes first because a file of the same name would hide it; the new TempDir
        // for each case keeps the previous file from doing so.
        for (bool fromFile : {false, true}) {
            if (fromFile) {
                dir.write("m.wav", c.image);
            }
            WaveReader reader;
            EXPECT_EQ(reader.open("m.wav"), E_FAIL) << (fromFile ? "file" : "resource");
            EXPECT_EQ(reader.dataSize, 0u);
            uint8_t byte = 0;
            uint32_t got = 0;
            HRESULT read = reader.read(&byte, 1, &got);
            // How a read fails depends on how far open got, so three answers are accepted. Ruled
            // out is a success that delivers a byte.
            EXPECT_TRUE(read == CO_E_NOTINITIALIZED || (read == S_OK && got == 0) ||
                        read == E_FAIL);
        }
    }
}

// Sizes that run past what the file holds, as streaming writers, truncated copies and careless
// tools leave them: the reader takes the samples that are there.
struct Overrun {
    const char* what;
    Bytes image;
    Bytes samples; // what the reader hands out, worked out by hand from the image
};

std::vector<Overrun> overrunImages() {
    Bytes fmt = pcmFormatChunk(1, 8000, 8);
    Bytes four{1, 2, 3, 4};
    Bytes good = riffWave({fmt, dataChunk(four)});
    // 12 bytes of outer header and form type, 24 of "fmt ", then the data header.
    constexpr uint32_t kHeaderOnlyRiffSize = 4 + 24 + 8;
    // 47 bytes without the pad. The case below claims 47 - 8 + 1 = 40, as if the pad had been
    // written.
    Bytes odd = riffWave({fmt, chunk("data", {1, 2, 3}, false)});
    Bytes cut = good;
    cut.resize(good.size() - 2);
    // The outer size still says 40, so the three 0xEE bytes lie outside the RIFF chunk.
    Bytes trailing = join({good, Bytes{0xEE, 0xEE, 0xEE}});
    Bytes streamedTail = riffWave({fmt, chunkClaiming("data", 0xFFFFFFFFu, four)});
    // A data size that is too large is cut at the end of the RIFF chunk or of the file, whichever
    // comes first. A data size of 0 means everything up to the end of the file when the outer size
    // is 0 too or stops right after the data header (36). In the sox case the two sizes also
    // differ by 36, the bytes counted before the samples.
    return {
        {"RIFF size 8 too large", withRiffSize(good, uint32_t(good.size())), four},
        {"RIFF size of 4 GiB - 1", withRiffSize(good, 0xFFFFFFFFu), four},
        {"RIFF size never filled in", withRiffSize(good, 0), four},
        {"missing final pad byte", withRiffSize(odd, uint32_t(odd.size() - 8 + 1)), {1, 2, 3}},
        {"data one byte longer than the file", riffWave({fmt, chunkClaiming("data", 5, four)}),
         four},
        {"data size near 4 GiB",
         riffWave({fmt, chunkClaiming("data", 0xFFFFFFF0u, {1, 2, 3})}),
         {1, 2, 3}},
        {"truncated copy", cut, {1, 2}},
        {"sox to a pipe",
         withRiffSize(riffWave({fmt, chunkClaiming("data", 0x7FFFF000u, four)}), 0x7FFFF024u),
         four},
        {"streamed, both sizes 4 GiB - 1", withRiffSize(streamedTail, 0xFFFFFFFFu), four},
        {"streamed, both sizes 0", withRiffSize(riffWave({fmt, chunkClaiming("data", 0, four)}), 0),
         four},
        {"streamed, header written first",
         withRiffSize(riffWave({fmt, chunkClaiming("data", 0, four)}), kHeaderOnlyRiffSize), four},
        {"data of 4 GiB - 1 stops at the end of the RIFF chunk, not at bytes after it",
         join({riffWave({fmt, chunkClaiming("data", 0xFFFFFFFFu, four)}), Bytes{0xEE, 0xEE}}),
         four},
        {"bytes after a whole file are not samples", trailing, four},
    };
}

TEST(WaveReaderOverrun, SamplesThatAreThereAreRead) {
    for (const Overrun& c : overrunImages()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        ScopedWorkingDirectory cwd(dir.path(""));
        ScopedResources resources({{"WAVE", "o.wav", c.image}});
        for (bool fromFile : {false, true}) {
            if (fromFile) {
                dir.write("o.wav", c.image);
            }
            WaveReader reader;
            // ASSERT_EQ ends the whole test at the first image that does not open; the trace above
            // names it.
            ASSERT_EQ(reader.open("o.wav"), S_OK) << (fromFile ? "file" : "resource");
            EXPECT_EQ(reader.dataSize, c.samples.size());
            EXPECT_EQ(readRest(reader, 3), c.samples);
            // A rewind must keep the corrected length and not return to the size claimed in the
            // header.
            ASSERT_EQ(reader.rewind(), S_OK);
            EXPECT_EQ(readRest(reader, 100), c.samples) << "the same after a rewind";
        }
    }
}

TEST(WaveReaderOverrun, AnEmptyDataChunkFollowedByOthersStaysEmpty) {
    // The outer size counts the chunk after "data", so its size of 0 is the truth.
    Bytes image = riffWave(
        {pcmFormatChunk(1, 8000, 8), chunkClaiming("data", 0, {}), chunk("junk", {1, 2, 3, 4})});
    ScopedResources resources({{"WAVE", "e.wav", image}});
    WaveReader reader;
    ASSERT_EQ(reader.open("e.wav"), S_OK);
    EXPECT_EQ(reader.dataSize, 0u);
}

TEST(WaveReaderMalformed, FormatFailuresCloseTheFileAndKeepNoRecord) {
    // One byte short of the smallest format body. chunk() pads it to an even length, so the chunk
    // layout is sound and only the length can cause the refusal.
    Bytes image = riffWave({chunk("fmt ", Bytes(15, 1)), dataChunk({1})});
    ScopedResources resources({{"WAVE", "m.wav", image}});
    WaveReader reader;
    EXPECT_EQ(reader.open("m.wav"), E_FAIL);
    EXPECT_EQ(reader.file, nullptr);
    // Unlike close(), a failed open leaves no format record behind.
    EXPECT_TRUE(reader.format.empty());
    EXPECT_TRUE(reader.resourceCopy.empty());
}

} // namespace
