// The player's settings: INI text read line by line and written back keeping what it does not
// understand, every setting's values and their defaults, where the file lives, and the file read
// and written as a player's file.
#include "settings/ini_text.h"
#include "settings/settings.h"

#include "tests/support/file_bytes.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These tests follow the settings from INI text to a player's file and back. Text is parsed into
// numbered lines, the lines become a Settings value plus a list of warnings, and changed values
// are written back into those same lines, so that whatever was not changed keeps its spelling. The
// first tests work on text in memory, and the last ones load and save a real file in a temporary
// folder. Two rules run through them: a value that is not understood gives way to the default with
// one warning, and a value still at its default is not added to the text.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Turns a file's bytes into a string, so they can be compared with a literal and a failed check
// prints readable text.
std::string textOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Joins parsing and interpreting for tests that need only the resulting values and warnings. A
// test that also writes back has to call the two steps itself, because the parsed text is dropped
// here.
Settings read(const std::string& text, std::vector<std::string>& warnings) {
    return settingsFromIni(parseIniText(text), warnings);
}

} // namespace

// Every kind of line, as people write them: spaces, tabs, CRLF, cases, comments, nonsense.
TEST(IniText, ReadsEachKindOfLineAndItsSection) {
    // The first line alone ends in CRLF, so the checks on its text and on the text written back
    // both show that the carriage return is dropped. The last line break ends the fourteenth line
    // and does not begin a fifteenth, empty one.
    const IniText text = parseIniText("; a comment\r\n"
                                      "top = 1\n"
                                      "\n"
                                      "  [Keys]  \n"
                                      "\tleft\t=  A \n"
                                      "# another\n"
                                      "rotate=Space\n"
                                      "just words\n"
                                      "[not closed\n"
                                      "[two words]\n"
                                      "= no name\n"
                                      "bad name = x\n"
                                      "[sound]\n"
                                      "volume =\n");
    // One kind for each input line, in order. A section name of two words, an entry name with a
    // space in it and an entry with no name are all Damaged, while an entry with nothing after its
    // "=" is still an Entry.
    const std::vector<IniLine::Kind> kinds = {
        IniLine::Comment, IniLine::Entry,   IniLine::Blank,   IniLine::Section, IniLine::Entry,
        IniLine::Comment, IniLine::Entry,   IniLine::Damaged, IniLine::Damaged, IniLine::Damaged,
        IniLine::Damaged, IniLine::Damaged, IniLine::Section, IniLine::Entry};
    // Stops the test if the counts differ, since the loop and the fixed indexes below would
    // otherwise read past the end of the lines.
    ASSERT_EQ(text.lines.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(text.lines[i].kind, kinds[i]) << "line " << i + 1 << ": " << text.lines[i].text;
        // Numbers start at 1 and count blank, comment and damaged lines too, so the number in a
        // warning is the one a text editor shows.
        EXPECT_EQ(text.lines[i].number, static_cast<int>(i + 1));
    }
    EXPECT_EQ(text.lines[0].text, "; a comment");
    // An entry ahead of the first section header belongs to the section with the empty name, which
    // is also how it is looked up further down.
    EXPECT_EQ(text.lines[1].section, "");
    // The section keeps the capitals of its header. Ignoring case is the work of the lookup, which
    // finds this same line under "keys" and "LEFT".
    EXPECT_EQ(text.lines[4].section, "Keys");
    EXPECT_EQ(text.lines[4].name, "left");
    EXPECT_EQ(text.lines[4].value, "A");
    EXPECT_EQ(text.lines[6].value, "Space");
    // An empty value is a value: the entry exists and holds "". A name that is not there gives
    // nullopt instead, as the lookup of "down" shows.
    EXPECT_EQ(text.lines[13].value, "");
    EXPECT_EQ(iniValue(text, "keys", "LEFT"), "A");
    EXPECT_EQ(iniValue(text, "keys", "down"), std::nullopt);
    EXPECT_EQ(iniValue(text, "", "top"), "1");
    // Lines not changed are written back as they were read.
    EXPECT_EQ(formatIniText(text), "; a comment\n"
                                   "top = 1\n"
                                   "\n"
                                   "  [Keys]  \n"
                                   "\tleft\t=  A \n"
                                   "# another\n"
                                   "rotate=Space\n"
                                   "just words\n"
                                   "[not closed\n"
                                   "[two words]\n"
                                   "= no name\n"
                                   "bad name = x\n"
                                   "[sound]\n"
                                   "volume =\n");
}

