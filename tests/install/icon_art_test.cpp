// The desktop's icons: every hicolor size draws the icon map cell by cell, and the scalable icon,
// rasterised by librsvg, shows the same picture as the pixel icons.
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMapSide = 8;
const int kSides[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    Rgba at(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
    }
};

// Reads a PNG as RGBA through libpng; an empty image when it cannot.
Image readPng(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    Image image;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return image;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) {
        return image;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.bytes = std::move(bytes);
    return image;
}

// The art source: the map rows and the colour of every key.
struct IconMap {
    std::vector<std::string> rows;
    std::map<char, Rgba> colours;
};

IconMap readMap() {
    IconMap art;
    std::ifstream in(BRIK_ICON_MAP);
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line == "map" || line == "colours") {
            section = line;
        } else if (section == "map") {
            art.rows.push_back(line);
        } else if (section == "colours") {
            std::istringstream fields(line);
            char key = 0;
            Rgba c{0, 0, 0, 255};
            fields >> key >> c.r >> c.g >> c.b;
            art.colours[key] = c;
        }
    }
    return art;
}

std::string pngPath(int side) {
    return std::string(BRIK_ICON_DIR) + "/brikavela-" + std::to_string(side) + ".png";
}

// Where each cell starts along a side (the last entry is the side itself). Sides that are a
// multiple of the map have equal cells; at 22 pixels the cells are 2 or 3 pixels, worked out by
// hand here.
std::vector<int> cellStarts(int side) {
    if (side == 22) {
        return {0, 2, 5, 8, 11, 13, 16, 19, 22};
    }
    std::vector<int> starts;
    for (int i = 0; i <= kMapSide; ++i) {
        starts.push_back(i * (side / kMapSide));
    }
    return starts;
}

