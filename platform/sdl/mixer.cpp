// The shared audio output over one SDL audio device, with buffers mixed on SDL's audio thread.
#include "platform/mixer.h"

#include "platform/clock.h"
#include "platform/little_endian.h"
#include "platform/sdl/alsa_messages.h"
#include "platform/sdl/mixer_upkeep.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

struct MixerDevice {
    int references = 1; // the owner's hold plus one per live buffer
    bool closed = false;
};

struct MixerBuffer {
    MixerDevice* device = nullptr;
    MixerPcmFormat format;
    std::vector<uint8_t> bytes; // the samples as written, in the buffer's own format
    bool locked = false;
    bool lost = false;
    int refusedRestores = 0;
    // Shared with the audio thread, changed only under the output lock:
    std::vector<int32_t> frames; // bytes converted to the output format at the last unlock
    size_t frameCount = 0;
    size_t playFrame = 0;
    bool playing = false;
};

namespace {

// 512 frames at 44,100 Hz: under 12 ms between a key press and its sound.
constexpr Uint16 kOutputSampleFrames = 512;
constexpr uint16_t kDefaultChannels = 2;
constexpr uint32_t kDefaultSamplesPerSecond = 44100;
constexpr uint16_t kDefaultBitsPerSample = 32;
constexpr uint16_t kMaxChannels = 8;
constexpr uint32_t kMinSamplesPerSecond = 1000;
constexpr uint32_t kMaxSamplesPerSecond = 384000;
constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr size_t kOutputSampleBytes = sizeof(int32_t);
// What a lost buffer holds until it is written again.
constexpr uint8_t kLostMemoryByte = 0x55;

// An output that went away, opened again on a thread of its own: the thread touches nothing of
// the output's but what it hands back once done.
struct Reopening {
    std::thread worker;
    std::atomic<bool> done{false};
    SDL_AudioDeviceID id = 0; // what the worker opened (0: nothing), set before done
    int64_t nextAttemptMs = 0;
};

struct Output {
    SDL_AudioDeviceID id = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint16_t bitsPerSample = 0;
    int devices = 0;                   // live MixerDevice objects
    std::vector<MixerBuffer*> buffers; // read by the audio thread
    std::vector<int32_t> scratch;      // mixing room for 8- and 16-bit output
    bool held = false;
    bool openFailed = false;   // the run's one attempt to open the output failed
    bool audioStarted = false; // SDL's audio is started, with or without an open output
    bool lost = false;         // the output went away; it is tried again now and then
    Reopening reopening;
};

// Never destroyed: a sound released during static clean-up still finds the output's state.
Output& output() {
    static Output* shared = new Output;
    return *shared;
}

// Keeps the audio thread out while the main thread changes what it reads.
class OutputLock {
  public:
    OutputLock() : id_(output().id) {
        if (id_ != 0) {
            SDL_LockAudioDevice(id_);
        }
    }
    ~OutputLock() {
        if (id_ != 0) {
            SDL_UnlockAudioDevice(id_);
        }
    }
    OutputLock(const OutputLock&) = delete;
    OutputLock& operator=(const OutputLock&) = delete;

