/*
 * Reads the player's settings from an INI file and saves them with as few changed lines as the
 * values allow. The table kFields ties a section and a name to a function that reads the value and
 * one that writes it; settingsFromIni and writeSettingsIntoIni both loop over it. loadSettingsFile
 * keeps the parsed lines beside the values, because saveSettingsFile later merges the values into
 * a copy of those lines. That copy replaces the kept lines once the file is written. An empty path
 * in SettingsFile turns saving off.
 */
#include "settings/settings.h"

#include "platform/key_names.h"
#include "scores/safe_write.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The rows of [keys] in kFields spell the same words again, so a name changed here has to change
// there too.
const char* const kMoveNames[kMoves] = {"left", "right", "rotate", "down", "pause"};

namespace {

// The words of an option's values, in the order of its menu entry's values.
constexpr std::array<const char*, 4> kQualityWords = {"fast", "blur", "double-blur", "3d-blur"};
constexpr std::array<const char*, 4> kWaveWords = {"off", "slow", "medium", "fast"};
// These are compared as words, not as numbers: the default index 4 is "25", and "025" is refused.
constexpr std::array<const char*, 7> kRefreshWords = {"tint", "0", "5", "10", "25", "50", "100"};
constexpr const char* kOn = "on";
constexpr const char* kOff = "off";
constexpr const char* kFullScreen = "full-screen";
constexpr const char* kWindow = "window";
// The language setting of a player who leaves it to the desktop.
constexpr const char* kDesktopLanguage = "desktop";
constexpr int kMaxVolume = 100;
// A window's size is kept within what a screen can be.
constexpr int kLargestWindowSide = 16384;
constexpr int kSmallestWindowSide = 1;

constexpr const char* kFolderName = "brikavela";
constexpr const char* kFileName = "settings.ini";

// Lowers the letters of a alone, so b has to be in lower case already. Callers pass the file's
// text first and the program's own word second.
bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) {
            return false;
        }
    }
    return true;
}

