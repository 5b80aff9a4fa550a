#include "sound/sound_device.h"

#include "sound/mixer_result.h"
#include "sound/sound_buffer.h"
#include "sound/wave_reader.h"

#include <new>

SoundDevice::~SoundDevice() {
    release();
}

HRESULT SoundDevice::initialize(void*, int32_t) {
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

HRESULT SoundDevice::createSound(std::unique_ptr<SoundBuffer>* sound, const char* fileName) {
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
    reader->open(fileName);
    if (reader->dataSize == 0) {
        return E_FAIL;
    }
    WaveFormat wave = decodeWaveFormat(reader->format);
    MixerPcmFormat format;
    format.formatTag = wave.formatTag;
    format.channels = wave.channels;
    format.samplesPerSecond = wave.samplesPerSecond;
    format.blockAlignment = wave.blockAlignment;
    format.bitsPerSample = wave.bitsPerSample;
    MixerBuffer* buffer = nullptr;
    HRESULT result = mixerResult(createMixerBuffer(directSound, format, reader->dataSize, buffer));
    if (FAILED(result)) {
        return result;
    }
    uint32_t bytes = reader->dataSize;
    *sound = std::make_unique<SoundBuffer>(buffer, bytes, std::move(reader));
    return S_OK;
}

void SoundDevice::release() {
    if (directSound != nullptr) {
        closeMixerDevice(directSound);
        directSound = nullptr;
    }
}
