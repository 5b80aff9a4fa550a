// A recorded game: what it takes to play it again, its events packed small, and its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the game's update step reads besides the game record and the clock, as bits of one byte:
// the key-table entries of Escape and of the record's four keys, and windowActive.
constexpr uint8_t kReplayEscapeBit = 1 << 0;
constexpr uint8_t kReplayLeftBit = 1 << 1;
constexpr uint8_t kReplayRightBit = 1 << 2;
constexpr uint8_t kReplayDownBit = 1 << 3;
constexpr uint8_t kReplayRotateBit = 1 << 4;
constexpr uint8_t kReplayActiveBit = 1 << 5;
constexpr uint8_t kReplayInputBits = 0x3F;

// One happening of a recorded game, in the order they happened.
struct ReplayEvent {
    enum Kind : uint8_t {
        Update, // an update step that changed the game
        Expire, // a frame that let messages leave the log
        Resume, // the game came back from the menu
    };
    Kind kind = Update;
    // Milliseconds of the clock since the event before (since the start for the first one).
    uint32_t delta = 0;
    // Update: the inputs the step saw, when they differ from what the update before left.
    std::optional<uint8_t> inputs;

    bool operator==(const ReplayEvent&) const = default;
};

// How a game ended, as the replay checks it at the end of playback.
struct ReplayEnd {
    int32_t score = 0;
    int32_t playingTime = 0; // milliseconds
    // Board cells of the rows the game screen shows (the well and the rows above it), row by row
    // from the bottom, each row from the left.
    std::vector<uint8_t> board;

    bool operator==(const ReplayEnd&) const = default;
};

// One whole recorded game, from its start to its end, and whose result it is.
struct ReplayTape {
    int8_t gameType = 0;         // 0 classic, 1 colour
    uint32_t randomState = 0;    // the random generator's state when the game started
    int32_t startClock = 0;      // frameClock when the game started
    std::vector<uint8_t> events; // the events, packed by ReplayEventWriter
    ReplayEnd end;               // the end the game reached
    std::string playerName;      // the name the result was recorded with (Windows-1251)
    int64_t recordedAt = 0;      // when the result was recorded: milliseconds since 1970 (UTC)

    bool operator==(const ReplayTape&) const = default;
};

// Packs events one after another: a step with unchanged inputs less than 128 ms after the event
// before takes one byte, most others two or three.
class ReplayEventWriter {
  public:
    explicit ReplayEventWriter(std::vector<uint8_t>& out) : out_(out) {}
    void add(const ReplayEvent& event);

  private:
    void addDelta(uint32_t delta);
    std::vector<uint8_t>& out_;
};

// Unpacks events written by ReplayEventWriter.
class ReplayEventReader {
  public:
    ReplayEventReader() = default;
    ReplayEventReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit ReplayEventReader(const std::vector<uint8_t>& bytes)
        : ReplayEventReader(bytes.data(), bytes.size()) {}

    // The next event into `event`; false at the end of the bytes, and for bytes that are not an
    // event (then failed() is true).
    bool next(ReplayEvent& event);
    // True once bytes that are not an event were met.
    bool failed() const { return failed_; }
    // True when every byte has been read.
    bool atEnd() const { return position_ == size_; }
    // Bytes read so far.
    size_t position() const { return position_; }

  private:
    bool readDelta(uint32_t& delta);
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
    bool failed_ = false;
};

// True when the bytes are events from the first byte to the last.
bool replayEventsWellFormed(const std::vector<uint8_t>& events);
