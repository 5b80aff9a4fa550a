#include "sound/wave_sample_format.h"

#include "platform/little_endian.h"
#include "sound/wave_reader.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr size_t kValidBitsOffset = 18;
constexpr size_t kSubFormatOffset = 24;
constexpr size_t kSubFormatTagBytes = 4;

// Every sub-format GUID that stands for a plain format tag ends in these 12 bytes (as stored):
// {tag-0000-0010-8000-00AA00389B71}.
constexpr uint8_t kSubFormatGuidTail[] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                          0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The plain tag an extensible record's sub-format stands for; 0 when it names none.
uint32_t subFormatTag(const std::vector<uint8_t>& record) {
    const uint8_t* guid = record.data() + kSubFormatOffset;
    if (!std::equal(std::begin(kSubFormatGuidTail), std::end(kSubFormatGuidTail),
                    guid + kSubFormatTagBytes)) {
        return 0;
    }
    return littleEndian32(guid);
}

} // namespace

bool mixerFormatOfWave(const std::vector<uint8_t>& record, MixerPcmFormat& format) {
    WaveFormat wave = decodeWaveFormat(record);
    uint32_t tag = wave.formatTag;
    if (tag == kWaveFormatExtensible) {
        if (wave.extraBytes < kWaveExtensibleExtraBytes ||
            record.size() < kWaveFormatRecordBytes + kWaveExtensibleExtraBytes) {
            return false;
        }
        // Fewer valid bits than the container leave its low bits zero: the samples play as the
        // container's size. More valid bits than it holds is a broken header.
        if (littleEndian16(record.data() + kValidBitsOffset) > wave.bitsPerSample) {
            return false;
        }
        tag = subFormatTag(record);
    }
    if (tag != kWaveFormatPcm && tag != kWaveFormatIeeeFloat) {
        return false;
    }
    format.formatTag = tag == kWaveFormatPcm ? kMixerIntegerSamples : kMixerFloatSamples;
    format.channels = wave.channels;
    format.samplesPerSecond = wave.samplesPerSecond;
    format.blockAlignment = wave.blockAlignment;
    format.bitsPerSample = wave.bitsPerSample;
    return true;
}