// The shade of a lit pixel against its key colour: the same fraction on every channel the key
// has, within the rounding of a byte.
bool isShadeOf(const Rgba& pixel, const Rgba& key, double& shade) {
    int strongest = std::max({key.r, key.g, key.b});
    int seen = key.r == strongest ? pixel.r : key.g == strongest ? pixel.g : pixel.b;
    shade = static_cast<double>(seen) / strongest;
    for (auto [p, k] : {std::pair{pixel.r, key.r}, {pixel.g, key.g}, {pixel.b, key.b}}) {
        if (std::abs(p - k * shade) > 1.5) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(DesktopIcons, EverySizeDrawsTheMapCellByCell) {
    IconMap art = readMap();
    ASSERT_EQ(art.rows.size(), 8u);
    for (int side : kSides) {
        Image image = readPng(pngPath(side));
        ASSERT_EQ(image.width, side) << pngPath(side);
        ASSERT_EQ(image.height, side) << pngPath(side);
        std::vector<int> starts = cellStarts(side);
        for (int row = 0; row < kMapSide; ++row) {
            for (int col = 0; col < kMapSide; ++col) {
                char key = art.rows[row][col];
                int left = starts[col];
                int top = starts[row];
                int litWidth = starts[col + 1] - left - 1;
                int litHeight = starts[row + 1] - top - 1;
                std::string where = std::to_string(side) + " px, cell " + std::to_string(row) +
                                    "," + std::to_string(col);
                double brightest = 0;
                for (int y = top; y <= top + litHeight; ++y) {
                    for (int x = left; x <= left + litWidth; ++x) {
                        Rgba p = image.at(x, y);
                        bool gap = x == left + litWidth || y == top + litHeight;
                        if (key == '.' || gap) {
                            ASSERT_EQ(p.a, 0) << where << " at " << x << "," << y;
                            continue;
                        }
                        double shade = 0;
                        ASSERT_EQ(p.a, 255) << where << " at " << x << "," << y;
                        ASSERT_TRUE(isShadeOf(p, art.colours.at(key), shade))
                            << where << " at " << x << "," << y;
                        EXPECT_GE(shade, 0.59) << where << " at " << x << "," << y;
                        brightest = std::max(brightest, shade);
                    }
                }
                if (key != '.') {
                    // A lit run of odd length has a middle pixel in the full colour; of even
                    // length, two pixels half a pixel off the middle.
                    bool oddRuns = litWidth % 2 == 1 && litHeight % 2 == 1;
                    EXPECT_GE(brightest, oddRuns ? 0.99 : 0.79) << where;
                }
            }
        }
    }
}

// Pixels of the 64-pixel icon worked out by hand from the bevel: shade 1 - 0.4 d, where d is the
// larger distance from the middle of the 7 lit pixels, in half-widths (3.5 pixels).
TEST(DesktopIcons, SixtyFourPixelIconHasTheHandWorkedBevel) {
    Image image = readPng(pngPath(64));
    ASSERT_EQ(image.width, 64);
    struct Expected {
        int x, y;
        Rgba colour;
    };
    const Expected pixels[] = {
        {0, 0, {136, 0, 136, 255}},     // "W" corner: d = 3 / 3.5, 208 x 0.657
        {1, 0, {136, 0, 136, 255}},     // still on the top rim
        {2, 2, {184, 0, 184, 255}},     // d = 1 / 3.5: 208 x 0.886
        {3, 3, {208, 0, 208, 255}},     // the middle
        {7, 0, {0, 0, 0, 0}},           // the gap after the first cell
        {8, 3, {0, 0, 0, 0}},           // "." beside it
        {27, 11, {255, 0, 0, 255}},     // middle of the first "r"
        {24, 8, {167, 0, 0, 255}},      // its corner: 255 x 0.657
        {19, 51, {255, 255, 255, 255}}, // middle of the first "w"
        {35, 43, {0, 0, 255, 255}},     // middle of a "b"
        {11, 35, {0, 255, 0, 255}},     // middle of the top "g"
    };
    for (const Expected& e : pixels) {
        Rgba p = image.at(e.x, e.y);
        EXPECT_EQ(p.r, e.colour.r) << e.x << "," << e.y;
        EXPECT_EQ(p.g, e.colour.g) << e.x << "," << e.y;
        EXPECT_EQ(p.b, e.colour.b) << e.x << "," << e.y;
        EXPECT_EQ(p.a, e.colour.a) << e.x << "," << e.y;
    }
}

// The brightest lit pixel of one cell, or a transparent one when nothing in it is lit.
Rgba brightestInCell(const Image& image, int row, int col) {
    int cell = image.width / kMapSide;
    Rgba best;
    for (int y = row * cell; y < (row + 1) * cell; ++y) {
        for (int x = col * cell; x < (col + 1) * cell; ++x) {
            Rgba p = image.at(x, y);
            if (p.a > 0 && (best.a == 0 || p.r + p.g + p.b > best.r + best.g + best.b)) {
                best = p;
            }
        }
    }
    return best;
}

// The scalable icon is drawn on the 64-pixel grid: rasterised at 64 pixels it is the pixel icon
// within rounding, and at 256 pixels (where the pixel icon keeps a one-pixel gap) every cell shows
// the same colours.
TEST(DesktopIcons, ScalableIconShowsThePixelIconsPicture) {
    ScratchDirectory scratch("brik_icons");
    std::string svg = std::string(BRIK_ICON_DIR) + "/brikavela.svg";
    for (int side : {64, 256}) {
        std::string out = "svg-" + std::to_string(side) + ".png";
        std::string command = std::string(BRIK_RSVG_CONVERT) + " -w " + std::to_string(side) +
                              " -h " + std::to_string(side) + " -o " + out + " " + svg;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        Image drawn = readPng(out);
        Image pixels = readPng(pngPath(side));
        ASSERT_EQ(drawn.width, side);
        ASSERT_EQ(pixels.width, side);
        // At 256 pixels the scalable icon's lit squares are 28 pixels wide, so no pixel sits on
        // the middle: the brightest is 1.5 % darker than the pixel icon's.
        int tolerance = side == 64 ? 3 : 5;
        for (int row = 0; row < kMapSide; ++row) {
            for (int col = 0; col < kMapSide; ++col) {
                Rgba a = brightestInCell(drawn, row, col);
                Rgba b = brightestInCell(pixels, row, col);
                std::string where = std::to_string(side) + " px, cell " + std::to_string(row) +
                                    "," + std::to_string(col);
                ASSERT_EQ(a.a, b.a) << where;
                EXPECT_NEAR(a.r, b.r, tolerance) << where;
                EXPECT_NEAR(a.g, b.g, tolerance) << where;
                EXPECT_NEAR(a.b, b.b, tolerance) << where;
            }
        }
        if (side != 64) {
            continue;
        }
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                Rgba a = drawn.at(x, y);
                Rgba b = pixels.at(x, y);
                std::string where = std::to_string(x) + "," + std::to_string(y);
                ASSERT_NEAR(a.a, b.a, 2) << where;
                if (b.a == 255) {
                    ASSERT_NEAR(a.r, b.r, 3) << where;
                    ASSERT_NEAR(a.g, b.g, 3) << where;
                    ASSERT_NEAR(a.b, b.b, 3) << where;
                }
            }
        }
    }
}
