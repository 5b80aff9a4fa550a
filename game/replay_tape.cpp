#include "game/replay_tape.h"

namespace {

// The first byte of an event. Below kWideStep: a step with unchanged inputs, the byte its delta.
// From kStepWithInputs: a step whose inputs are the low six bits. Then one byte for each of the
// rest; each of those is followed by its delta, seven bits a byte, low bits first.
constexpr uint8_t kWideStep = 0x80;
constexpr uint8_t kStepWithInputs = 0x80;
constexpr uint8_t kStepWithInputsEnd = 0xC0;
constexpr uint8_t kLongStep = 0xC0;
constexpr uint8_t kExpire = 0xC1;
constexpr uint8_t kResume = 0xC2;

constexpr uint8_t kDeltaMore = 0x80;
constexpr uint8_t kDeltaBits = 0x7F;
constexpr int kDeltaShift = 7;
// A 32-bit delta takes at most five bytes, the last holding its top four bits.
constexpr int kMaxDeltaBytes = 5;
constexpr uint8_t kLastDeltaByteLimit = 0x0F;

} // namespace

void ReplayEventWriter::addDelta(uint32_t delta) {
    while (delta >= kDeltaMore) {
        out_.push_back(static_cast<uint8_t>((delta & kDeltaBits) | kDeltaMore));
        delta >>= kDeltaShift;
    }
    out_.push_back(static_cast<uint8_t>(delta));
}

void ReplayEventWriter::add(const ReplayEvent& event) {
    switch (event.kind) {
    case ReplayEvent::Update:
        if (event.inputs) {
            out_.push_back(
                static_cast<uint8_t>(kStepWithInputs | (*event.inputs & kReplayInputBits)));
            addDelta(event.delta);
        } else if (event.delta < kWideStep) {
            out_.push_back(static_cast<uint8_t>(event.delta));
        } else {
            out_.push_back(kLongStep);
            addDelta(event.delta);
        }
        break;
    case ReplayEvent::Expire:
        out_.push_back(kExpire);
        addDelta(event.delta);
        break;
    case ReplayEvent::Resume:
        out_.push_back(kResume);
        addDelta(event.delta);
        break;
    }
}

// Only the shortest form of a delta is read: every event has one way of being written.
bool ReplayEventReader::readDelta(uint32_t& delta) {
    delta = 0;
    for (int i = 0; i < kMaxDeltaBytes; ++i) {
        if (position_ == size_) {
            return false;
        }
        const uint8_t byte = data_[position_++];
        const bool last = (byte & kDeltaMore) == 0;
        if (i == kMaxDeltaBytes - 1 && (!last || byte > kLastDeltaByteLimit)) {
            return false;
        }
        delta |= static_cast<uint32_t>(byte & kDeltaBits) << (kDeltaShift * i);
        if (last) {
            return i == 0 || byte != 0;
        }
    }
    return false;
}

bool ReplayEventReader::next(ReplayEvent& event) {
    if (failed_ || position_ == size_) {
        return false;
    }
    const uint8_t first = data_[position_++];
    event = ReplayEvent{};
    if (first < kWideStep) {
        event.delta = first;
        return true;
    }
    bool read = false;
    if (first < kStepWithInputsEnd) {
        event.inputs = static_cast<uint8_t>(first & kReplayInputBits);
        read = readDelta(event.delta);
    } else if (first == kLongStep) {
        read = readDelta(event.delta) && event.delta >= kWideStep;
    } else if (first == kExpire) {
        event.kind = ReplayEvent::Expire;
        read = readDelta(event.delta);
    } else if (first == kResume) {
        event.kind = ReplayEvent::Resume;
        read = readDelta(event.delta);
    }
    failed_ = !read;
    return read;
}

bool replayEventsWellFormed(const std::vector<uint8_t>& events) {
    ReplayEventReader reader(events);
    ReplayEvent event;
    while (reader.next(event)) {
    }
    return !reader.failed() && reader.atEnd();
}
