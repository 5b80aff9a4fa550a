// The one audio output of the process: PCM buffers each played once, mixed on the audio thread.
#pragma once

#include <cstdint>

// What a mixer call came to.
enum class MixerStatus : uint8_t {
    Ok,
    NoDevice,    // no audio output could be opened (or it was lost)
    BadFormat,   // a sample format or size the mixer does not take
    OutOfMemory, // the samples could not be held
    InvalidCall, // a missing handle or region, or a call at the wrong moment
    BufferLost,  // the buffer lost its samples: restore it, then write them again
};

// Sample encodings a buffer may hold, numbered as WAV files number them.
inline constexpr uint16_t kMixerIntegerSamples = 1; // 8-bit unsigned; 16, 24, 32-bit signed
inline constexpr uint16_t kMixerFloatSamples = 3;   // IEEE float, 32 or 64-bit

// A menu sound is short: a buffer holds at most its first 10 s, at most 4 MiB both as written and
// once converted for the output, and no more frames than 8 MiB hold while they are converted (as
// 32-bit samples at the buffer's own rate, in as many channels as it or the output has, whichever
// is more), whichever is the least. The bounds keep what a file may claim from deciding
// start-up's time and memory: any sound adds at most some 10 MB and some hundredths of a second.
inline constexpr uint32_t kMaxMixerBufferMs = 10000;
inline constexpr uint32_t kMaxMixerBufferBytes = 4u << 20;
inline constexpr uint32_t kMaxMixerConversionBytes = 8u << 20;

// The sample format of a buffer, as a WAV file describes it (little-endian samples, interleaved).
struct MixerPcmFormat {
    uint16_t formatTag = 0; // kMixerIntegerSamples or kMixerFloatSamples
    uint16_t channels = 0;  // 1 to 8
    uint32_t samplesPerSecond = 0;
    uint16_t blockAlignment = 0; // channels times the bytes of one sample
    uint16_t bitsPerSample = 0;  // bits one sample takes
};

// A playback state as the buffer reports it.
struct MixerBufferStatus {
    bool playing = false;
    bool lost = false;
};

// One user's hold on the shared output; the output closes when the last device is gone.
struct MixerDevice;
// One buffer of samples belonging to a device; it keeps its device alive until destroyed.
struct MixerBuffer;

// Opens (or joins) the shared output; device is null unless the result is Ok. An output that fails
// to open is not tried again for the rest of the run: one line on standard error says why, and
// every later call answers NoDevice at once.
MixerStatus openMixerDevice(MixerDevice*& device);

// Gives up this hold on the output. Buffers still alive keep playing until they are destroyed.
void closeMixerDevice(MixerDevice* device);

// Ends the run's audio once no device is left. SDL's audio stays started after an output that
// failed to open (stopping it waits on SDL's device watcher) and stops here, before the process
// ends, so that no audio thread outlives the run. Idempotent.
void endMixerOutput();

// Asks for the output format. Taken while no buffer exists; the same format is always taken.
MixerStatus setMixerOutputFormat(MixerDevice* device, uint16_t channels, uint32_t samplesPerSecond,
                                 uint16_t bitsPerSample);

// The most bytes a buffer of this format may hold on the open output: whole frames within the
// bounds above. 0 when the format is not taken or no output is open.
uint32_t mixerBufferByteLimit(MixerDevice* device, const MixerPcmFormat& format);

// Makes a buffer of bytes bytes in format (at most mixerBufferByteLimit), filled with zero bytes
// and stopped at position 0; it plays nothing until its first unlock.
MixerStatus createMixerBuffer(MixerDevice* device, const MixerPcmFormat& format, uint32_t bytes,
                              MixerBuffer*& buffer);

// Stops and frees the buffer (null is ignored).
void destroyMixerBuffer(MixerBuffer* buffer);

// Gives the bytes from offset on for writing: region and regionBytes (at most bytes, clipped to
// the end of the buffer). What is written sounds only after unlockMixerBuffer.
MixerStatus lockMixerBuffer(MixerBuffer* buffer, uint32_t offset, uint32_t bytes, uint8_t*& region,
                            uint32_t& regionBytes);

// Takes back the region given by lockMixerBuffer and makes its bytes the ones that play.
MixerStatus unlockMixerBuffer(MixerBuffer* buffer, uint8_t* region, uint32_t regionBytes);

// Plays from the current position to the end, once.
MixerStatus playMixerBuffer(MixerBuffer* buffer);

// Stops playing; the position stays where it was.
MixerStatus stopMixerBuffer(MixerBuffer* buffer);

// Moves the play position to a byte offset (rounded down to a whole sample frame).
MixerStatus setMixerBufferPosition(MixerBuffer* buffer, uint32_t byteOffset);

// Whether the buffer is playing, and whether it has lost its samples.
MixerStatus getMixerBufferStatus(MixerBuffer* buffer, MixerBufferStatus& status);

// Gives a lost buffer its memory back; what it holds then is meaningless until written again.
// BufferLost while that is not possible yet.
MixerStatus restoreMixerBuffer(MixerBuffer* buffer);

// The loudness of everything the output plays, in percent of the samples as they are (0 to 100;
// others are clamped). At 100, the samples reach the output untouched.
void setMixerVolume(int percent);

// Test seam: forgets that the output could not be opened, so the next device tries again (an
// output that fails to open is otherwise not tried again for the rest of the run).
void forgetMixerOutputFailureForTests();

// Test seam: holds (true) or releases (false) the audio thread, so a test can mix by hand.
void holdMixerOutputForTests(bool hold);

// Test seam: mixes the next frames frames into out (interleaved, the output's channels, 32-bit
// samples) exactly as the audio thread would; two channels of zeros when no output is open.
void mixMixerOutputForTests(int32_t* out, int frames);

// Test seam: the open output's format; false when none is open.
bool mixerOutputFormatForTests(int& channels, int& samplesPerSecond, int& bitsPerSample);

// Test seam: the buffer loses its samples now, and the next refusedRestores restores fail.
void loseMixerBufferForTests(MixerBuffer* buffer, int refusedRestores);