template <size_t N>
std::optional<int8_t> indexOfWord(const std::array<const char*, N>& words, std::string_view value) {
    for (size_t i = 0; i < N; ++i) {
        if (sameWord(value, words[i])) {
            return static_cast<int8_t>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> numberIn(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "80%" stops before its end and is refused, as are an
    // empty text, a leading space or '+', and a value too large for int.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<bool> onOff(std::string_view value) {
    if (sameWord(value, kOn)) {
        return true;
    }
    if (sameWord(value, kOff)) {
        return false;
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> sizeIn(std::string_view value) {
    // "1280x720" splits at index 4 into 1280 and 720. "1280 x 720" is refused, since numberIn
    // takes no spaces.
    const size_t x = value.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> width = numberIn(value.substr(0, x));
    const std::optional<int> height = numberIn(value.substr(x + 1));
    if (!width || !height || *width < kSmallestWindowSide || *height < kSmallestWindowSide ||
        *width > kLargestWindowSide || *height > kLargestWindowSide) {
        return std::nullopt;
    }
    return std::pair{*width, *height};
}

// One setting: where it stands in the file, how its text is read into the settings, and how it
// is written from them.
struct SettingField {
    const char* section;
    const char* name;
    // Returns false for a value it refuses and then leaves the settings untouched; settingsFromIni
    // and valueInText count on that to keep an earlier value or the default.
    bool (*read)(std::string_view value, Settings& settings);
    // An empty result means there is nothing to write, and writeSettingsIntoIni then leaves the
    // text alone.
    std::string (*write)(const Settings& settings);
};

// The member and the word list are template arguments, so that each pairing is a plain function
// whose address fits in a SettingField.
template <int8_t Settings::*Field, const auto& Words>
bool readWord(std::string_view value, Settings& settings) {
    const std::optional<int8_t> index = indexOfWord(Words, value);
    if (index) {
        settings.*Field = *index;
    }
    return index.has_value();
}

template <int8_t Settings::*Field, const auto& Words> std::string writeWord(const Settings& s) {
    const int index = s.*Field;
    // An index outside the list is written as the first word instead of reading past the array.
    return index >= 0 && index < static_cast<int>(Words.size()) ? Words[index] : Words[0];
}

template <bool Settings::*Field> bool readOnOff(std::string_view value, Settings& settings) {
    const std::optional<bool> on = onOff(value);
    if (on) {
        settings.*Field = *on;
    }
    return on.has_value();
}

template <bool Settings::*Field> std::string writeOnOff(const Settings& settings) {
    return settings.*Field ? kOn : kOff;
}

template <int Move> bool readKey(std::string_view value, Settings& settings) {
    const std::optional<uint8_t> code = bindableKeyNamed(value);
    if (code) {
        settings.keys[Move] = *code;
    }
    return code.has_value();
}

template <int Move> std::string writeKey(const Settings& settings) {
    const char* name = nameOfBindableKey(settings.keys[Move]);
    // A code without a name gives the empty text, which keeps the key's present line as it is.
    return name != nullptr ? name : "";
}

bool readLanguage(std::string_view value, Settings& settings) {
    if (sameWord(value, kDesktopLanguage)) {
        // Stored as empty, the same as when the entry is absent; writeLanguage turns it back into
        // the word.
        settings.language.clear();
        return true;
    }
    for (const char* language : {"ru", "en"}) {
        if (sameWord(value, language)) {
            settings.language = language;
            return true;
        }
    }
    return false;
}

std::string writeLanguage(const Settings& settings) {
    return settings.language.empty() ? kDesktopLanguage : settings.language;
}

bool readStart(std::string_view value, Settings& settings) {
    if (sameWord(value, kFullScreen) || sameWord(value, kWindow)) {
        settings.fullScreenAtStart = sameWord(value, kFullScreen);
        return true;
    }
    return false;
}

std::string writeStart(const Settings& settings) {
    return settings.fullScreenAtStart ? kFullScreen : kWindow;
}

bool readSize(std::string_view value, Settings& settings) {
    const auto size = sizeIn(value);
    if (size) {
        settings.windowWidth = size->first;
        settings.windowHeight = size->second;
    }
    return size.has_value();
}

std::string writeSize(const Settings& settings) {
    // A size never kept gives "0x0". valueInText gives the same for a text without the entry, so
    // no line is added for it.
    return std::to_string(settings.windowWidth) + "x" + std::to_string(settings.windowHeight);
}

bool readVolume(std::string_view value, Settings& settings) {
    const std::optional<int> volume = numberIn(value);
    // A number out of range is refused, not brought to the nearest limit: 101 leaves the volume as
    // it was.
    if (volume && *volume >= 0 && *volume <= kMaxVolume) {
        settings.volume = *volume;
        return true;
    }
    return false;
}

std::string writeVolume(const Settings& settings) {
    return std::to_string(settings.volume);
}

// A new setting needs one row here. Its section and name have to be in lower case for sameWord,
// and they are written as spelled here when a line is added. The order of the rows is the order in
// which missing sections are added.
constexpr SettingField kFields[] = {
    {"title", "quality", readWord<&Settings::titleQuality, kQualityWords>,
     writeWord<&Settings::titleQuality, kQualityWords>},
    {"title", "wave", readWord<&Settings::titleWaveSpeed, kWaveWords>,
     writeWord<&Settings::titleWaveSpeed, kWaveWords>},
    {"title", "refresh", readWord<&Settings::titleRefresh, kRefreshWords>,
     writeWord<&Settings::titleRefresh, kRefreshWords>},
    {"interface", "language", readLanguage, writeLanguage},
    {"window", "start", readStart, writeStart},
    {"window", "size", readSize, writeSize},
    {"keys", "left", readKey<kMoveLeft>, writeKey<kMoveLeft>},
    {"keys", "right", readKey<kMoveRight>, writeKey<kMoveRight>},
    {"keys", "rotate", readKey<kMoveRotate>, writeKey<kMoveRotate>},
    {"keys", "down", readKey<kMoveDown>, writeKey<kMoveDown>},
    {"keys", "pause", readKey<kMovePause>, writeKey<kMovePause>},
    {"sound", "game", readOnOff<&Settings::gameSounds>, writeOnOff<&Settings::gameSounds>},
    {"sound", "volume", readVolume, writeVolume},
    {"colours", "marks", readOnOff<&Settings::colourMarks>, writeOnOff<&Settings::colourMarks>},
};

bool sameName(std::string_view a, const char* b) {
    return sameWord(a, b);
}

// Whether some key does two moves.
bool keysTwice(const Settings& settings) {
    for (int move = 0; move < kMoves; ++move) {
        for (int before = 0; before < move; ++before) {
            if (settings.keys[move] == settings.keys[before]) {
                return true;
            }
        }
    }
    return false;
}

std::string warningOf(const IniLine& line, const char* why) {
    return "line " + std::to_string(line.number) + ": " + line.text + " (" + why + ")";
}

// The home a settings folder may go in: an absolute path, not the file system's root.
std::optional<std::string> absoluteDirectory(const char* path) {
    // The null test has to come first. A variable set to nothing fails the second test, as its
    // first character is the ending zero.
    if (path == nullptr || path[0] != '/' || std::strcmp(path, "/") == 0) {
        return std::nullopt;
    }
    return std::string(path);
}

// Makes the folder the file lies in (and its parent, ~/.config) when missing; true when it is a
// directory now.
bool makeFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return true;
    }
    const std::string folder = path.substr(0, slash);
    const size_t parentSlash = folder.rfind('/');
    // For "/home/me/.config/brikavela/settings.ini" this makes "/home/me/.config". The result is
    // not looked at: the folder mostly exists, and if it could not be made, the next mkdir fails
    // too. Folders further up are not made.
    if (parentSlash != std::string::npos && parentSlash > 0) {
        ::mkdir(folder.substr(0, parentSlash).c_str(), 0700);
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    // EEXIST is also the answer when a plain file has the folder's name, so the kind is checked.
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

// Lines are applied in order over the defaults, so the last accepted value holds: "volume = 40"
// followed by "volume = loud" gives 40 and one warning.
Settings settingsFromIni(const IniText& text, std::vector<std::string>& warnings) {
    Settings settings;
    for (const IniLine& line : text.lines) {
        if (line.kind == IniLine::Damaged) {
            warnings.push_back(warningOf(line, "not a section, an entry or a comment"));
            continue;
        }
        if (line.kind != IniLine::Entry) {
            continue;
        }
        for (const SettingField& field : kFields) {
            // The value is read only when both names match. An entry that matches no row is passed
            // over without a warning.
            if (sameName(line.section, field.section) && sameName(line.name, field.name) &&
                !field.read(line.value, settings)) {
                warnings.push_back(warningOf(line, "not a value of it"));
            }
        }
    }
    // Checked after the last line, because two moves that swap their keys share one for a moment
    // while the lines are read. A key given to one move while another still has it by default
    // counts as well.
    if (keysTwice(settings)) {
        // No key does two moves: the game's own keys instead.
        const Settings defaults;
        std::copy(std::begin(defaults.keys), std::end(defaults.keys), settings.keys);
        warnings.push_back("[keys]: a key is given to two moves (the game's own keys are used)");
    }
    return settings;
}

namespace {

// What the text says of one setting, read alone: the value of its last line that holds one, or
// the default.
std::string valueInText(const SettingField& field, const IniText& text) {
    // Reading into a fresh Settings and writing from it gives the value in the program's own form,
    // so "FAST" comes back as "fast" and "080" as "80". The check for doubled keys is not made
    // here.
    Settings probe;
    for (const IniLine& line : text.lines) {
        if (line.kind == IniLine::Entry && sameName(line.section, field.section) &&
            sameName(line.name, field.name)) {
            field.read(line.value, probe);
        }
    }
    return field.write(probe);
}

} // namespace

void writeSettingsIntoIni(const Settings& settings, IniText& text) {
    for (const SettingField& field : kFields) {
        // With volume 80, a line "volume = 080" compares equal and stays as typed. With volume 100
        // and no line, the default compares equal and none is added. A value set back to its
        // default rewrites its line and does not remove it.
        const std::string value = field.write(settings);
        // A line is rewritten only when the text says otherwise, so it keeps its form; a missing
        // one is added only for a value other than the default. The last line of the name takes
        // the value, so that it is the one read.
        if (!value.empty() && value != valueInText(field, text)) {
            setIniValue(text, field.section, field.name, value);
        }
    }
}

std::string settingsFilePath() {
    std::optional<std::string> base = absoluteDirectory(std::getenv("XDG_CONFIG_HOME"));
    if (!base) {
        const std::optional<std::string> home = absoluteDirectory(std::getenv("HOME"));
        if (!home) {
            // The empty path makes loadSettingsFile return the defaults and saveSettingsFile
            // return false.
            return {};
        }
        base = *home + "/.config";
    }
    return *base + "/" + kFolderName + "/" + kFileName;
}

SettingsFile loadSettingsFile(const std::string& path) {
    SettingsFile file;
    file.path = path;
    if (path.empty()) {
        return file;
    }
    const int fd = openFileSafely(path.c_str());
    if (fd < 0) {
        // A missing file is passed over in silence. The path stays set, so the first save can
        // create the file.
        if (errno != ENOENT) {
            std::fprintf(stderr, "brikavela: the settings in %s were not read: %s\n", path.c_str(),
                         std::strerror(errno));
        }
        return file;
    }
    // One byte more than the limit is asked for, to tell a file of exactly 65536 bytes, which is
    // read, from a larger one.
    std::string bytes(kMaxIniTextBytes + 1, '\0');
    bytes.resize(readUpTo(fd, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    ::close(fd);
    if (bytes.size() > kMaxIniTextBytes) {
        std::fprintf(stderr, "brikavela: the settings in %s were not read: it is too large\n",
                     path.c_str());
        // Never written over: the player's file is left as it is.
        file.path.clear();
        return file;
    }
    file.text = parseIniText(bytes);
    std::vector<std::string> warnings;
    file.values = settingsFromIni(file.text, warnings);
    for (const std::string& warning : warnings) {
        std::fprintf(stderr, "brikavela: %s, %s is left out\n", path.c_str(), warning.c_str());
    }
    return file;
}

bool saveSettingsFile(SettingsFile& file) {
    if (file.path.empty()) {
        return false;
    }
    // Works on a copy, so that after a failed save the kept lines still match what was read or
    // last written.
    IniText text = file.text;
    writeSettingsIntoIni(file.values, text);
    const std::string bytes = formatIniText(text);
    if (!makeFolderOf(file.path)) {
        std::fprintf(stderr, "brikavela: the settings were not saved in %s: %s\n",
                     file.path.c_str(), std::strerror(errno));
        return false;
    }
    const SafeWriteResult result = writeFileSafely(
        file.path.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!result.written) {
        std::fprintf(stderr, "brikavela: the settings were not saved in %s: %s\n",
                     file.path.c_str(), result.failure.c_str());
        return false;
    }
    // The next save compares the values with these lines, so they are replaced only once the file
    // holds them.
    file.text = std::move(text);
    return true;
}
