/*
 * Keeps a mixer buffer filled from an open wave reader. Construction fills it once; playing first
 * checks whether its memory was lost, waits for it to return, and refills it from the reader,
 * which is why the reader stays open as long as the buffer does.
 */
#include "sound/sound_buffer.h"

#include "sound/mixer_result.h"

#include <chrono>
#include <cstring>
#include <thread>

SoundBuffer::SoundBuffer(MixerBuffer* buffer, uint32_t bufferBytes,
                         std::unique_ptr<WaveReader> reader)
    : buffer(buffer), bufferBytes(bufferBytes), reader(std::move(reader)) {
    fill();
}

SoundBuffer::~SoundBuffer() {
    destroyMixerBuffer(buffer);
    reader.reset();
}

HRESULT SoundBuffer::fill() {
    bool restored = false;
    // After play() has restored the buffer this second check answers S_FALSE, which is a success
    // code, so the fill goes on.
    HRESULT result = restoreIfLost(&restored);
    if (FAILED(result)) {
        return result;
    }
    uint8_t* region = nullptr;
    uint32_t regionBytes = 0;
    result = mixerResult(lockMixerBuffer(buffer, 0, bufferBytes, region, regionBytes));
    if (FAILED(result)) {
        return result;
    }
    // A reader that cannot go back still reads what it has left, so a failed rewind ends in
    // silence below rather than in an error.
    reader->rewind();
    uint32_t got = 0;
    result = reader->read(region, regionBytes, &got);
    if (FAILED(result)) {
        // The region is unlocked on this path too, so a failed read does not leave the buffer
        // locked.
        unlockMixerBuffer(buffer, region, regionBytes);
        return result;
    }
    // With a region of 1000 bytes and 600 read, the last 400 become silence: 128 for 8-bit
    // samples, 0 for wider ones.
    if (got < regionBytes) {
        std::memset(region + got, silenceByte(decodeWaveFormat(reader->format).bitsPerSample),
                    regionBytes - got);
    }
    return mixerResult(unlockMixerBuffer(buffer, region, regionBytes));
}

HRESULT SoundBuffer::restoreIfLost(bool* restored) {
    if (restored != nullptr) {
        *restored = false;
    }
    MixerBufferStatus status;
    HRESULT result = mixerResult(getMixerBufferStatus(buffer, status));
    if (FAILED(result)) {
        return result;
    }
    if (!status.lost) {
        return S_FALSE;
    }
    // Each round: try, and if the memory is not back yet, pause once and try again.
    for (;;) {
        if (mixerResult(restoreMixerBuffer(buffer)) != DSERR_BUFFERLOST) {
            break;
        }
        // This sleeps on the calling thread, so play() and fill() do not return while the memory
        // is still away.
        std::this_thread::sleep_for(std::chrono::milliseconds(kRestoreRetryMs));
        if (mixerResult(restoreMixerBuffer(buffer)) != DSERR_BUFFERLOST) {
            break;
        }
    }
    if (restored != nullptr) {
        *restored = true;
    }
    return S_OK;
}

HRESULT SoundBuffer::play() {
    bool restored = false;
    HRESULT result = restoreIfLost(&restored);
    if (FAILED(result)) {
        return result;
    }
    // Restoring brings back the memory but not the samples, so they are written again before
    // playing.
    if (restored) {
        result = fill();
        if (FAILED(result)) {
            return result;
        }
    }
    // Playing starts from the current position; a caller wanting the beginning calls
    // rewindPlayback() first, as playMenuSound does.
    return mixerResult(playMixerBuffer(buffer));
}

HRESULT SoundBuffer::stop() {
    return mixerResult(stopMixerBuffer(buffer));
}

HRESULT SoundBuffer::rewindPlayback() {
    return mixerResult(setMixerBufferPosition(buffer, 0));
}