  private:
    SDL_AudioDeviceID id_;
};

int32_t saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The volume in percent, read by the audio thread.
constexpr int kFullVolume = 100;
std::atomic<int> mixerVolume{kFullVolume};

// Scales mixed samples to the volume; at full volume they stay as they are.
void applyVolume(int32_t* samples, size_t count) {
    const int volume = mixerVolume.load(std::memory_order_relaxed);
    if (volume == kFullVolume) {
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<int32_t>(int64_t{samples[i]} * volume / kFullVolume);
    }
}

// Adds every playing buffer's next frames into out; buffers that reach their end stop.
void mixPlayingBuffers(Output& o, int32_t* out, size_t frames) {
    size_t samples = frames * o.channels;
    std::fill(out, out + samples, 0);
    for (MixerBuffer* buffer : o.buffers) {
        if (!buffer->playing) {
            continue;
        }
        size_t take = std::min(frames, buffer->frameCount - buffer->playFrame);
        const int32_t* from = buffer->frames.data() + buffer->playFrame * o.channels;
        for (size_t i = 0; i < take * o.channels; ++i) {
            out[i] = saturate(static_cast<int64_t>(out[i]) + from[i]);
        }
        buffer->playFrame += take;
        if (buffer->playFrame >= buffer->frameCount) {
            buffer->playing = false;
        }
    }
    applyVolume(out, samples);
}

size_t outputSampleBytes(const Output& o) {
    return o.bitsPerSample / 8u;
}

// Turns 32-bit mixed samples into the output's own sample size.
void narrowSamples(const int32_t* mixed, size_t samples, uint16_t bits, uint8_t* out) {
    if (bits == 16) {
        auto* to = reinterpret_cast<int16_t*>(out);
        for (size_t i = 0; i < samples; ++i) {
            to[i] = static_cast<int16_t>(mixed[i] >> 16);
        }
        return;
    }
    for (size_t i = 0; i < samples; ++i) {
        out[i] = static_cast<uint8_t>((mixed[i] >> 24) + 128);
    }
}

// SDL's audio thread, with the output lock held by SDL. Allocates nothing.
void SDLCALL fillOutput(void*, Uint8* stream, int length) {
    Output& o = output();
    size_t frameBytes = o.channels * outputSampleBytes(o);
    size_t frames = static_cast<size_t>(length) / frameBytes;
    if (o.bitsPerSample == 32) {
        mixPlayingBuffers(o, reinterpret_cast<int32_t*>(stream), frames);
        return;
    }
    size_t room = o.scratch.size() / o.channels;
    for (size_t done = 0; done < frames;) {
        size_t step = std::min(room, frames - done);
        mixPlayingBuffers(o, o.scratch.data(), step);
        narrowSamples(o.scratch.data(), step * o.channels, o.bitsPerSample,
                      stream + done * frameBytes);
        done += step;
    }
}

SDL_AudioFormat sdlSampleFormat(uint16_t bitsPerSample) {
    switch (bitsPerSample) {
    case 8:
        return AUDIO_U8;
    case 16:
        return AUDIO_S16SYS;
    default:
        return AUDIO_S32SYS;
    }
}

// What SDL's converter is handed for the buffer's samples. It takes neither 24-bit samples nor
// 64-bit floats: those are widened to 32-bit integers and narrowed to 32-bit floats first.
SDL_AudioFormat converterInputFormat(const MixerPcmFormat& f) {
    if (f.formatTag == kMixerFloatSamples) {
        return AUDIO_F32LSB;
    }
    switch (f.bitsPerSample) {
    case 8:
        return AUDIO_U8;
    case 16:
        return AUDIO_S16LSB;
    default:
        return AUDIO_S32LSB;
    }
}

void storeLittleEndian32(uint32_t value, uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// A float sample from a file, made safe for the converter: NaN is silence and everything else is
// held to full scale, so no infinity or huge value runs through its filters.
float playableFloat(double value) {
    if (std::isnan(value)) {
        return 0.0f;
    }
    return static_cast<float>(std::clamp(value, -1.0, 1.0));
}

// Writes samples samples of the buffer's format from in to out in converterInputFormat.
void prepareConverterInput(const MixerPcmFormat& f, const uint8_t* in, size_t samples,
                           uint8_t* out) {
    if (f.formatTag == kMixerFloatSamples) {
        for (size_t i = 0; i < samples; ++i) {
            double value = 0;
            if (f.bitsPerSample == 64) {
                uint64_t bits = static_cast<uint64_t>(littleEndian32(in + 8 * i)) |
                                static_cast<uint64_t>(littleEndian32(in + 8 * i + 4)) << 32;
                value = std::bit_cast<double>(bits);
            } else {
                value = std::bit_cast<float>(littleEndian32(in + 4 * i));
            }
            storeLittleEndian32(std::bit_cast<uint32_t>(playableFloat(value)), out + 4 * i);
        }
        return;
    }
    if (f.bitsPerSample == 24) {
        // The three bytes become the top of a 32-bit sample: the same level, eight more bits.
        for (size_t i = 0; i < samples; ++i) {
            out[4 * i] = 0;
            std::memcpy(out + 4 * i + 1, in + 3 * i, 3);
        }
        return;
    }
    std::memcpy(out, in, samples * (f.bitsPerSample / 8u));
}

bool validOutputFormat(uint16_t channels, uint32_t samplesPerSecond, uint16_t bitsPerSample) {
    return channels >= 1 && channels <= kMaxChannels && samplesPerSecond >= kMinSamplesPerSecond &&
           samplesPerSecond <= kMaxSamplesPerSecond &&
           (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 32);
}

// Opens the SDL device in exactly this format (SDL converts for the hardware if it must), paused;
// 0 when it cannot be opened, and SDL_GetError() says why.
SDL_AudioDeviceID openSdlOutput(uint16_t channels, uint32_t samplesPerSecond,
                                uint16_t bitsPerSample) {
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(samplesPerSecond);
    wanted.format = sdlSampleFormat(bitsPerSample);
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = kOutputSampleFrames;
    wanted.callback = fillOutput;
    SDL_AudioSpec obtained{};
    // Without a sound card alsa-lib prints a screenful on its own; SDL's one reason is enough.
    QuietAlsaMessages quiet;
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

// Opens the output in this format. On failure SDL_GetError() says why.
bool openOutputDevice(Output& o, uint16_t channels, uint32_t samplesPerSecond,
                      uint16_t bitsPerSample) {
    const SDL_AudioDeviceID id = openSdlOutput(channels, samplesPerSecond, bitsPerSample);
    if (id == 0) {
        return false;
    }
    o.channels = channels;
    o.samplesPerSecond = samplesPerSecond;
    o.bitsPerSample = bitsPerSample;
    o.scratch.assign(static_cast<size_t>(kOutputSampleFrames) * channels, 0);
    o.id = id;
    SDL_PauseAudioDevice(id, o.held ? 1 : 0);
    return true;
}

// The one line a run without sound prints.
void reportNoSound() {
    std::fprintf(stderr, "brikavela: no sound: %s\n", SDL_GetError());
}

// Stops SDL's audio if it is started.
void stopAudio(Output& o) {
    if (o.audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        o.audioStarted = false;
    }
}

// Starts SDL's audio and opens the output in the format the menu sounds ask for.
bool startOutput(Output& o) {
    if (!o.audioStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reportNoSound();
            return false;
        }
        o.audioStarted = true;
    }
    if (!openOutputDevice(o, kDefaultChannels, kDefaultSamplesPerSecond, kDefaultBitsPerSample)) {
        reportNoSound();
        // SDL's audio stays started without an output until the run ends: stopping it here would
        // wait for its device-watching thread to wake (up to a tenth of a second, seen before the
        // first frame on machines without a sound card).
        return false;
    }
    return true;
}

// Waits for an attempt to open a lost output again, and closes what it opened.
void endReopening(Output& o) {
    Reopening& r = o.reopening;
    if (r.worker.joinable()) {
        r.worker.join();
    }
    if (r.done && r.id != 0) {
        SDL_CloseAudioDevice(r.id);
    }
    r.done = false;
    r.id = 0;
    o.lost = false;
}

void closeOutputDevice(Output& o) {
    endReopening(o);
    if (o.id != 0) {
        SDL_CloseAudioDevice(o.id);
        o.id = 0;
    }
}

void releaseDeviceReference(MixerDevice* device) {
    if (--device->references > 0) {
        return;
    }
    delete device;
    Output& o = output();
    if (--o.devices == 0) {
        closeOutputDevice(o);
        stopAudio(o);
    }
}

bool usable(const MixerDevice* device) {
    return device != nullptr && !device->closed;
}

bool takenSampleSize(const MixerPcmFormat& f) {
    if (f.formatTag == kMixerIntegerSamples) {
        return f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 ||
               f.bitsPerSample == 32;
    }
    return f.formatTag == kMixerFloatSamples && (f.bitsPerSample == 32 || f.bitsPerSample == 64);
}

bool takenWaveFormat(const MixerPcmFormat& f) {
    return takenSampleSize(f) && f.channels >= 1 && f.channels <= kMaxChannels &&
           f.blockAlignment == f.channels * (f.bitsPerSample / 8) &&
           f.samplesPerSecond >= kMinSamplesPerSecond && f.samplesPerSecond <= kMaxSamplesPerSecond;
}

// Frames of the buffer's format within every bound: time, bytes as written, bytes while converted,
// bytes converted. The converter works on 32-bit float samples at the buffer's rate, widened to
// the output's channels before it resamples when the buffer has fewer; so its memory grows with
// the source frames, not with the bytes they take in the file (8-bit mono at 384 kHz takes a
// byte a frame and eight in the converter).
uint64_t frameLimit(const Output& o, const MixerPcmFormat& f) {
    uint64_t byTime = uint64_t{f.samplesPerSecond} * kMaxMixerBufferMs / kMillisecondsPerSecond;
    uint64_t byBytes = kMaxMixerBufferBytes / f.blockAlignment;
    uint64_t byConversion =
        kMaxMixerConversionBytes / (uint64_t{std::max(f.channels, o.channels)} * sizeof(float));
    // Conversion gives about frames * output rate / rate frames; one is kept spare for rounding.
    uint64_t outputFrames = kMaxMixerBufferBytes / (uint64_t{o.channels} * kOutputSampleBytes) - 1;
    uint64_t byConverted = outputFrames * f.samplesPerSecond / o.samplesPerSecond;
    return std::min({byTime, byBytes, byConversion, byConverted});
}

// Converts the buffer's bytes into 32-bit frames of the output format, built here on the calling
// thread so that the audio thread never waits for an allocation. All sizes are 64-bit; the
// bound on a buffer keeps them far below what SDL's int lengths hold. SDL asks for room for the
// worst case of every step at once; what it never writes is left untouched, so takes no memory.
MixerStatus convertForOutput(const Output& o, const MixerBuffer& buffer,
                             std::vector<int32_t>& frames) {
    const MixerPcmFormat& f = buffer.format;
    frames.clear();
    uint64_t sourceFrames = buffer.bytes.size() / f.blockAlignment;
    if (sourceFrames == 0) {
        return MixerStatus::Ok; // less than one frame: nothing sounds
    }
    SDL_AudioFormat inputFormat = converterInputFormat(f);
    uint64_t samples = sourceFrames * f.channels;
    uint64_t inputBytes = samples * (SDL_AUDIO_BITSIZE(inputFormat) / 8u);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, inputFormat, static_cast<Uint8>(f.channels),
                          static_cast<int>(f.samplesPerSecond), AUDIO_S32SYS,
                          static_cast<Uint8>(o.channels),
                          static_cast<int>(o.samplesPerSecond)) < 0) {
        return MixerStatus::BadFormat;
    }
    uint64_t workBytes = inputBytes * static_cast<uint64_t>(std::max(cvt.len_mult, 1));
    if (workBytes > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
        return MixerStatus::OutOfMemory;
    }
    std::unique_ptr<int32_t[]> work(
        new int32_t[(workBytes + kOutputSampleBytes - 1) / kOutputSampleBytes]);
    auto* workBytesStart = reinterpret_cast<uint8_t*>(work.get());
    prepareConverterInput(f, buffer.bytes.data(), samples, workBytesStart);
    uint64_t resultBytes = inputBytes;
    if (cvt.needed != 0) {
        cvt.buf = workBytesStart;
        cvt.len = static_cast<int>(inputBytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            return MixerStatus::BadFormat;
        }
        resultBytes = static_cast<uint64_t>(cvt.len_cvt);
    }
    uint64_t outputFrames =
        std::min(resultBytes, uint64_t{kMaxMixerBufferBytes}) / (kOutputSampleBytes * o.channels);
    frames.assign(work.get(), work.get() + outputFrames * o.channels);
    return MixerStatus::Ok;
}

