// Builds WAV images byte by byte for the sound tests, well-formed or deliberately broken.
#pragma once

#include "platform/resources.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wavfixture {

using Bytes = std::vector<uint8_t>;

// Little-endian fields.
Bytes le16(uint16_t v);
Bytes le32(uint32_t v);
// Concatenation.
Bytes join(std::initializer_list<Bytes> parts);

// A chunk: identifier, size field, body and (for odd bodies, when pad is set) the pad byte.
Bytes chunk(const char* id, const Bytes& body, bool pad = true);
// A chunk whose size field says size whatever the body holds.
Bytes chunkClaiming(const char* id, uint32_t size, const Bytes& body);

// The 16 bytes every "fmt " chunk starts with.
Bytes formatCore(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits);
// A PCM "fmt " chunk of 16 bytes.
Bytes pcmFormatChunk(uint16_t channels, uint32_t rate, uint16_t bits);
// A "fmt " chunk of 18 bytes: the core and an extra count of 0 (as float and compressed formats
// are written).
Bytes formatChunkWithCount(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits);
// A WAVE_FORMAT_EXTENSIBLE "fmt " chunk of 40 bytes whose sub-format GUID stands for subTag.
Bytes extensibleFormatChunk(uint16_t subTag, uint16_t channels, uint32_t rate, uint16_t bits,
                            uint16_t validBits, uint32_t channelMask);
// A "data" chunk.
Bytes dataChunk(const Bytes& samples);

// "RIFF" + size + "WAVE" + chunks, the size counting exactly what follows it.
Bytes riffWave(std::initializer_list<Bytes> chunks);
// The same with the RIFF size field replaced.
Bytes withRiffSize(Bytes image, uint32_t size);

// A whole PCM file holding samples.
Bytes pcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& samples);
// Samples 0, 1, 2 ... (mod 251, so no run repeats at a power of two) of count bytes.
Bytes countingBytes(size_t count);
// 16-bit mono samples as bytes.
Bytes pcm16(const std::vector<int16_t>& samples);

// A fresh directory under the system's temporary one, removed with its files at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path path(const std::string& name) const { return root_ / name; }
    // Writes bytes to name inside the directory; returns the full path as text.
    std::string write(const std::string& name, const Bytes& bytes) const;

  private:
    std::filesystem::path root_;
};

// A FIFO with no writer, for the length of a test. Should anything block opening it for reading,
// a writer opens it after a few seconds, so that the test fails instead of hanging; unblocked()
// then says so.
class ScopedFifo {
  public:
    explicit ScopedFifo(std::filesystem::path path);
    // Stops the watch and removes the FIFO.
    ~ScopedFifo();
    ScopedFifo(const ScopedFifo&) = delete;
    ScopedFifo& operator=(const ScopedFifo&) = delete;
    bool unblocked() const { return unblocked_; }

  private:
    void watch();

    std::filesystem::path path_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::atomic<bool> unblocked_{false};
    std::thread watcher_;
};

// Works inside a directory for the length of a test (relative names resolve there).
class ScopedWorkingDirectory {
  public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& dir);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};

// Replaces the compiled-in resources by the given (type, name, bytes) entries for its lifetime.
class ScopedResources {
  public:
    struct Entry {
        std::string type;
        std::string name;
        Bytes bytes;
    };
    explicit ScopedResources(std::vector<Entry> entries);
    ~ScopedResources();
    ScopedResources(const ScopedResources&) = delete;
    ScopedResources& operator=(const ScopedResources&) = delete;

  private:
    std::vector<Entry> entries_;
    std::vector<ResourceEntry> table_;
};

} // namespace wavfixture
