// Build-time generator: packs the glyph art of resources/font.txt into the 8192-byte font image.
//
// Usage: pack_font <font.txt> <font.bin>. Any fault in the art stops the build: the tool names
// the file and line, writes nothing and exits with 1.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphs = 256;
constexpr int kSide = 16;
constexpr int kBytesPerRow = 2;
constexpr int kBytesPerGlyph = kSide * kBytesPerRow;
constexpr char kInk = '#';
constexpr char kBlank = '.';
constexpr char kComment = ';';
const std::string kGlyphKeyword = "glyph ";

// The art being read: where we are and what has been packed so far.
struct ArtReader {
    std::string path;
    int lineNumber = 0;
    std::vector<uint8_t> image = std::vector<uint8_t>(kGlyphs * kBytesPerGlyph, 0);
    std::vector<bool> seen = std::vector<bool>(kGlyphs, false);
};

bool fail(const ArtReader& reader, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", reader.path.c_str(), reader.lineNumber, message.c_str());
    return false;
}

// Drops a trailing carriage return so that files saved with CRLF endings read the same.
std::string withoutLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

bool isSkippable(const std::string& line) {
    if (!line.empty() && line.front() == kComment) {
        return true;
    }
    return line.find_first_not_of(" \t") == std::string::npos;
}

// The code of a "glyph <code> <name>" header, or nothing when the line is not a valid header.
std::optional<int> headerCode(const std::string& line) {
    if (line.compare(0, kGlyphKeyword.size(), kGlyphKeyword) != 0) {
        return std::nullopt;
    }
    size_t pos = kGlyphKeyword.size();
    const size_t digitsStart = pos;
    int code = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && pos - digitsStart < 4) {
        code = code * 10 + (line[pos] - '0');
        ++pos;
    }
    const bool endsAfterDigits = pos == line.size() || line[pos] == ' ';
    if (pos == digitsStart || !endsAfterDigits || code >= kGlyphs) {
        return std::nullopt;
    }
    return code;
}

// Packs one art row into the glyph's two bytes, leftmost column in the high bit.
bool packRow(ArtReader& reader, const std::string& row, int code, int r) {
    if (row.size() != static_cast<size_t>(kSide)) {
        return fail(reader, "a glyph row must be exactly 16 characters of '#' and '.'");
    }
    for (int col = 0; col < kSide; ++col) {
        if (row[col] != kInk && row[col] != kBlank) {
            return fail(reader, "a glyph row may hold only '#' and '.'");
        }
        if (row[col] == kInk) {
            const size_t offset = code * kBytesPerGlyph + r * kBytesPerRow + col / 8;
            reader.image[offset] |= static_cast<uint8_t>(0x80 >> (col % 8));
        }
    }
    return true;
}

bool readGlyph(ArtReader& reader, std::istream& in, int code) {
    if (reader.seen[code]) {
        return fail(reader, "glyph " + std::to_string(code) + " is given twice");
    }
    reader.seen[code] = true;
    std::string row;
    for (int r = 0; r < kSide; ++r) {
        if (!std::getline(in, row)) {
            return fail(reader, "glyph " + std::to_string(code) + " ends before its 16th row");
        }
        ++reader.lineNumber;
        if (!packRow(reader, withoutLineEnd(row), code, r)) {
            return false;
        }
    }
    return true;
}

bool readArt(ArtReader& reader, std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        ++reader.lineNumber;
        line = withoutLineEnd(line);
        if (isSkippable(line)) {
            continue;
        }
        const std::optional<int> code = headerCode(line);
        if (!code) {
            return fail(reader, "expected a comment, an empty line or \"glyph <0..255> <name>\"");
        }
        if (!readGlyph(reader, in, *code)) {
            return false;
        }
    }
    return true;
}

bool writeImage(const std::vector<uint8_t>& image, const char* path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write the font image\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack_font <font.txt> <font.bin>\n");
        return 2;
    }
    ArtReader reader;
    reader.path = argv[1];
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot open the glyph art\n", argv[1]);
        return 1;
    }
    if (!readArt(reader, in) || !writeImage(reader.image, argv[2])) {
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
