// Buffered reading of RIFF files (on disk or in memory): chunks, seeking and the read window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// A chunk identifier: four characters, the first in the lowest byte (as stored in the file).
using FourCc = uint32_t;

// The identifier spelled by four characters.
constexpr FourCc makeFourCc(char a, char b, char c, char d) {
    return static_cast<FourCc>(static_cast<uint8_t>(a)) |
           static_cast<FourCc>(static_cast<uint8_t>(b)) << 8 |
           static_cast<FourCc>(static_cast<uint8_t>(c)) << 16 |
           static_cast<FourCc>(static_cast<uint8_t>(d)) << 24;
}

// Identifiers of the two chunk kinds that carry a form type after their size.
inline constexpr FourCc kRiffId = makeFourCc('R', 'I', 'F', 'F');
inline constexpr FourCc kListId = makeFourCc('L', 'I', 'S', 'T');

// Bytes a file is read in at a time unless a test asks otherwise.
inline constexpr size_t kRiffFileBufferBytes = 8192;

// One chunk as found by descendInto or findChunk.
struct RiffChunk {
    FourCc id = 0;
    uint32_t size = 0;         // bytes of data held, not counting the header or the pad byte
    uint32_t declaredSize = 0; // what the size field says, which may run past what is held
    FourCc formType = 0;       // for "RIFF" and "LIST" chunks: the four bytes after the size
    uint64_t dataOffset = 0;   // file offset of the first data byte (the form type, if any)
};

// An open RIFF source. Positions are 64-bit so no size near 4 GiB can wrap.
struct RiffFile {
    std::FILE* stream = nullptr;     // disk file, or null for a memory image
    const uint8_t* memory = nullptr; // memory image (not owned) when stream is null
    uint64_t fileSize = 0;           // bytes in the file or image when it was opened
    std::vector<uint8_t> buffer;     // disk files: the bytes read ahead
    uint64_t bufferStart = 0;        // disk files: file offset of buffer[0]
    size_t bufferFill = 0;           // disk files: valid bytes in buffer
    uint64_t position = 0;           // offset of the next byte to read

    RiffFile() = default;
    RiffFile(const RiffFile&) = delete;
    RiffFile& operator=(const RiffFile&) = delete;
    ~RiffFile();
};

// The bytes that can be taken from the buffer without touching the file: [next, end).
struct RiffReadWindow {
    const uint8_t* next = nullptr;
    const uint8_t* end = nullptr;
};

// Opens a regular file read-only and buffered; null when it cannot be opened or measured, or when
// the name is a directory, a FIFO, a device or anything else that is not a regular file (opening
// never waits for a writer).
std::unique_ptr<RiffFile> openRiffFile(const char* path);

// Reads a memory image of size bytes in place; the bytes must outlive the returned file.
std::unique_ptr<RiffFile> openRiffMemory(const uint8_t* data, size_t size);

// Moves the read position to offset from the start; false when the source refuses the seek.
// Positions past the end are allowed and read as the end of the file.
bool seekTo(RiffFile& file, uint64_t offset);

// Reads up to count bytes at the read position; returns how many arrived.
size_t readBytes(RiffFile& file, void* destination, size_t count);

// Enters the chunk that starts at the read position; its header must lie inside parent (or,
// without a parent, inside the file). A size that runs past parent or the end of the file is cut
// to what they hold, as is an outer chunk's size of 0 (left unfilled by a writer that streamed
// the file), which then reaches the end of the file. On success the read position is the first
// data byte after the form type of a "RIFF" or "LIST" chunk, else the first data byte.
bool descendInto(RiffFile& file, RiffChunk& chunk, const RiffChunk* parent);

// Searches parent's children from the read position on for the first chunk with this identifier
// and enters it; chunk is written only when one is found.
bool findChunk(RiffFile& file, RiffChunk& chunk, const RiffChunk& parent, FourCc id);

// Leaves chunk: the read position moves past its data and, for an odd size, its pad byte.
bool ascendOut(RiffFile& file, const RiffChunk& chunk);

// The current read window (may be empty before the first refill).
bool getReadWindow(RiffFile& file, RiffReadWindow& window);

// Takes window.next as consumed and refills: window then holds the following bytes. False when
// the window does not belong to this file or no new byte arrived (the file ended).
bool advanceReadWindow(RiffFile& file, RiffReadWindow& window);

// Hands the window back: the read position becomes window.next. False when the window does not
// belong to this file.
bool setReadWindow(RiffFile& file, const RiffReadWindow& window);

// Test seam: disk files opened from now on read this many bytes at a time (0: the default).
void setRiffFileBufferBytesForTests(size_t bytes);