// A value given is written in its line, or added after its section's last line, or in a section
// of its own at the end; everything else stays where and as it was.
TEST(IniText, AValueGoesIntoItsLineOrItsSection) {
    IniText text = parseIniText("[keys]\n"
                                "left = A   ; mine\n"
                                "\n"
                                "[sound]\n"
                                "volume = 10\n"
                                "\n");
    // The section and the name match whatever their case, and the line keeps the file's own
    // "left", not the "Left" passed in. The line is written anew from name and value, so the text
    // after the old value goes with it.
    setIniValue(text, "KEYS", "Left", "B");
    // The new entry follows the section's last line that is not blank. It therefore lands under
    // "left", and the blank line still stands between it and the next header.
    setIniValue(text, "keys", "down", "S");
    // A new section is set off by one blank line. The text already ends in one here, so no second
    // is added; the writing test below starts without one and gains it.
    setIniValue(text, "colours", "marks", "on");
    EXPECT_EQ(formatIniText(text), "[keys]\n"
                                   "left = B\n"
                                   "down = S\n"
                                   "\n"
                                   "[sound]\n"
                                   "volume = 10\n"
                                   "\n"
                                   "[colours]\n"
                                   "marks = on\n");
    IniText empty;
    // With no lines at all, the new section starts the text, with no blank line before it.
    setIniValue(empty, "sound", "game", "on");
    EXPECT_EQ(formatIniText(empty), "[sound]\ngame = on\n");
}

