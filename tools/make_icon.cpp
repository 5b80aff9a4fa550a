// Build-time generator: draws the icon map of resources/icon.txt as bevelled cells.
//
// Usage: make_icon ICON.txt OUT.rgba [PNG-DIR]
// OUT.rgba is the window icon resource: width and height as 16-bit little-endian values, then
// 64 x 64 RGBA pixels, top row first. With PNG-DIR, hicolor PNGs of 32, 48, 64 and 128 pixels are
// written there as brikavela-SIZE.png.
#include "tools/png_writer.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMapSide = 8;
constexpr int kWindowIconSide = 64;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

struct IconArt {
    std::vector<std::string> rows;
    std::map<char, Rgb> colours;
};

bool readArt(const char* path, IconArt& art) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    enum { None, Map, Colours } section = None;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line == "map") {
            section = Map;
        } else if (line == "colours") {
            section = Colours;
        } else if (section == Map) {
            art.rows.push_back(line);
        } else if (section == Colours) {
            std::istringstream fields(line);
            char key = 0;
            Rgb c;
            if (!(fields >> key >> c.r >> c.g >> c.b)) {
                return false;
            }
            art.colours[key] = c;
        }
    }
    if (art.rows.size() != kMapSide) {
        return false;
    }
    for (const std::string& row : art.rows) {
        if (row.size() != kMapSide) {
            return false;
        }
        for (char c : row) {
            if (c != '.' && art.colours.count(c) == 0) {
                return false;
            }
        }
    }
    return true;
}

// One cell as the game draws it: light centre, darker rim, one transparent pixel of gap.
std::vector<uint8_t> drawIcon(const IconArt& art, int side) {
    int cell = side / kMapSide;
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0);
    for (int row = 0; row < kMapSide; ++row) {
        for (int col = 0; col < kMapSide; ++col) {
            char key = art.rows[row][col];
            if (key == '.') {
                continue;
            }
            Rgb c = art.colours.at(key);
            for (int y = 0; y < cell - 1; ++y) {
                for (int x = 0; x < cell - 1; ++x) {
                    // Distance from the centre, 0 at the middle and 1 at the rim.
                    double dx = (x - (cell - 2) / 2.0) / ((cell - 1) / 2.0);
                    double dy = (y - (cell - 2) / 2.0) / ((cell - 1) / 2.0);
                    double rim = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
                    double shade = 1.0 - 0.4 * rim;
                    size_t at = ((static_cast<size_t>(row) * cell + y) * side +
                                 static_cast<size_t>(col) * cell + x) *
                                4;
                    rgba[at] = static_cast<uint8_t>(c.r * shade);
                    rgba[at + 1] = static_cast<uint8_t>(c.g * shade);
                    rgba[at + 2] = static_cast<uint8_t>(c.b * shade);
                    rgba[at + 3] = 255;
                }
            }
        }
    }
    return rgba;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.txt OUT.rgba [PNG-DIR]\n", argv[0]);
        return 2;
    }
    IconArt art;
    if (!readArt(argv[1], art)) {
        std::fprintf(stderr, "make_icon: %s is not a valid icon map\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> icon = drawIcon(art, kWindowIconSide);
    std::ofstream out(argv[2], std::ios::binary);
    const char header[4] = {kWindowIconSide, 0, kWindowIconSide, 0};
    out.write(header, 4);
    out.write(reinterpret_cast<const char*>(icon.data()),
              static_cast<std::streamsize>(icon.size()));
    if (!out) {
        return 1;
    }
    if (argc == 4) {
        for (int side : {32, 48, 64, 128}) {
            std::string path = std::string(argv[3]) + "/brikavela-" + std::to_string(side) + ".png";
            if (!writePng(path, side, side, 4, drawIcon(art, side))) {
                std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