// Makes the buffer's bytes the ones that play.
MixerStatus publishSamples(MixerBuffer& buffer) {
    Output& o = output();
    // While the output is away its format stays: the samples are ready when it comes back.
    if (o.id == 0 && !o.lost) {
        return MixerStatus::NoDevice;
    }
    std::vector<int32_t> frames;
    MixerStatus converted = convertForOutput(o, buffer, frames);
    if (converted != MixerStatus::Ok) {
        return converted;
    }
    OutputLock lock;
    buffer.frames.swap(frames);
    buffer.frameCount = buffer.frames.size() / o.channels;
    buffer.playFrame = std::min(buffer.playFrame, buffer.frameCount);
    return MixerStatus::Ok;
}

// The output went away: nothing plays from it any more, and it is closed until it can be opened
// again. What was playing is cut off, as a sound cut by the loss would be.
void noteOutputLost(Output& o) {
    {
        OutputLock lock;
        for (MixerBuffer* buffer : o.buffers) {
            buffer->playing = false;
        }
    }
    SDL_CloseAudioDevice(o.id);
    o.id = 0;
    o.lost = true;
    o.reopening.nextAttemptMs = processClockMs() + kMixerReopenIntervalMs;
    std::fprintf(stderr,
                 "brikavela: the sound output went away; the game plays on without sound and "
                 "tries to open it again every %lld seconds\n",
                 static_cast<long long>(kMixerReopenIntervalMs / 1000));
}

