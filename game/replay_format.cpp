/*
 * Turns a ReplayTape into checksummed bytes and back. Encoding appends the fields in order,
 * patches the total size into its slot and only then computes the checksum, which therefore covers
 * the size. Decoding runs from cheap outer tests to the fields: length limit, magic, version,
 * stored size, checksum, then the body through a reader that remembers failure. Encoder and body
 * reader must keep the same field order, and both take the board's shape from the game type.
 */
#include "game/replay_format.h"

#include "game/game_record.h"
#include "game/replay_game.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace {

// The literal's closing NUL is not written: kMagicSize drops it, leaving 17 bytes, so the version
// is at 17, the size at 18, the game type at 22 and the name at 24.
constexpr char kMagic[] = "Brikavela replay\x1A";
constexpr size_t kMagicSize = sizeof kMagic - 1;
constexpr size_t kVersionOffset = kMagicSize;
constexpr size_t kSizeOffset = kVersionOffset + 1;
constexpr size_t kGameTypeOffset = kSizeOffset + 4;
constexpr size_t kNameLengthOffset = kGameTypeOffset + 1;
constexpr size_t kNameOffset = kNameLengthOffset + 1;
constexpr size_t kMaxNameLength = 255;
constexpr size_t kChecksumSize = 4;
// Bytes of every field but the name, the board cells and the events.
constexpr size_t kFixedFieldBytes = kNameOffset + 8 + 4 + 4 + 4 + 4 + 2 + 4 + kChecksumSize;

// Writes numbers low byte first.
class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    void u32(uint32_t v) {
        // 0x01020304 goes out as 04 03 02 01.
        for (int i = 0; i < 4; ++i) {
            out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    void u64(uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
    void bytes(const uint8_t* data, size_t size) {
        // An empty vector's data() may be null, which memcpy must not get even for zero bytes.
        if (size > 0) {
            const size_t at = out_.size();
            out_.resize(at + size);
            // The destination is taken after the resize, which may have moved the buffer.
            std::memcpy(out_.data() + at, data, size);
        }
    }

  private:
    std::vector<uint8_t>& out_;
};

// Reads numbers low byte first; once it runs past the end it stays failed and reads zeros.
class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size, size_t position)
        : data_(data), size_(size), position_(position) {}
    bool take(size_t n) {
        // Comparing with the bytes left, not with position_ + n, keeps a huge n from overflowing;
        // it relies on position_ never exceeding size_.
        if (failed_ || size_ - position_ < n) {
            failed_ = true;
            return false;
        }
        position_ += n;
        return true;
    }
    uint8_t u8() { return take(1) ? data_[position_ - 1] : 0; }
    uint32_t u32() { return take(4) ? littleEndian32(data_ + position_ - 4) : 0; }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    int64_t i64() {
        // Separate statements fix the order of the two reads; inside one expression it would be
        // unspecified.
        const uint64_t low = u32();
        const uint64_t high = u32();
        return static_cast<int64_t>(low | high << 32);
    }
    // Null means failure only: a zero-length span of real data still gives a pointer, so an empty
    // name passes. The pointer looks into the input, so callers copy from it.
    const uint8_t* span(size_t n) { return take(n) ? data_ + position_ - n : nullptr; }
    bool failed() const { return failed_; }
    size_t position() const { return position_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t position_;
    bool failed_ = false;
};

// Entry n is what remains after shifting the eight bits of n through the reflected polynomial. For
// 128, seven shifts leave 1 and the eighth step gives 0xEDB88320.
std::array<uint32_t, 256> makeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < table.size(); ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

bool startsAsReplay(const uint8_t* data, size_t size) {
    return size >= kMagicSize && std::memcmp(data, kMagic, kMagicSize) == 0;
}

// Reads the fields that follow the size up to the player's name; false when cut short.
bool readIdentityStart(ByteReader& in, ReplayIdentity& identity) {
    identity.gameType = static_cast<int8_t>(in.u8());
    const size_t nameLength = in.u8();
    const uint8_t* name = in.span(nameLength);
    if (name == nullptr) {
        return false;
    }
    identity.playerName.assign(reinterpret_cast<const char*>(name), nameLength);
    identity.recordedAt = in.i64();
    return !in.failed();
}

bool validGameType(int8_t type) {
    return type == kClassicMode || type == kColourMode;
}

// Whether every clock the events reach, from the start clock on, stays within 0 .. 2^31 - 1.
bool eventClocksInRange(const std::vector<uint8_t>& events, int32_t startClock) {
    ReplayEventReader reader(events);
    ReplayEvent event;
    // The 64-bit sum lets an overrun be seen instead of wrapping: a start of 2147483000 plus a
    // delta of 1000 gives 2147484000, above the limit of 2147483647.
    int64_t clock = startClock;
    while (reader.next(event)) {
        clock += event.delta;
        if (clock > std::numeric_limits<int32_t>::max()) {
            return false;
        }
    }
    // The loop also stops on a bad event, so the end must have been reached without failure.
    return !reader.failed() && reader.atEnd();
}

// The fields after the size, read and checked; false for anything a replay cannot hold.
bool readBody(ByteReader& in, ReplayTape& tape) {
    ReplayIdentity identity;
    if (!readIdentityStart(in, identity) || !validGameType(identity.gameType) ||
        identity.playerName.find('\0') != std::string::npos) {
        return false;
    }
    tape.gameType = identity.gameType;
    tape.playerName = std::move(identity.playerName);
    tape.recordedAt = identity.recordedAt;
    tape.randomState = in.u32();
    tape.startClock = in.i32();
    tape.end.score = in.i32();
    tape.end.playingTime = in.i32();
    const int columns = in.u8();
    const int rows = in.u8();
    // A failed reader returns zeros, which would pass the sign tests, so failure is asked first.
    // Stored values of 2^31 or more arrive negative and are refused here.
    if (in.failed() || tape.startClock < 0 || tape.end.score < 0 || tape.end.playingTime < 0 ||
        columns != replayEndColumns(tape.gameType) || rows != replayEndRows(tape.gameType)) {
        return false;
    }
    const size_t cells = static_cast<size_t>(columns * rows);
    const uint8_t* board = in.span(cells);
    if (board == nullptr) {
        return false;
    }
    tape.end.board.assign(board, board + cells);
    for (uint8_t cell : tape.end.board) {
        if (cell > kMaxCellColour) {
            return false;
        }
    }
    const size_t eventBytes = in.u32();
    // The span checks the stored length against the bytes left before anything is allocated for
    // it.
    const uint8_t* events = in.span(eventBytes);
    if (events == nullptr) {
        return false;
    }
    tape.events.assign(events, events + eventBytes);
    return eventClocksInRange(tape.events, tape.startClock);
}

} // namespace