// Each setting's values as the file writes them; one not understood leaves the default and says
// which line it was.
TEST(Settings, EachValueIsReadAndAWrongOneLeftOut) {
    // One row is a file's text, whether its value should be accepted, and a check on the settings
    // that result. The check is a plain function pointer, which the lambdas can become because
    // they capture nothing.
    struct Case {
        const char* text;
        bool understood;
        bool (*holds)(const Settings&);
    };
    // Refused values are checked against the defaults: a volume of -1 gives 100, so it is not
    // pulled up to 0, and "5o" is not read as 5. Where the default equals what a looser reader
    // would give, as with the width in "0x600" or a volume of 101, it is the expected warning that
    // proves the refusal. The refresh setting holds a choice's position and not the number
    // written: "tint" is 0 and "100" is 6.
    const Case cases[] = {
        {"[title]\nquality = 3d-blur", true, [](const Settings& s) { return s.titleQuality == 3; }},
        {"[title]\nquality = Double-Blur", true,
         [](const Settings& s) { return s.titleQuality == 2; }},
        {"[title]\nquality = 4", false, [](const Settings& s) { return s.titleQuality == 0; }},
        {"[title]\nwave = off", true, [](const Settings& s) { return s.titleWaveSpeed == 0; }},
        {"[title]\nwave = faster", false, [](const Settings& s) { return s.titleWaveSpeed == 2; }},
        {"[title]\nrefresh = tint", true, [](const Settings& s) { return s.titleRefresh == 0; }},
        {"[title]\nrefresh = 100", true, [](const Settings& s) { return s.titleRefresh == 6; }},
        {"[title]\nrefresh = 60", false, [](const Settings& s) { return s.titleRefresh == 4; }},
        {"[interface]\nlanguage = EN", true, [](const Settings& s) { return s.language == "en"; }},
        {"[interface]\nlanguage = de", false, [](const Settings& s) { return s.language.empty(); }},
        {"[window]\nstart = window", true, [](const Settings& s) { return !s.fullScreenAtStart; }},
        {"[window]\nstart = maximised", false,
         [](const Settings& s) { return s.fullScreenAtStart; }},
        {"[window]\nsize = 800x600", true,
         [](const Settings& s) { return s.windowWidth == 800 && s.windowHeight == 600; }},
        {"[window]\nsize = 0x600", false, [](const Settings& s) { return s.windowWidth == 0; }},
        {"[window]\nsize = 99999x600", false, [](const Settings& s) { return s.windowWidth == 0; }},
        {"[window]\nsize = 800 x 600", false, [](const Settings& s) { return s.windowWidth == 0; }},
        {"[keys]\nleft = A", true, [](const Settings& s) { return s.keys[kMoveLeft] == 'A'; }},
        {"[keys]\nrotate = space", true,
         [](const Settings& s) { return s.keys[kMoveRotate] == 32; }},
        {"[keys]\npause = Keypad 0", true,
         [](const Settings& s) { return s.keys[kMovePause] == 0x60; }},
        {"[keys]\ndown = F1", false, [](const Settings& s) { return s.keys[kMoveDown] == 40; }},
        {"[keys]\ndown = Left Alt", false,
         [](const Settings& s) { return s.keys[kMoveDown] == 40; }},
        {"[keys]\nright = Nonsense", false,
         [](const Settings& s) { return s.keys[kMoveRight] == 39; }},
        {"[sound]\ngame = on", true, [](const Settings& s) { return s.gameSounds; }},
        {"[sound]\ngame = yes", false, [](const Settings& s) { return !s.gameSounds; }},
        {"[sound]\nvolume = 0", true, [](const Settings& s) { return s.volume == 0; }},
        {"[sound]\nvolume = 101", false, [](const Settings& s) { return s.volume == 100; }},
        {"[sound]\nvolume = -1", false, [](const Settings& s) { return s.volume == 100; }},
        {"[sound]\nvolume = 5o", false, [](const Settings& s) { return s.volume == 100; }},
        {"[colours]\nmarks = ON", true, [](const Settings& s) { return s.colourMarks; }},
        // A setting's name in another section is no setting of the game's.
        {"[sound]\nmarks = on", true, [](const Settings& s) { return !s.colourMarks; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> warnings;
        const Settings settings = read(c.text, warnings);
        EXPECT_TRUE(c.holds(settings));
        if (c.understood) {
            // The message is evaluated only when the check fails, that is when there is at least
            // one warning, so front() is not called on an empty list.
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        } else {
            // Exactly one warning is required before its text is looked at, because indexing an
            // empty list would be undefined.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].rfind("line 2: ", 0), 0u) << warnings[0];
        }
    }
}

// A file that gives one key to two moves plays with the game's own keys, and says so; a damaged
// line is named and the rest still read.
TEST(Settings, AKeyOfTwoMovesAndDamagedLinesLeaveTheRest) {
    std::vector<std::string> warnings;
    // "A" and "a" name the same key. Both moves fall back, not just the second: left returns to 37
    // and right to 39, with one warning for the pair, and the sound section is read as usual.
    Settings settings = read("[keys]\nleft = A\nright = a\n[sound]\ngame = on\n", warnings);
    EXPECT_EQ(settings.keys[kMoveLeft], 37);
    EXPECT_EQ(settings.keys[kMoveRight], 39);
    EXPECT_TRUE(settings.gameSounds);
    ASSERT_EQ(warnings.size(), 1u);
    // Emptied so that the count below covers the second read alone.
    warnings.clear();
    settings = read("[sound]\nthis is not a line\nvolume = 40\n", warnings);
    EXPECT_EQ(settings.volume, 40);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("line 2: this is not a line", 0), 0u) << warnings[0];
}

// Written into a file's text: changed values in their lines, new ones where they belong, values
// still at their defaults not at all; what the game does not know stays.
TEST(Settings, WritingChangesOnlyWhatChanged) {
    // The spellings differ on purpose from what the writer produces: a small "a" for the key and
    // no spaces around the "=" of the volume. "jump" and the last line mean nothing to the game
    // and have to survive.
    const std::string original = "# my settings\n"
                                 "[keys]\n"
                                 "left = a\n"
                                 "jump = J\n"
                                 "[sound]\n"
                                 "volume=40\n"
                                 "what is this\n";
    IniText text = parseIniText(original);
    std::vector<std::string> warnings;
    Settings settings = settingsFromIni(text, warnings);
    // Nothing has changed since reading, so this must leave every line alone. Comparing spellings
    // instead of values would turn "left = a" into "left = A" and "volume=40" into "volume = 40".
    writeSettingsIntoIni(settings, text);
    EXPECT_EQ(formatIniText(text), original) << "nothing changed, nothing written";

    settings.volume = 70;
    settings.colourMarks = true;
    // The code 32 is written by its name, Space. The file has no rotate line yet, so one is added
    // after "jump", the last line of its section.
    settings.keys[kMoveRotate] = 32;
    writeSettingsIntoIni(settings, text);
    EXPECT_EQ(formatIniText(text), "# my settings\n"
                                   "[keys]\n"
                                   "left = a\n"
                                   "jump = J\n"
                                   "rotate = Space\n"
                                   "[sound]\n"
                                   "volume = 70\n"
                                   "what is this\n"
                                   "\n"
                                   "[colours]\n"
                                   "marks = on\n");
    IniText fresh;
    writeSettingsIntoIni(Settings{}, fresh);
    EXPECT_EQ(formatIniText(fresh), "") << "the defaults need no file";
}

// The configuration folder is used if it is an absolute path, otherwise .config under the home
// folder. With neither there is no place for a file, and the answer is an empty path.
TEST(Settings, TheFileLivesInTheConfigurationFolder) {
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/home/ann/cfg");
        ScopedEnv home("HOME", "/home/ann");
        EXPECT_EQ(settingsFilePath(), "/home/ann/cfg/brikavela/settings.ini");
    }
    {
        // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory specification asks;
        // otherwise the file's place would depend on the folder the game was started from.
        ScopedEnv config("XDG_CONFIG_HOME", "relative/cfg");
        ScopedEnv home("HOME", "/home/ann");
        EXPECT_EQ(settingsFilePath(), "/home/ann/.config/brikavela/settings.ini");
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", "");
        ScopedEnv home("HOME", "");
        EXPECT_EQ(settingsFilePath(), "");
    }
}