// Takes the output an attempt opened again; the buffers' samples, converted for this very format,
// sound from it at once.
void takeReopenedOutput(Output& o, SDL_AudioDeviceID id) {
    o.id = id;
    o.lost = false;
    SDL_PauseAudioDevice(id, o.held ? 1 : 0);
    std::fprintf(stderr, "brikavela: the sound output is back\n");
}

} // namespace

void tendMixerOutput() {
    Output& o = output();
    if (o.id != 0) {
        if (SDL_GetAudioDeviceStatus(o.id) == SDL_AUDIO_STOPPED) {
            noteOutputLost(o);
        }
        return;
    }
    if (!o.lost) {
        return;
    }
    Reopening& r = o.reopening;
    if (r.worker.joinable()) {
        if (!r.done) {
            return;
        }
        r.worker.join();
        const SDL_AudioDeviceID id = r.id;
        r.done = false;
        r.id = 0;
        if (id != 0) {
            takeReopenedOutput(o, id);
        } else {
            r.nextAttemptMs = processClockMs() + kMixerReopenIntervalMs;
        }
        return;
    }
    if (processClockMs() < r.nextAttemptMs) {
        return;
    }
    r.worker =
        std::thread([&r, channels = o.channels, rate = o.samplesPerSecond, bits = o.bitsPerSample] {
            r.id = openSdlOutput(channels, rate, bits);
            r.done = true;
        });
}