uint32_t replayChecksum(const uint8_t* data, size_t size) {
    // Built once, on the first call.
    static const std::array<uint32_t, 256> table = makeCrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    }
    // With the all-ones start, this final inversion makes the checksum of no bytes 0.
    return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> encodeReplay(const ReplayTape& tape) {
    std::vector<uint8_t> out;
    out.reserve(kFixedFieldBytes + tape.playerName.size() + tape.end.board.size() +
                tape.events.size());
    ByteWriter put(out);
    put.bytes(reinterpret_cast<const uint8_t*>(kMagic), kMagicSize);
    put.u8(kReplayFormatVersion);
    put.u32(0); // the size, filled in below
    put.u8(static_cast<uint8_t>(tape.gameType));
    // The length has one byte, so a 300-byte name is cut to its first 255.
    const size_t nameLength = std::min(tape.playerName.size(), kMaxNameLength);
    put.u8(static_cast<uint8_t>(nameLength));
    put.bytes(reinterpret_cast<const uint8_t*>(tape.playerName.data()), nameLength);
    put.u64(static_cast<uint64_t>(tape.recordedAt));
    put.u32(tape.randomState);
    put.u32(static_cast<uint32_t>(tape.startClock));
    put.u32(static_cast<uint32_t>(tape.end.score));
    put.u32(static_cast<uint32_t>(tape.end.playingTime));
    put.u8(static_cast<uint8_t>(replayEndColumns(tape.gameType)));
    put.u8(static_cast<uint8_t>(replayEndRows(tape.gameType)));
    std::vector<uint8_t> board = tape.end.board;
    // Pads a short board with zeros or trims a long one, so the cell count matches the columns and
    // rows just written.
    board.resize(
        static_cast<size_t>(replayEndColumns(tape.gameType) * replayEndRows(tape.gameType)));
    put.bytes(board.data(), board.size());
    put.u32(static_cast<uint32_t>(tape.events.size()));
    put.bytes(tape.events.data(), tape.events.size());
    // Counts the four checksum bytes that are not appended yet.
    const uint32_t size = static_cast<uint32_t>(out.size() + kChecksumSize);
    for (int i = 0; i < 4; ++i) {
        out[kSizeOffset + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    put.u32(replayChecksum(out.data(), out.size()));
    return out;
}

ReplayProblem decodeReplay(const uint8_t* data, size_t size, ReplayTape& tape) {
    if (size > kMaxReplayFileSize) {
        return ReplayProblem::TooLarge;
    }
    if (data == nullptr || !startsAsReplay(data, size) || size <= kVersionOffset) {
        return ReplayProblem::NotAReplay;
    }
    // The version is judged before size and checksum, so a newer format is reported as newer even
    // if its later layout differs.
    const uint8_t version = data[kVersionOffset];
    if (version == 0) {
        return ReplayProblem::NotAReplay;
    }
    if (version > kReplayFormatVersion) {
        return ReplayProblem::NewerVersion;
    }
    // At least 26 bytes are needed, so the subtraction below cannot wrap and the reader's start at
    // 22 lies within its range. Equality refuses both cut files and trailing bytes.
    if (size < kGameTypeOffset + kChecksumSize || littleEndian32(data + kSizeOffset) != size) {
        return ReplayProblem::Damaged;
    }
    const size_t checked = size - kChecksumSize;
    if (replayChecksum(data, checked) != littleEndian32(data + checked)) {
        return ReplayProblem::Damaged;
    }
    ReplayTape read;
    // The reader's range ends before the checksum, so no field can run into it.
    ByteReader in(data, checked, kGameTypeOffset);
    // Bytes left over between the events and the checksum also count as damage.
    if (!readBody(in, read) || in.position() != checked) {
        return ReplayProblem::Damaged;
    }
    tape = std::move(read);
    return ReplayProblem::None;
}
