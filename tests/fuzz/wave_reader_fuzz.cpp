// Fuzz target for the WAV reader and the RIFF layer under it: any bytes, as a resource image and
// as a file read through a tiny buffer, must open or be refused without a fault.
#include "platform/resources.h"
#include "platform/riff.h"
#include "sound/wave_reader.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A name no file can have, so open always falls back to the resource.
constexpr const char* kResourceName = "/nonexistent-brikavela-fuzz/input.wav";
constexpr int kMaxChunksWalked = 4096;

// Hands out every data byte in steps of step, twice (with a rewind between).
void drain(WaveReader& reader, uint32_t step) {
    std::vector<uint8_t> piece(step);
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t got = 0;
        while (reader.read(piece.data(), step, &got) == S_OK && got != 0) {
        }
        if (reader.rewind() != S_OK) {
            return;
        }
    }
}

void openAndRead(const char* name, uint32_t step) {
    WaveReader reader;
    if (reader.open(name) == S_OK) {
        decodeWaveFormat(reader.format);
        drain(reader, step);
    }
}

// Walks the chunks of the outer chunk and one level into each "LIST".
void walk(RiffFile& file) {
    RiffChunk outer;
    if (!descendInto(file, outer, nullptr)) {
        return;
    }
    for (int i = 0; i < kMaxChunksWalked; ++i) {
        RiffChunk child;
        if (!descendInto(file, child, &outer)) {
            return;
        }
        if (child.id == kListId) {
            RiffChunk inner;
            while (descendInto(file, inner, &child) && ascendOut(file, inner)) {
            }
        }
        uint8_t byte = 0;
        readBytes(file, &byte, 1);
        if (!ascendOut(file, child)) {
            return;
        }
    }
}

std::string scratchFile() {
    return "/tmp/brikavela-wave-fuzz-" + std::to_string(getpid()) + ".wav";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t step = 1 + static_cast<uint32_t>(size % 97);

    ResourceEntry entry{kResourceWave, 0, kResourceName, data, size};
    overrideResources({&entry, 1});
    openAndRead(kResourceName, step);
    restoreResources();

    if (auto memory = openRiffMemory(data, size)) {
        walk(*memory);
    }

    static const std::string path = scratchFile();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
        setRiffFileBufferBytesForTests(1 + size % 13);
        openAndRead(path.c_str(), step);
        if (auto disk = openRiffFile(path.c_str())) {
            walk(*disk);
        }
        setRiffFileBufferBytesForTests(0);
        std::remove(path.c_str());
    }
    return 0;
}