MixerStatus openMixerDevice(MixerDevice*& device) {
    device = nullptr;
    Output& o = output();
    if (o.devices == 0) {
        if (o.openFailed) {
            return MixerStatus::NoDevice;
        }
        if (!startOutput(o)) {
            o.openFailed = true;
            return MixerStatus::NoDevice;
        }
    } else if (o.id == 0) {
        return MixerStatus::NoDevice;
    }
    device = new MixerDevice;
    ++o.devices;
    return MixerStatus::Ok;
}

void endMixerOutput() {
    Output& o = output();
    if (o.devices == 0) {
        stopAudio(o);
    }
}

void setMixerVolume(int percent) {
    mixerVolume.store(std::clamp(percent, 0, kFullVolume), std::memory_order_relaxed);
}

void closeMixerDevice(MixerDevice* device) {
    if (!usable(device)) {
        return;
    }
    device->closed = true;
    releaseDeviceReference(device);
}

MixerStatus setMixerOutputFormat(MixerDevice* device, uint16_t channels, uint32_t samplesPerSecond,
                                 uint16_t bitsPerSample) {
    Output& o = output();
    if (!usable(device)) {
        return MixerStatus::InvalidCall;
    }
    if (o.id == 0) {
        return MixerStatus::NoDevice;
    }
    if (!validOutputFormat(channels, samplesPerSecond, bitsPerSample)) {
        return MixerStatus::BadFormat;
    }
    if (channels == o.channels && samplesPerSecond == o.samplesPerSecond &&
        bitsPerSample == o.bitsPerSample) {
        return MixerStatus::Ok;
    }
    if (!o.buffers.empty()) {
        return MixerStatus::InvalidCall;
    }
    const uint16_t previousChannels = o.channels;
    const uint32_t previousSamplesPerSecond = o.samplesPerSecond;
    const uint16_t previousBitsPerSample = o.bitsPerSample;
    closeOutputDevice(o);
    if (openOutputDevice(o, channels, samplesPerSecond, bitsPerSample)) {
        return MixerStatus::Ok;
    }
    if (openOutputDevice(o, previousChannels, previousSamplesPerSecond, previousBitsPerSample)) {
        return MixerStatus::BadFormat;
    }
    reportNoSound();
    return MixerStatus::NoDevice;
}

