/*
 * Builds a PNG from raw pixels without compressing them. writePng checks the sizes, writes the
 * signature, then sends IHDR, IDAT and IEND through writeChunk in that order, which the format
 * requires. The pixel rows, each led by a filter byte, pass through storedZlib to become the
 * single IDAT chunk. Each chunk is assembled in memory before it is written, so large images are
 * held in several copies.
 */
#include "tools/png_writer.h"

#include <array>
#include <fstream>

namespace {

// Table-driven, one lookup per byte; the table is built on the first call. Inverting on entry and
// exit lets an earlier result be passed as crc to continue a sum.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    }
    return ~crc;
}

void putBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

void writeChunk(std::ofstream& file, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk;
    putBigEndian32(chunk, static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the type and data but not the length, hence the skipped 4 bytes.
    putBigEndian32(chunk, crc32(chunk.data() + 4, chunk.size() - 4));
    file.write(reinterpret_cast<const char*>(chunk.data()),
               static_cast<std::streamsize>(chunk.size()));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each).
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t pos = 0;
    // Runs at least once, so empty input still gets a final block. 70000 bytes give a block of
    // 65535 with flag 0, then one of 4465 with flag 1.
    do {
        size_t block = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + block == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(block & 0xff));
        out.push_back(static_cast<uint8_t>(block >> 8));
        // Deflate wants the length again, inverted, low byte first, unlike PNG's big-endian
        // fields.
        out.push_back(static_cast<uint8_t>(~block & 0xff));
        out.push_back(static_cast<uint8_t>((~block >> 8) & 0xff));
        out.insert(out.end(), raw.begin() + static_cast<long>(pos),
                   raw.begin() + static_cast<long>(pos + block));
        pos += block;
    } while (pos < raw.size());
    // Adler-32 of the raw bytes, excluding block headers. The modulo keeps both sums within 16
    // bits, so they pack into one word.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian32(out, (b << 16) | a);
    return out;
}

} // namespace

bool writePng(const std::string& path, int width, int height, int channels,
              const std::vector<uint8_t>& pixels) {
    // The row copies below rely on this exact size. Checking before opening leaves an existing
    // file untouched.
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() != static_cast<size_t>(width) * height * channels) {
        return false;
    }
    std::ofstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    file.write(reinterpret_cast<const char*>(signature), 8);

    std::vector<uint8_t> header;
    putBigEndian32(header, static_cast<uint32_t>(width));
    putBigEndian32(header, static_cast<uint32_t>(height));
    header.push_back(8);                     // bits per channel
    header.push_back(channels == 4 ? 6 : 2); // RGBA or RGB
    header.push_back(0);
    header.push_back(0);
    header.push_back(0);
    writeChunk(file, "IHDR", header);

    std::vector<uint8_t> raw;
    size_t rowBytes = static_cast<size_t>(width) * channels;
    // One extra byte per row for the filter type: 640 RGB pixels take 1921 bytes.
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), pixels.begin() + static_cast<long>(y * rowBytes),
                   pixels.begin() + static_cast<long>((y + 1) * rowBytes));
    }
    writeChunk(file, "IDAT", storedZlib(raw));
    writeChunk(file, "IEND", {});
    // Stream errors persist, so one detected during an earlier chunk still shows here.
    return static_cast<bool>(file);
}
