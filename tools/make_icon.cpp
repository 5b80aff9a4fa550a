// Build-time generator: draws the icon map of resources/icon.txt as bevelled cells.
//
// Usage: make_icon window ICON.txt OUT.rgba
//        make_icon desktop ICON.txt DIR SIDE...
// "window" writes the window icon resource: width and height as 16-bit little-endian values, then
// 64 x 64 RGBA pixels, top row first. "desktop" writes the desktop's icons into DIR from the same
// map: brikavela-SIDE.png for every side given (the build lists the hicolor sizes), and
// brikavela.svg, the scalable one.
#include "tools/png_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMapSide = 8;
constexpr int kWindowIconSide = 64;
// The largest pixel icon drawn; desktops look for none beyond 512.
constexpr int kLargestIconSide = 1024;
// Brightness of a cell's rim against its centre.
constexpr double kRimShade = 0.6;
// The scalable icon is drawn on the 64-pixel grid, where a cell is 8 units with a gap of 1.
constexpr int kSvgCell = kWindowIconSide / kMapSide;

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

// Where cell `index` starts on a side of `side` pixels; at a multiple of the map every cell has
// the same size, otherwise some are a pixel narrower.
int cellStart(int index, int side) {
    return index * side / kMapSide;
}

// Distance of a pixel from the middle of a run of `extent` lit pixels: 0 at the middle, towards 1
// at the rim.
double rimDistance(int at, int extent) {
    double d = (at - (extent - 1) / 2.0) / (extent / 2.0);
    return d < 0 ? -d : d;
}

// One cell as the game draws it: light centre, darker rim, one transparent pixel of gap.
std::vector<uint8_t> drawIcon(const IconArt& art, int side) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0);
    for (int row = 0; row < kMapSide; ++row) {
        int top = cellStart(row, side);
        int litHeight = cellStart(row + 1, side) - top - 1;
        for (int col = 0; col < kMapSide; ++col) {
            char key = art.rows[row][col];
            if (key == '.') {
                continue;
            }
            Rgb c = art.colours.at(key);
            int left = cellStart(col, side);
            int litWidth = cellStart(col + 1, side) - left - 1;
            for (int y = 0; y < litHeight; ++y) {
                for (int x = 0; x < litWidth; ++x) {
                    double rim = std::max(rimDistance(x, litWidth), rimDistance(y, litHeight));
                    double shade = 1.0 - (1.0 - kRimShade) * rim;
                    size_t at = ((static_cast<size_t>(top) + y) * side + left + x) * 4;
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

// A colour darkened to `shade` of itself, as SVG writes it: #rrggbb.
std::string hexColour(const Rgb& c, double shade) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * shade)),
                  static_cast<int>(std::lround(c.g * shade)),
                  static_cast<int>(std::lround(c.b * shade)));
    return text;
}

// A gradient across a cell's lit square, rim to centre to rim, horizontal or vertical.
void writeGradient(std::ostream& out, char key, const Rgb& c, bool vertical) {
    out << "    <linearGradient id=\"" << (vertical ? 'v' : 'h') << static_cast<int>(key)
        << "\" x1=\"0\" y1=\"0\" x2=\"" << (vertical ? 0 : 1) << "\" y2=\"" << (vertical ? 1 : 0)
        << "\">\n"
        << "      <stop offset=\"0\" stop-color=\"" << hexColour(c, kRimShade) << "\"/>\n"
        << "      <stop offset=\"0.5\" stop-color=\"" << hexColour(c, 1.0) << "\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"" << hexColour(c, kRimShade) << "\"/>\n"
        << "    </linearGradient>\n";
}

// The scalable icon. A cell's shade falls off with the larger of its horizontal and vertical
// distances from the centre: the square carries the horizontal fall-off, and the two triangles
// above and below the centre, where the vertical distance is the larger, carry the vertical one.
// Along their shared diagonals both agree, so no seam shows at any scale.
bool writeSvg(const std::string& path, const IconArt& art) {
    std::ofstream out(path);
    int lit = kSvgCell - 1;
    double half = lit / 2.0;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWindowIconSide << "\" height=\""
        << kWindowIconSide << "\" viewBox=\"0 0 " << kWindowIconSide << ' ' << kWindowIconSide
        << "\">\n"
        << "  <title>Brikavela</title>\n"
        << "  <defs>\n";
    for (const auto& [key, colour] : art.colours) {
        writeGradient(out, key, colour, false);
        writeGradient(out, key, colour, true);
    }
    out << "  </defs>\n";
    for (int row = 0; row < kMapSide; ++row) {
        for (int col = 0; col < kMapSide; ++col) {
            char key = art.rows[row][col];
            if (key == '.') {
                continue;
            }
            int x = col * kSvgCell;
            int y = row * kSvgCell;
            out << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << lit << "\" height=\""
                << lit << "\" fill=\"url(#h" << static_cast<int>(key) << ")\"/>\n"
                << "  <path d=\"M" << x << ' ' << y << "h" << lit << "L" << x + half << ' '
                << y + half << "L" << x + lit << ' ' << y + lit << "h-" << lit << "L" << x + half
                << ' ' << y + half << "Z\" fill=\"url(#v" << static_cast<int>(key) << ")\"/>\n";
        }
    }
    out << "</svg>\n";
    return static_cast<bool>(out);
}

bool writeWindowIcon(const IconArt& art, const char* path) {
    std::vector<uint8_t> icon = drawIcon(art, kWindowIconSide);
    std::ofstream out(path, std::ios::binary);
    const char header[4] = {kWindowIconSide, 0, kWindowIconSide, 0};
    out.write(header, 4);
    out.write(reinterpret_cast<const char*>(icon.data()),
              static_cast<std::streamsize>(icon.size()));
    return static_cast<bool>(out);
}

// The icon sides named on the command line; false when one is not a side from 1 to the largest.
bool readSides(int count, char** arguments, std::vector<int>& sides) {
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        long side = std::strtol(arguments[i], &end, 10);
        if (end == arguments[i] || *end != '\0' || side < 1 || side > kLargestIconSide) {
            return false;
        }
        sides.push_back(static_cast<int>(side));
    }
    return true;
}

bool writeDesktopIcons(const IconArt& art, const std::string& dir, const std::vector<int>& sides) {
    for (int side : sides) {
        std::string path = dir + "/brikavela-" + std::to_string(side) + ".png";
        if (!writePng(path, side, side, 4, drawIcon(art, side))) {
            std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
            return false;
        }
    }
    if (!writeSvg(dir + "/brikavela.svg", art)) {
        std::fprintf(stderr, "make_icon: cannot write %s/brikavela.svg\n", dir.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string what = argc >= 4 ? argv[1] : "";
    std::vector<int> sides;
    bool understood = (what == "window" && argc == 4) ||
                      (what == "desktop" && argc > 4 && readSides(argc - 4, argv + 4, sides));
    if (!understood) {
        std::fprintf(stderr, "usage: %s window ICON.txt OUT.rgba | desktop ICON.txt DIR SIDE...\n",
                     argv[0]);
        return 2;
    }
    IconArt art;
    if (!readArt(argv[2], art)) {
        std::fprintf(stderr, "make_icon: %s is not a valid icon map\n", argv[2]);
        return 1;
    }
    bool written =
        what == "window" ? writeWindowIcon(art, argv[3]) : writeDesktopIcons(art, argv[3], sides);
    return written ? 0 : 1;
}
