// Build-time generator: turns the icon art of resources/icon.txt into raw RGBA pixels.
// Placeholder until the icon lands: writes a 32 x 32 violet square with its size in front.
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    const unsigned char header[4] = {32, 0, 32, 0};
    out.write(reinterpret_cast<const char*>(header), 4);
    for (int i = 0; i < 32 * 32; ++i) {
        const char pixel[4] = {char(208), 0, char(208), char(255)};
        out.write(pixel, 4);
    }
    return out ? 0 : 1;
}
