/*
 * Builds WAV test images out of byte vectors and sets up short-lived surroundings for them. The
 * builders nest: little-endian fields are joined into a format body, a header goes in front of
 * each body, and riffWave wraps the finished chunks, so sizes are measured from bytes that already
 * exist. Deliberately wrong sizes enter through chunkClaiming and withRiffSize, which take them
 * from the caller. The scoped classes change something outside themselves (files, the working
 * directory, the resource table) and undo it in their destructors, so nested ones rely on being
 * destroyed in reverse order.
 */
#include "tests/sound/wav_fixture.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace wavfixture {

Bytes le16(uint16_t v) {
    // The casts keep the low eight bits, so 0x1234 becomes 34 12 whatever the host's byte order.
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

Bytes le32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

Bytes chunkClaiming(const char* id, uint32_t size, const Bytes& body) {
    // Reads exactly four characters, so shorter identifiers are filled up with blanks, as in "fmt
    // ".
    Bytes out(id, id + 4);
    Bytes sizeField = le32(size);
    out.insert(out.end(), sizeField.begin(), sizeField.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes chunk(const char* id, const Bytes& body, bool pad) {
    Bytes out = chunkClaiming(id, static_cast<uint32_t>(body.size()), body);
    // The pad byte is left out of the size field: a body of 3 bytes says 3 but takes 8 + 3 + 1 =
    // 12.
    if (pad && body.size() % 2 != 0) {
        out.push_back(0);
    }
    return out;
}

Bytes formatCore(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Rounded up, so formats of fewer than 8 bits still have a block.
    auto block = static_cast<uint16_t>((channels * bits + 7) / 8);
    // For 2 channels of 16 bits at 22050 the block is (32 + 7) / 8 = 4 and the byte rate 88200.
    return join(
        {le16(tag), le16(channels), le32(rate), le32(rate * block), le16(block), le16(bits)});
}

Bytes pcmFormatChunk(uint16_t channels, uint32_t rate, uint16_t bits) {
    return chunk("fmt ", formatCore(1, channels, rate, bits));
}

Bytes formatChunkWithCount(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    return chunk("fmt ", join({formatCore(tag, channels, rate, bits), le16(0)}));
}

Bytes extensibleFormatChunk(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t bits,
                            uint16_t validBits, uint32_t channelMask) {
    // {subTag-0000-0010-8000-00AA00389B71}, stored with its first three fields little-endian.
    Bytes guid = join({le32(subTag), Bytes{0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00,
                                           0x38, 0x9B, 0x71}});
    // The count of 22 covers what follows it: 2 bytes of valid bits, 4 of mask and 16 of GUID.
    return chunk("fmt ", join({formatCore(0xFFFE, channels, rate, bits), le16(22), le16(validBits),
                               le32(channelMask), guid}));
}

Bytes dataChunk(const Bytes& samples) {
    return chunk("data", samples);
}

Bytes riffWave(std::initializer_list<Bytes> chunks) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) {
        body.insert(body.end(), c.begin(), c.end());
    }
    return chunkClaiming("RIFF", static_cast<uint32_t>(body.size()), body);
}

// The image is taken by value, so the caller's copy stays intact; it must hold at least 8 bytes.
Bytes withRiffSize(Bytes image, uint32_t size) {
    Bytes field = le32(size);
    std::memcpy(image.data() + 4, field.data(), 4);
    return image;
}

Bytes pcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples) {
    return riffWave({pcmFormatChunk(channels, rate, bits), dataChunk(samples)});
}

Bytes countingBytes(size_t count) {
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<uint8_t>(i % 251);
    }
    return out;
}

Bytes pcm16(const std::vector<int16_t>& samples) {
    Bytes out;
    for (int16_t s : samples) {
        Bytes b = le16(static_cast<uint16_t>(s));
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

TempDir::TempDir() {
    // The process id keeps parallel test processes apart, the serial number the directories within
    // one process.
    static std::atomic<int> serial{0};
    root_ = std::filesystem::temp_directory_path() /
            ("brik-sound-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    std::filesystem::create_directories(root_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string TempDir::write(const std::string& name, const Bytes& bytes) const {
    std::filesystem::path file = path(name);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return file.string();
}

namespace {

// How long an open of a FIFO may block before the watch lets it through.
constexpr auto kFifoPatience = std::chrono::seconds(5);

} // namespace

ScopedFifo::ScopedFifo(std::filesystem::path path) : path_(std::move(path)) {
    ::mkfifo(path_.c_str(), 0600);
    watcher_ = std::thread([this] { watch(); });
}

ScopedFifo::~ScopedFifo() {
    {
        // Set under the mutex, so the watcher cannot miss it between testing the flag and going to
        // sleep. The lock is released before the join, since the watcher needs it to leave its
        // wait.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    watcher_.join();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void ScopedFifo::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stop_.wait_for(lock, kFifoPatience, [this] { return stopping_; })) {
        return;
    }
    // A blocked reader counts as a reader, so this open succeeds and lets it return.
    int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    // With O_NONBLOCK the open fails when nobody has the FIFO open for reading, and unblocked_
    // stays false.
    if (fd >= 0) {
        unblocked_ = true;
        ::close(fd);
    }
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
    std::filesystem::current_path(previous_);
}

ScopedResources::ScopedResources(std::vector<Entry> entries) : entries_(std::move(entries)) {
    // Walks entries_, not the moved-from parameter: the rows get the addresses of its byte
    // vectors, which must stay unchanged while the override is in force.
    for (const Entry& e : entries_) {
        table_.push_back({e.type, 0, e.name, e.bytes.data(), e.bytes.size()});
    }
    overrideResources(table_);
}

ScopedResources::~ScopedResources() {
    restoreResources();
}

} // namespace wavfixture