uint32_t mixerBufferByteLimit(MixerDevice* device, const MixerPcmFormat& format) {
    const Output& o = output();
    if (!usable(device) || o.id == 0 || !takenWaveFormat(format)) {
        return 0;
    }
    return static_cast<uint32_t>(frameLimit(o, format) * format.blockAlignment);
}

MixerStatus createMixerBuffer(MixerDevice* device, const MixerPcmFormat& format, uint32_t bytes,
                              MixerBuffer*& buffer) {
    buffer = nullptr;
    Output& o = output();
    if (!usable(device)) {
        return MixerStatus::InvalidCall;
    }
    if (o.id == 0) {
        return MixerStatus::NoDevice;
    }
    if (!takenWaveFormat(format) || bytes == 0 || bytes > mixerBufferByteLimit(device, format)) {
        return MixerStatus::BadFormat;
    }
    // Nothing is converted yet: the samples are converted once, when they are first written.
    auto* made = new MixerBuffer;
    made->device = device;
    made->format = format;
    made->bytes.assign(bytes, 0);
    ++device->references;
    {
        OutputLock lock;
        o.buffers.push_back(made);
    }
    buffer = made;
    return MixerStatus::Ok;
}

void destroyMixerBuffer(MixerBuffer* buffer) {
    if (buffer == nullptr) {
        return;
    }
    Output& o = output();
    {
        OutputLock lock;
        o.buffers.erase(std::remove(o.buffers.begin(), o.buffers.end(), buffer), o.buffers.end());
    }
    MixerDevice* device = buffer->device;
    delete buffer;
    releaseDeviceReference(device);
}

MixerStatus lockMixerBuffer(MixerBuffer* buffer, uint32_t offset, uint32_t bytes, uint8_t*& region,
                            uint32_t& regionBytes) {
    region = nullptr;
    regionBytes = 0;
    if (buffer == nullptr || buffer->locked || offset >= buffer->bytes.size()) {
        return MixerStatus::InvalidCall;
    }
    if (buffer->lost) {
        return MixerStatus::BufferLost;
    }
    buffer->locked = true;
    region = buffer->bytes.data() + offset;
    regionBytes = static_cast<uint32_t>(
        std::min<size_t>(bytes, buffer->bytes.size() - static_cast<size_t>(offset)));
    return MixerStatus::Ok;
}

