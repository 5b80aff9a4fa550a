// Fuzz target for the settings file: any bytes are an INI text whose lines the game reads or
// keeps. Written back with the settings they hold, a text the game took whole is the same bytes
// (line breaks made plain); with other settings written in, it reads back as exactly those
// settings, and every line the game does not take as one of its settings is still there, unchanged
// and in its order.
#include "settings/ini_text.h"
#include "settings/settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

// The lines that are none of the game's settings' entries.
std::vector<std::string> keptLines(const IniText& text) {
    std::vector<std::string> lines;
    for (const IniLine& line : text.lines) {
        if (line.kind != IniLine::Entry) {
            lines.push_back(line.text);
        }
    }
    return lines;
}

// Settings drawn from the input's bytes, different from what it holds.
Settings otherSettings(const uint8_t* data, size_t size) {
    Settings s;
    auto byte = [&](size_t i) { return size > 0 ? data[i % size] : uint8_t{0}; };
    s.titleQuality = static_cast<int8_t>(byte(0) % 4);
    s.titleWaveSpeed = static_cast<int8_t>(byte(1) % 4);
    s.titleRefresh = static_cast<int8_t>(byte(2) % 7);
    s.language = byte(3) % 3 == 0 ? "ru" : byte(3) % 3 == 1 ? "en" : "";
    s.fullScreenAtStart = byte(4) % 2 == 0;
    s.windowWidth = 320 + byte(5);
    s.windowHeight = 240 + byte(6);
    s.keys[kMoveLeft] = static_cast<uint8_t>('A' + byte(7) % 26);
    s.gameSounds = byte(8) % 2 == 0;
    s.volume = byte(9) % 101;
    s.colourMarks = byte(10) % 2 == 0;
    return s;
}

// A text's lines read again as they are written out.
IniText reread(const IniText& text) {
    return parseIniText(formatIniText(text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxIniTextBytes) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    IniText text = parseIniText(bytes);
    std::vector<std::string> warnings;
    const Settings held = settingsFromIni(text, warnings);

    // A text that gave the game all its values (no key twice, no value it left out) is written
    // back as it is.
    IniText same = text;
    writeSettingsIntoIni(held, same);
    if (warnings.empty() && formatIniText(same) != formatIniText(text)) {
        fail("writing back what a text holds changed it");
    }
    std::vector<std::string> again;
    if (!(settingsFromIni(reread(text), again) == held)) {
        fail("a text written out reads as other settings");
    }

    const Settings other = otherSettings(data, size);
    IniText changed = text;
    writeSettingsIntoIni(other, changed);
    const IniText read = reread(changed);
    std::vector<std::string> ignored;
    if (!(settingsFromIni(read, ignored) == other)) {
        fail("settings written into a text do not read back");
    }
    // Every line of the text that is no entry stays, in its order, among the lines written.
    const std::vector<std::string> before = keptLines(reread(text));
    const std::vector<std::string> after = keptLines(read);
    size_t found = 0;
    for (const std::string& line : after) {
        if (found < before.size() && line == before[found]) {
            ++found;
        }
    }
    if (found != before.size()) {
        fail("a line the game does not take was lost or moved");
    }
    return 0;
}
