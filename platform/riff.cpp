/*
 * Walks RIFF chunks over either a disk file read through a buffer or a memory image used in place.
 * The position field is the shared truth: seeks only set it, windows are derived from it, and
 * consumeUpTo() writes it back when bytes are taken. Disk reads happen only in refillBuffer(),
 * reached through advanceReadWindow(). Chunk parsing sits on top: descendInto() reads a header,
 * ascendOut() skips to the next sibling, and findChunk() alternates the two.
 */
#include "platform/riff.h"

#include "platform/little_endian.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFormTypeBytes = 4;

// Zero selects kRiffFileBufferBytes; the value is read when a disk file is opened.
size_t bufferBytesForTests = 0;

// Whether p lies in [begin, end] (compared as addresses, so foreign pointers are refused too).
bool pointsInto(const uint8_t* p, const uint8_t* begin, const uint8_t* end) {
    auto at = reinterpret_cast<uintptr_t>(p);
    // The end is included because a fully consumed window has next equal to end.
    return at >= reinterpret_cast<uintptr_t>(begin) && at <= reinterpret_cast<uintptr_t>(end);
}

// Disk files: makes the buffer describe the read position, dropping it if the position is
// outside what it holds.
void alignBufferWithPosition(RiffFile& file) {
    // The first test keeps the unsigned subtraction from wrapping. A position just past the held
    // bytes is kept: with start 0 and fill 8192, position 8192 gives an empty window.
    if (file.position < file.bufferStart || file.position - file.bufferStart > file.bufferFill) {
        file.bufferStart = file.position;
        file.bufferFill = 0;
    }
}

RiffReadWindow currentWindow(RiffFile& file) {
    if (file.stream == nullptr) {
        // A seek may have gone past the image; clamping yields an empty window at its end.
        uint64_t at = std::min(file.position, file.fileSize);
        return {file.memory + at, file.memory + file.fileSize};
    }
    // Reads nothing from disk, so after a seek outside the buffer the window is empty until
    // advanceReadWindow() refills it.
    alignBufferWithPosition(file);
    const uint8_t* base = file.buffer.data();
    return {base + (file.position - file.bufferStart), base + file.bufferFill};
}

// Moves the read position to the window's next byte; false for a window that is not ours.
bool consumeUpTo(RiffFile& file, const uint8_t* next) {
    if (file.stream == nullptr) {
        if (!pointsInto(next, file.memory, file.memory + file.fileSize)) {
            return false;
        }
        file.position = static_cast<uint64_t>(next - file.memory);
        return true;
    }
    const uint8_t* base = file.buffer.data();
    if (!pointsInto(next, base, base + file.bufferFill)) {
        return false;
    }
    file.position = file.bufferStart + static_cast<uint64_t>(next - base);
    return true;
}

// Disk files: reads the bytes at the read position into the buffer; how many arrived.
size_t refillBuffer(RiffFile& file) {
    // Reset before the checks, so each early return leaves an empty buffer at the read position.
    file.bufferStart = file.position;
    file.bufferFill = 0;
    if (file.position >= file.fileSize ||
        file.position > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) {
        return 0;
    }
    // The stream's own offset is where the last fread ended, not where the caller stopped, so it
    // is set before each read.
    if (fseeko(file.stream, static_cast<off_t>(file.position), SEEK_SET) != 0) {
        return 0;
    }
    file.bufferFill = std::fread(file.buffer.data(), 1, file.buffer.size(), file.stream);
    return file.bufferFill;
}

} // namespace

RiffFile::~RiffFile() {
    if (stream != nullptr) {
        std::fclose(stream);
    }
}

std::unique_ptr<RiffFile> openRiffFile(const char* path) {
    if (path == nullptr) {
        return nullptr;
    }
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that never comes.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status {};
    // Checks the open descriptor instead of the path, so the answer concerns the very file that
    // will be read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns fd, and the fclose in ~RiffFile() closes both.
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<RiffFile>();
    file->stream = stream;
    file->fileSize = static_cast<uint64_t>(status.st_size);
    file->buffer.resize(bufferBytesForTests != 0 ? bufferBytesForTests : kRiffFileBufferBytes);
    return file;
}

std::unique_ptr<RiffFile> openRiffMemory(const uint8_t* data, size_t size) {
    // Null with size 0 is accepted as an empty image.
    if (data == nullptr && size != 0) {
        return nullptr;
    }
    auto file = std::make_unique<RiffFile>();
    file->memory = data;
    file->fileSize = size;
    return file;
}

