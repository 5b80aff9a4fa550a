#include "tests/fuzz/replay_sealing.h"

#include "game/replay_format.h"

namespace {

// Where the size field stands, and the bytes a sealed file needs at least.
constexpr size_t kSizeOffset = 18;
constexpr size_t kChecksumSize = 4;
constexpr size_t kSealable = kSizeOffset + 4 + kChecksumSize;

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

bool sealReplay(std::vector<uint8_t>& bytes) {
    if (bytes.size() < kSealable) {
        return false;
    }
    put32(bytes, kSizeOffset, static_cast<uint32_t>(bytes.size()));
    const size_t checked = bytes.size() - kChecksumSize;
    put32(bytes, checked, replayChecksum(bytes.data(), checked));
    return true;
}
