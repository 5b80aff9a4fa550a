// Numbers stored low byte first, as RIFF and WAV files store them, read from a byte array.
#pragma once

#include <cstdint>

// The 16-bit number stored at bytes.
inline uint16_t littleEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// The 32-bit number stored at bytes.
inline uint32_t littleEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(littleEndian16(bytes)) |
           static_cast<uint32_t>(littleEndian16(bytes + 2)) << 16;
}