bool seekTo(RiffFile& file, uint64_t offset) {
    file.position = offset;
    return true;
}

size_t readBytes(RiffFile& file, void* destination, size_t count) {
    auto* out = static_cast<uint8_t*>(destination);
    size_t copied = 0;
    RiffReadWindow window = currentWindow(file);
    while (copied < count) {
        // Refills only once the window is used up. With an 8192-byte buffer, 8 bytes read from
        // offset 8190 come as 2, then 6 after a refill.
        if (window.next == window.end && !advanceReadWindow(file, window)) {
            break;
        }
        size_t take = std::min(count - copied, static_cast<size_t>(window.end - window.next));
        std::memcpy(out + copied, window.next, take);
        window.next += take;
        copied += take;
    }
    // Records what was taken from the last window; advanceReadWindow() recorded only the earlier
    // ones.
    consumeUpTo(file, window.next);
    return copied;
}

bool descendInto(RiffFile& file, RiffChunk& chunk, const RiffChunk* parent) {
    uint64_t limit = parent != nullptr ? parent->dataOffset + parent->size : file.fileSize;
    limit = std::min(limit, file.fileSize);
    uint64_t start = file.position;
    // Comparing first keeps limit - start from wrapping when the position is already past the
    // limit.
    if (start > limit || limit - start < kChunkHeaderBytes) {
        return false;
    }
    uint8_t header[kChunkHeaderBytes];
    if (readBytes(file, header, sizeof header) != sizeof header) {
        return false;
    }
    // Filled in locally so that chunk stays untouched on failure; the read position may still have
    // moved.
    RiffChunk found;
    found.id = littleEndian32(header);
    found.declaredSize = littleEndian32(header + 4);
    found.dataOffset = start + kChunkHeaderBytes;
    // Data at offset 20 with a limit of 120 leaves room for 100 bytes: a declared size of 1000
    // becomes a size of 100, while declaredSize keeps 1000.
    uint64_t room = limit - found.dataOffset;
    // A nested chunk of size 0 is taken as truly empty.
    bool unfilledOuterSize = parent == nullptr && found.declaredSize == 0;
    found.size = static_cast<uint32_t>(
        unfilledOuterSize ? std::min<uint64_t>(room, std::numeric_limits<uint32_t>::max())
                          : std::min<uint64_t>(found.declaredSize, room));
    if (found.id == kRiffId || found.id == kListId) {
        uint8_t form[kFormTypeBytes];
        // The form type counts as part of the chunk's data, so a size below 4 cannot hold it.
        // dataOffset still points at it, which keeps the end computed from dataOffset + size
        // right.
        if (found.size < kFormTypeBytes || readBytes(file, form, sizeof form) != sizeof form) {
            return false;
        }
        found.formType = littleEndian32(form);
    }
    chunk = found;
    return true;
}

bool findChunk(RiffFile& file, RiffChunk& chunk, const RiffChunk& parent, FourCc id) {
    // Every round moves past at least one chunk header, so the search ends at parent's end.
    for (;;) {
        RiffChunk candidate;
        // Passing parent stops the search at its end, so a chunk after it is never mistaken for a
        // child.
        if (!descendInto(file, candidate, &parent)) {
            return false;
        }
        if (candidate.id == id) {
            chunk = candidate;
            return true;
        }
        if (!ascendOut(file, candidate)) {
            return false;
        }
    }
}

bool ascendOut(RiffFile& file, const RiffChunk& chunk) {
    // Uses the cut size, not declaredSize. Data at 20 with size 5 leads to 26, pad byte included.
    // The sum is 64-bit because dataOffset is.
    return seekTo(file, chunk.dataOffset + chunk.size + (chunk.size & 1u));
}

bool getReadWindow(RiffFile& file, RiffReadWindow& window) {
    window = currentWindow(file);
    return true;
}

bool advanceReadWindow(RiffFile& file, RiffReadWindow& window) {
    // Must precede the refill, which reads from the position set here and overwrites the bytes the
    // old window pointed to.
    if (!consumeUpTo(file, window.next)) {
        return false;
    }
    if (file.stream != nullptr) {
        refillBuffer(file);
    }
    // For a memory image this is simply the rest after window.next, since the first window already
    // reached its end.
    window = currentWindow(file);
    return window.next != window.end;
}

bool setReadWindow(RiffFile& file, const RiffReadWindow& window) {
    return consumeUpTo(file, window.next);
}

void setRiffFileBufferBytesForTests(size_t bytes) {
    bufferBytesForTests = bytes;
}
