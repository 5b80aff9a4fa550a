// One sound ready to play: a mixer buffer holding a WAV file's samples, refilled from the file.
#pragma once

#include "platform/mixer.h"
#include "sound/result_codes.h"
#include "sound/wave_reader.h"

#include <cstdint>
#include <memory>

// Byte a buffer is padded with where the file gives no samples: the middle of unsigned 8-bit
// samples, zero for signed wider ones.
inline constexpr uint8_t kSilence8Bit = 128;
inline constexpr uint8_t kSilenceWide = 0;
// Pause between two attempts to give a lost buffer its memory back.
inline constexpr int kRestoreRetryMs = 10;

// A secondary buffer and the open reader it is filled from.
class SoundBuffer {
  public:
    // Takes the buffer and the reader and fills the buffer once (its result is not kept).
    SoundBuffer(MixerBuffer* buffer, uint32_t bufferBytes, std::unique_ptr<WaveReader> reader);
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    // Frees the buffer, then closes the reader.
    virtual ~SoundBuffer();

    // Writes the file's samples into the buffer from its first byte; where they run short, silence.
    HRESULT fill();
    // Gives a lost buffer its memory back, waiting as long as that takes; *restored says whether
    // it was lost. S_FALSE when it was not.
    HRESULT restoreIfLost(bool* restored);
    // Plays the buffer once from its position, refilling it first if it had been lost.
    HRESULT play();
    // Stops playing where it is.
    HRESULT stop();
    // Moves the play position back to the first sample.
    HRESULT rewindPlayback();

    MixerBuffer* buffer;                // the mixer's buffer, owned
    uint32_t bufferBytes;               // bytes in the buffer: the file's "data" size, cut to
                                        // the mixer's bound
    std::unique_ptr<WaveReader> reader; // kept open for refills
};

// The silence byte for samples of this many bits.
constexpr uint8_t silenceByte(uint16_t bitsPerSample) {
    return bitsPerSample == 8 ? kSilence8Bit : kSilenceWide;
}
