// A sound device: one hold on the shared audio output, through which sounds are made.
#pragma once

#include "platform/mixer.h"
#include "sound/result_codes.h"
#include "sound/wave_reader.h"

#include <cstdint>
#include <memory>

class SoundBuffer;

// Cooperative level asked for by the menu sounds (kept for its meaning; the output has no levels).
inline constexpr int32_t DSSCL_PRIORITY = 2;

// Format the menu sounds ask of the output: 2 channels, 44,100 Hz, 32 bits.
inline constexpr uint16_t kPrimaryChannels = 2;
inline constexpr uint32_t kPrimarySamplesPerSecond = 44100;
inline constexpr uint16_t kPrimaryBitsPerSample = 32;

// The device record; `directSound` is the hold on the output, null when none could be had.
struct SoundDevice {
    MixerDevice* directSound = nullptr;

    SoundDevice() = default;
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;
    // Releases the hold if one is left.
    ~SoundDevice();

    // Takes a hold on the output, giving up any earlier one. The window and level have no
    // meaning for the shared output and are ignored; the result is E_FAIL when there is no output.
    HRESULT initialize(void* window, int32_t level);

    // Asks for the output's format (PCM, block alignment and byte rate follow from the three).
    HRESULT setPrimaryBufferFormat(uint16_t channels, uint32_t samplesPerSecond,
                                   uint16_t bitsPerSample);

    // Opens fileName (file or resource) and makes a filled sound of it in *sound, holding the
    // file's first samples up to the mixer's bound. CO_E_NOTINITIALIZED without a hold,
    // E_INVALIDARG without a name or out or for samples the mixer does not play (compressed
    // ones), E_FAIL when the file gives no data.
    // With ResourceOnly, the sound is the compiled-in resource of that name, whatever files lie
    // about.
    HRESULT createSound(std::unique_ptr<SoundBuffer>* sound, const char* fileName,
                        WaveSource source = WaveSource::FileOrResource);

    // Gives up the hold on the output (sounds made through it keep it alive until destroyed).
    void release();
};