// Gives each test a new folder of its own and a path inside it whose parent folders do not exist
// yet, so saving has to create them.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "brik_settings_XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in the string itself, so it needs a
        // writable buffer. The name is stored in dir only after success; if this fails, TearDown
        // gets an empty path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir + "/config/brikavela/settings.ini";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string dir;
    std::string path;
};

// No file is the defaults, without a word; a saved file makes its folders and reads back; a
// damaged line says so in one line and the rest is read.
TEST_F(SettingsFileTest, AMissingFileIsTheDefaultsAndASavedOneReadsBack) {
    ::testing::internal::CaptureStderr();
    // The result carries more than values: saving takes this object alone, with no path beside it.
    SettingsFile file = loadSettingsFile(path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(file.values, Settings{});
    file.values.keys[kMoveLeft] = 'A';
    file.values.gameSounds = true;
    ASSERT_TRUE(saveSettingsFile(file));
    // Only the two changed settings are in the file; everything else is left to the defaults.
    EXPECT_EQ(textOf(readFileBytes(path)), "[keys]\nleft = A\n\n[sound]\ngame = on\n");
    struct stat folder {};
    ASSERT_EQ(::stat((dir + "/config/brikavela").c_str(), &folder), 0);
    // The mask drops the file type bits and keeps the permissions. The new folder must be open to
    // its owner only.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(loadSettingsFile(path).values, file.values);

    writeFileBytes(path, bytesOf("[sound]\nvolume = loud\ngame = on\n"));
    ::testing::internal::CaptureStderr();
    file = loadSettingsFile(path);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The whole output is compared, so a second message would fail the test as surely as a wrong
    // one.
    EXPECT_EQ(printed,
              "brikavela: " + path + ", line 2: volume = loud (not a value of it) is left out\n");
    EXPECT_TRUE(file.values.gameSounds);
    EXPECT_EQ(file.values.volume, 100);
}

// A file too large to be the game's is neither read nor ever written over.
TEST_F(SettingsFileTest, AFileTooLargeIsLeftAlone) {
    fs::create_directories(dir + "/config/brikavela");
    // One byte over the limit, the smallest size that has to be refused.
    const std::vector<uint8_t> huge(kMaxIniTextBytes + 1, 'x');
    writeFileBytes(path, huge);
    ::testing::internal::CaptureStderr();
    SettingsFile file = loadSettingsFile(path);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("too large"), std::string::npos);
    EXPECT_EQ(file.values, Settings{});
    file.values.volume = 10;
    // The refusal at loading is remembered in the object, so saving fails even though the path
    // could be written. Otherwise the defaults and one changed volume would replace the player's
    // file.
    EXPECT_FALSE(saveSettingsFile(file));
    EXPECT_EQ(readFileBytes(path), huge);
}
