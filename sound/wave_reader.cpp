#include "sound/wave_reader.h"

#include "platform/little_endian.h"
#include "platform/resources.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr FourCc kWaveForm = makeFourCc('W', 'A', 'V', 'E');
constexpr FourCc kFormatChunk = makeFourCc('f', 'm', 't', ' ');
constexpr FourCc kDataChunk = makeFourCc('d', 'a', 't', 'a');
constexpr size_t kExtraCountBytes = 2;
constexpr size_t kChannelsOffset = 2;
constexpr size_t kBlockAlignmentOffset = 12;
// Size fields a writer leaves behind when it streams a file and cannot go back to fill them in.
constexpr uint32_t kUnfilledSize = 0;
constexpr uint32_t kStreamedSize = 0xFFFFFFFFu;

// The resource of this name, "WAVE" type first.
std::span<const uint8_t> findWaveResource(const char* name) {
    std::span<const uint8_t> found = findResource(kResourceWave, name);
    if (found.empty()) {
        found = findResource(kResourceWav, name);
    }
    return found;
}

// No sample can be framed without channels or a block size, so such a format is malformed.
bool framesCanBeCounted(const uint8_t* core) {
    return littleEndian16(core + kChannelsOffset) != 0 &&
           littleEndian16(core + kBlockAlignmentOffset) != 0;
}

bool sizeLeftUnfilled(uint32_t declared) {
    return declared == kUnfilledSize || declared == kStreamedSize;
}

// Whether the "data" chunk is the last thing its outer chunk declares, taking an outer size that
// was never filled in as reaching to the end.
bool lastDeclaredChunk(const RiffChunk& riff, const RiffChunk& data) {
    return sizeLeftUnfilled(riff.declaredSize) ||
           data.dataOffset >= riff.dataOffset + riff.declaredSize;
}

} // namespace

WaveFormat decodeWaveFormat(const std::vector<uint8_t>& record) {
    WaveFormat decoded;
    if (record.size() < kWaveFormatRecordBytes) {
        return decoded;
    }
    const uint8_t* r = record.data();
    decoded.formatTag = littleEndian16(r);
    decoded.channels = littleEndian16(r + 2);
    decoded.samplesPerSecond = littleEndian32(r + 4);
    decoded.averageBytesPerSecond = littleEndian32(r + 8);
    decoded.blockAlignment = littleEndian16(r + 12);
    decoded.bitsPerSample = littleEndian16(r + 14);
    decoded.extraBytes = littleEndian16(r + 16);
    return decoded;
}

WaveReader::~WaveReader() {
    close();
    format.clear();
}

HRESULT WaveReader::open(const char* name, WaveSource source) {
    if (name == nullptr) {
        return E_INVALIDARG;
    }
    format.clear();
    // A reader opened again must not keep reading the old source or report its size.
    close();
    dataSize = 0;

    if (source == WaveSource::FileOrResource) {
        file = openRiffFile(name);
    }
    if (file == nullptr) {
        std::span<const uint8_t> resource = findWaveResource(name);
        if (resource.empty()) {
            return E_FAIL;
        }
        resourceCopy.assign(resource.begin(), resource.end());
        file = openRiffMemory(resourceCopy.data(), resourceCopy.size());
        if (file == nullptr) {
            close();
            return E_FAIL;
        }
    }
    if (FAILED(readFormat())) {
        close();
        return E_FAIL;
    }
    HRESULT rewound = rewind();
    if (FAILED(rewound)) {
        return rewound;
    }
    dataSize = dataChunk.size;
    return S_OK;
}

HRESULT WaveReader::readFormat() {
    format.clear();
    if (file == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    if (!descendInto(*file, riffChunk, nullptr) || riffChunk.id != kRiffId ||
        riffChunk.formType != kWaveForm) {
        return E_FAIL;
    }
    RiffChunk formatChunk;
    if (!findChunk(*file, formatChunk, riffChunk, kFormatChunk) ||
        formatChunk.size < kWaveFormatCoreBytes) {
        return E_FAIL;
    }
    uint8_t core[kWaveFormatCoreBytes];
    if (readBytes(*file, core, sizeof core) != sizeof core || !framesCanBeCounted(core)) {
        return E_FAIL;
    }

    std::vector<uint8_t> record(core, core + sizeof core);
    if (littleEndian16(core) == kWaveFormatPcm) {
        // PCM carries no extra bytes whatever the chunk holds after the first 16.
        record.resize(kWaveFormatRecordBytes, 0);
    } else {
        // The extra count and its bytes must lie inside the chunk, not run into the next one.
        uint8_t count[kExtraCountBytes];
        if (formatChunk.size < kWaveFormatRecordBytes ||
            readBytes(*file, count, sizeof count) != sizeof count) {
            return E_FAIL;
        }
        uint16_t extra = littleEndian16(count);
        if (extra > formatChunk.size - kWaveFormatRecordBytes) {
            return E_FAIL;
        }
        record.insert(record.end(), count, count + sizeof count);
        record.resize(kWaveFormatRecordBytes + extra);
        if (readBytes(*file, record.data() + kWaveFormatRecordBytes, extra) != extra) {
            return E_FAIL;
        }
    }
    if (!ascendOut(*file, formatChunk)) {
        return E_FAIL;
    }
    format = std::move(record);
    return S_OK;
}

HRESULT WaveReader::rewind() {
    if (file == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    if (!seekTo(*file, riffChunk.dataOffset + 4)) {
        return E_FAIL;
    }
    if (!findChunk(*file, dataChunk, riffChunk, kDataChunk)) {
        return E_FAIL;
    }
    // A streamed file's samples follow a "data" header whose size was never filled in: they run
    // to the end of the file.
    if (sizeLeftUnfilled(dataChunk.declaredSize) && lastDeclaredChunk(riffChunk, dataChunk)) {
        dataChunk.size = static_cast<uint32_t>(std::min<uint64_t>(
            file->fileSize - std::min(file->fileSize, dataChunk.dataOffset), kStreamedSize));
    }
    return S_OK;
}

HRESULT WaveReader::read(uint8_t* destination, uint32_t count, uint32_t* bytesRead) {
    if (file == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    if (destination == nullptr || bytesRead == nullptr) {
        return E_INVALIDARG;
    }
    *bytesRead = 0;
    RiffReadWindow window;
    if (!getReadWindow(*file, window)) {
        return E_FAIL;
    }
    uint32_t n = std::min(count, dataChunk.size);
    dataChunk.size -= n;
    uint32_t copied = 0;
    while (copied < n) {
        if (window.next == window.end && !advanceReadWindow(*file, window)) {
            return E_FAIL;
        }
        auto take = static_cast<uint32_t>(
            std::min<size_t>(n - copied, static_cast<size_t>(window.end - window.next)));
        std::memcpy(destination + copied, window.next, take);
        window.next += take;
        copied += take;
    }
    if (!setReadWindow(*file, window)) {
        return E_FAIL;
    }
    *bytesRead = n;
    return S_OK;
}

HRESULT WaveReader::close() {
    file.reset();
    resourceCopy.clear();
    resourceCopy.shrink_to_fit();
    return S_OK;
}
