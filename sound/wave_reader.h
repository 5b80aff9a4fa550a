// Reads a WAV file, or a "WAVE"/"WAV" resource of the same name: its format and its samples.
#pragma once

#include "platform/riff.h"
#include "sound/result_codes.h"

#include <cstdint>
#include <memory>
#include <vector>

// Byte sizes of the wave format record: the fields every format has, then the extra count.
inline constexpr size_t kWaveFormatCoreBytes = 16;
inline constexpr size_t kWaveFormatRecordBytes = 18;
// Format tag of plain PCM samples.
inline constexpr uint16_t kWaveFormatPcm = 1;

// The fields of a wave format record, decoded.
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlignment = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraBytes = 0;
};

// Decodes a little-endian format record; all zero when it is shorter than 18 bytes.
WaveFormat decodeWaveFormat(const std::vector<uint8_t>& record);

// Where a sound is looked for: a file of its name and then the resource (what the player may put
// in place of a menu sound), or the resource alone (a sound the game always carries).
enum class WaveSource : uint8_t { FileOrResource, ResourceOnly };

// One open WAV source, handing out its "data" bytes from the start as often as asked.
struct WaveReader {
    std::vector<uint8_t> format;       // the format record built by readFormat; empty = none
    std::unique_ptr<RiffFile> file;    // the open file or memory image; null = none
    RiffChunk dataChunk;               // its size counts the data bytes not yet handed out
    RiffChunk riffChunk;               // the outer "RIFF" chunk
    uint32_t dataSize = 0;             // "data" bytes found by open (no more than the file
                                       // holds); 0 when nothing was opened
    std::vector<uint8_t> resourceCopy; // private copy of a resource being read; empty = none

    WaveReader() = default;
    WaveReader(const WaveReader&) = delete;
    WaveReader& operator=(const WaveReader&) = delete;
    // Closes the source and drops the format record.
    ~WaveReader();

    // Opens the file called name, or else the resource of that name (type "WAVE", then "WAV");
    // with ResourceOnly, the resource alone. Reads the format and stands at the first data byte.
    // E_INVALIDARG for no name, E_FAIL for anything missing or malformed.
    HRESULT open(const char* name, WaveSource source = WaveSource::FileOrResource);

    // Reads the outer chunk and the "fmt " chunk into `format` (open's first step).
    HRESULT readFormat();

    // Stands at the first data byte again, with the whole "data" chunk unread. A chunk claiming
    // more than the file holds counts what it holds; a streamed file's "data" chunk whose size
    // was left at 0 or 0xFFFFFFFF, last in the file, runs to the end of the file.
    HRESULT rewind();

    // Copies up to count unread data bytes to destination; *bytesRead says how many (0 once all
    // have been handed out). E_FAIL when the file ends before the chunk does.
    HRESULT read(uint8_t* destination, uint32_t count, uint32_t* bytesRead);

    // Closes the source and frees the resource copy; the format record stays.
    HRESULT close();
};
