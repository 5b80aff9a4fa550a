// Which WAV sample encodings the menu sounds play, and how a format record describes them to the
// mixer: plain PCM, IEEE float, and the extensible header that carries either.
#pragma once

#include "platform/mixer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Format tags besides plain PCM (kWaveFormatPcm): 32 or 64-bit floats, and the extensible header
// whose sub-format says what the samples are. Every other tag names a compressed encoding (ADPCM,
// mu-law, A-law, GSM, MP3 ...), which is not played.
inline constexpr uint16_t kWaveFormatIeeeFloat = 3;
inline constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// Extra bytes of an extensible record: valid bits per sample (2), channel mask (4), sub-format
// GUID (16).
inline constexpr size_t kWaveExtensibleExtraBytes = 22;

// The mixer's description of the samples a format record holds. An extensible record counts as
// its sub-format (PCM or IEEE float), its samples as wide as their container. False for a
// compressed or unknown encoding, or a record too short for what its tag says.
bool mixerFormatOfWave(const std::vector<uint8_t>& record, MixerPcmFormat& format);