MixerStatus unlockMixerBuffer(MixerBuffer* buffer, uint8_t* region, uint32_t regionBytes) {
    if (buffer == nullptr || !buffer->locked || region == nullptr ||
        region < buffer->bytes.data() ||
        regionBytes > buffer->bytes.size() - static_cast<size_t>(region - buffer->bytes.data())) {
        return MixerStatus::InvalidCall;
    }
    buffer->locked = false;
    return publishSamples(*buffer);
}

MixerStatus playMixerBuffer(MixerBuffer* buffer) {
    if (buffer == nullptr) {
        return MixerStatus::InvalidCall;
    }
    if (buffer->lost) {
        return MixerStatus::BufferLost;
    }
    if (output().id == 0) {
        return MixerStatus::NoDevice;
    }
    OutputLock lock;
    buffer->playing = buffer->playFrame < buffer->frameCount;
    return MixerStatus::Ok;
}

MixerStatus stopMixerBuffer(MixerBuffer* buffer) {
    if (buffer == nullptr) {
        return MixerStatus::InvalidCall;
    }
    OutputLock lock;
    buffer->playing = false;
    return MixerStatus::Ok;
}

MixerStatus setMixerBufferPosition(MixerBuffer* buffer, uint32_t byteOffset) {
    if (buffer == nullptr) {
        return MixerStatus::InvalidCall;
    }
    const MixerPcmFormat& f = buffer->format;
    uint64_t sourceFrame = byteOffset / f.blockAlignment;
    uint64_t frame = sourceFrame * output().samplesPerSecond / f.samplesPerSecond;
    OutputLock lock;
    buffer->playFrame = static_cast<size_t>(std::min<uint64_t>(frame, buffer->frameCount));
    return MixerStatus::Ok;
}

MixerStatus getMixerBufferStatus(MixerBuffer* buffer, MixerBufferStatus& status) {
    status = {};
    if (buffer == nullptr) {
        return MixerStatus::InvalidCall;
    }
    OutputLock lock;
    status.playing = buffer->playing;
    status.lost = buffer->lost;
    return MixerStatus::Ok;
}

MixerStatus restoreMixerBuffer(MixerBuffer* buffer) {
    if (buffer == nullptr) {
        return MixerStatus::InvalidCall;
    }
    if (!buffer->lost) {
        return MixerStatus::Ok;
    }
    if (buffer->refusedRestores > 0) {
        --buffer->refusedRestores;
        return MixerStatus::BufferLost;
    }
    buffer->lost = false;
    return MixerStatus::Ok;
}

void forgetMixerOutputFailureForTests() {
    output().openFailed = false;
}

void holdMixerOutputForTests(bool hold) {
    Output& o = output();
    o.held = hold;
    if (o.id != 0) {
        SDL_PauseAudioDevice(o.id, hold ? 1 : 0);
    }
}

void mixMixerOutputForTests(int32_t* out, int frames) {
    Output& o = output();
    if (o.id == 0) {
        std::fill(out, out + static_cast<size_t>(frames) * kDefaultChannels, 0);
        return;
    }
    OutputLock lock;
    mixPlayingBuffers(o, out, static_cast<size_t>(frames));
}

bool mixerOutputFormatForTests(int& channels, int& samplesPerSecond, int& bitsPerSample) {
    const Output& o = output();
    if (o.id == 0) {
        return false;
    }
    channels = o.channels;
    samplesPerSecond = static_cast<int>(o.samplesPerSecond);
    bitsPerSample = o.bitsPerSample;
    return true;
}

void loseMixerBufferForTests(MixerBuffer* buffer, int refusedRestores) {
    if (buffer == nullptr) {
        return;
    }
    OutputLock lock;
    buffer->lost = true;
    buffer->playing = false;
    buffer->refusedRestores = refusedRestores;
    std::fill(buffer->bytes.begin(), buffer->bytes.end(), kLostMemoryByte);
}
