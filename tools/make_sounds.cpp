// Build-time generator: writes the two menu sounds as PCM WAV files.
// Placeholder until the sounds land: writes minimal silent files.
#include <cstdint>
#include <fstream>
#include <string>

namespace {

void put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::ofstream& out, uint16_t v) {
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

bool writeSilence(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const uint32_t samples = 2205;
    out.write("RIFF", 4);
    put32(out, 36 + samples);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, 22050);
    put32(out, 22050);
    put16(out, 1);
    put16(out, 8);
    out.write("data", 4);
    put32(out, samples);
    for (uint32_t i = 0; i < samples; ++i) out.put(static_cast<char>(128));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    return writeSilence(argv[1]) && writeSilence(argv[2]) ? 0 : 1;
}
