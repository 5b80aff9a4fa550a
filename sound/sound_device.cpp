/*
 * Wraps one mixer device handle and builds sounds through it. A successful initialize must come
 * first, since format and sound requests are refused on a null handle. createSound goes from
 * reader to mixer format to bounded buffer, then hands buffer and reader to the new SoundBuffer.
 */
#include "sound/sound_device.h"

#include "sound/mixer_result.h"
#include "sound/sound_buffer.h"
#include "sound/wave_reader.h"
#include "sound/wave_sample_format.h"

#include <algorithm>
#include <new>

SoundDevice::~SoundDevice() {
    release();
}

HRESULT SoundDevice::initialize(void*, int32_t) {
    // Closes an earlier hold while its handle is still known, before the open call takes the same
    // variable.
    release();
    return mixerResult(openMixerDevice(directSound));
}

HRESULT SoundDevice::setPrimaryBufferFormat(uint16_t channels, uint32_t samplesPerSecond,
                                            uint16_t bitsPerSample) {
    if (directSound == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    return mixerResult(
        setMixerOutputFormat(directSound, channels, samplesPerSecond, bitsPerSample));
}

HRESULT SoundDevice::createSound(std::unique_ptr<SoundBuffer>* sound, const char* fileName,
                                 WaveSource source) {
    if (directSound == nullptr) {
        return CO_E_NOTINITIALIZED;
    }
    if (sound == nullptr || fileName == nullptr) {
        return E_INVALIDARG;
    }
    std::unique_ptr<WaveReader> reader(new (std::nothrow) WaveReader);
    if (reader == nullptr) {
        return E_OUTOFMEMORY;
    }
    reader->open(fileName, source);
    // Stands in for open's result: dataSize is set only on success, so 0 covers a failed open and
    // an empty chunk.
    if (reader->dataSize == 0) {
        return E_FAIL;
    }
    MixerPcmFormat format;
    if (!mixerFormatOfWave(reader->format, format)) {
        return E_INVALIDARG;
    }
    // A menu sound is its file's first seconds: what lies past the mixer's bound is never read.
    uint32_t limit = mixerBufferByteLimit(directSound, format);
    // A limit of 0 cuts nothing: 5000 bytes become 3000 under a limit of 3000, but stay 5000 under
    // 0.
    uint32_t bytes = limit != 0 ? std::min(reader->dataSize, limit) : reader->dataSize;
    MixerBuffer* buffer = nullptr;
    HRESULT result = mixerResult(createMixerBuffer(directSound, format, bytes, buffer));
    if (FAILED(result)) {
        return result;
    }
    *sound = std::make_unique<SoundBuffer>(buffer, bytes, std::move(reader));
    return S_OK;
}

void SoundDevice::release() {
    if (directSound != nullptr) {
        closeMixerDevice(directSound);
        // Makes a second release, such as the destructor's, do nothing.
        directSound = nullptr;
    }
}
