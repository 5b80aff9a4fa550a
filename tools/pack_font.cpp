// Build-time generator: packs the glyph art of resources/font.txt into the 8192-byte font image.
// Placeholder until the font lands: writes a blank image.
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    std::vector<char> image(8192, 0);
    std::ofstream out(argv[2], std::ios::binary);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    return out ? 0 : 1;
}
