// The audio output of a build without any device: nothing opens, so every sound stays silent.
#include "platform/mixer.h"

#include <algorithm>

// Every function that returns a MixerStatus answers NoDevice, whatever its arguments, and no state
// is kept between calls, so they may come in any order.
MixerStatus openMixerDevice(MixerDevice*& device) {
    device = nullptr;
    return MixerStatus::NoDevice;
}

// Ignores its argument, so the null that openMixerDevice leaves behind can be passed here.
void closeMixerDevice(MixerDevice*) {}

void endMixerOutput() {}

void setMixerVolume(int) {}

MixerStatus setMixerOutputFormat(MixerDevice*, uint16_t, uint32_t, uint16_t) {
    return MixerStatus::NoDevice;
}

uint32_t mixerBufferByteLimit(MixerDevice*, const MixerPcmFormat&) {
    return 0;
}

MixerStatus createMixerBuffer(MixerDevice*, const MixerPcmFormat&, uint32_t, MixerBuffer*& buffer) {
    buffer = nullptr;
    return MixerStatus::NoDevice;
}

void destroyMixerBuffer(MixerBuffer*) {}

MixerStatus lockMixerBuffer(MixerBuffer*, uint32_t, uint32_t, uint8_t*& region,
                            uint32_t& regionBytes) {
    region = nullptr;
    // Zero goes with the null region: a copy bounded by this count touches no memory.
    regionBytes = 0;
    return MixerStatus::NoDevice;
}

MixerStatus unlockMixerBuffer(MixerBuffer*, uint8_t*, uint32_t) {
    return MixerStatus::NoDevice;
}

MixerStatus playMixerBuffer(MixerBuffer*) {
    return MixerStatus::NoDevice;
}

MixerStatus stopMixerBuffer(MixerBuffer*) {
    return MixerStatus::NoDevice;
}

MixerStatus setMixerBufferPosition(MixerBuffer*, uint32_t) {
    return MixerStatus::NoDevice;
}

MixerStatus getMixerBufferStatus(MixerBuffer*, MixerBufferStatus& status) {
    // Resets the caller's struct, so nothing from an earlier query survives the failure.
    status = {};
    return MixerStatus::NoDevice;
}

MixerStatus restoreMixerBuffer(MixerBuffer*) {
    return MixerStatus::NoDevice;
}

void forgetMixerOutputFailureForTests() {}

void holdMixerOutputForTests(bool) {}

void mixMixerOutputForTests(int32_t* out, int frames) {
    // Two values per frame, so 3 frames clear 6; out must have room for them, and frames must not
    // be negative, as the cast would make it huge.
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0);
}

bool mixerOutputFormatForTests(int&, int&, int&) {
    // The three references stay unwritten; their values mean nothing after false.
    return false;
}

void loseMixerBufferForTests(MixerBuffer*, int) {}
