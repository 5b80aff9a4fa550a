// The player's settings: what the game keeps between runs, and the file that keeps them.
//
// With no file every value is the game's own default, and the game is as it always was. The
// file ($XDG_CONFIG_HOME/brikavela/settings.ini) is INI text:
//   [title]     quality = fast | blur | double-blur | 3d-blur
//               wave = off | slow | medium | fast
//               refresh = tint | 0 | 5 | 10 | 25 | 50 | 100
//   [interface] language = ru | en (the desktop's language when absent)
//   [window]    start = full-screen | window        size = WIDTHxHEIGHT
//   [keys]      left, right, rotate, down, pause = a key's name as SDL names it ("A", "Space")
//   [sound]     game = on | off                     volume = 0 .. 100
//   [colours]   marks = on | off
#pragma once

#include "game/game_keys.h"
#include "settings/ini_text.h"

#include <cstdint>
#include <string>
#include <vector>

// The moves a key is given for (game/game_keys.h), in the order the controls menu lists them.
constexpr int kMoves = kPlayerMoves;

// Every value the player may keep.
struct Settings {
    // The title's three options: the indices of their menu entries' values.
    int8_t titleQuality = 0;
    int8_t titleWaveSpeed = 2;
    int8_t titleRefresh = 4;
    // "ru", "en" or empty (the desktop's language).
    std::string language;
    bool fullScreenAtStart = true;
    // The window's size when it was last left; 0 x 0 when never kept.
    int windowWidth = 0;
    int windowHeight = 0;
    // The key of each move (PlayerMove), by code.
    uint8_t keys[kMoves] = {kOwnMoveKeys[0], kOwnMoveKeys[1], kOwnMoveKeys[2], kOwnMoveKeys[3],
                            kOwnMoveKeys[4]};
    bool gameSounds = false;
    int volume = 100;
    bool colourMarks = false;

    bool operator==(const Settings&) const = default;
};

// The INI names of the moves' keys: "left", "right", "rotate", "down", "pause".
extern const char* const kMoveNames[kMoves];

// The settings an INI text holds, every value not there (or not understood) at its default; each
// line not understood is named in warnings ("line 7: volume = loud").
Settings settingsFromIni(const IniText& text, std::vector<std::string>& warnings);

// Puts the settings into the INI text: a value that differs from what the text holds (or from
// the default, where it holds none) is written; lines of other names, comments and lines not
// understood stay as they are.
void writeSettingsIntoIni(const Settings& settings, IniText& text);

// Where the settings are kept: $XDG_CONFIG_HOME/brikavela/settings.ini, or
// ~/.config/brikavela/settings.ini when the variable is unset or not an absolute path; empty
// when there is no home to keep them in.
std::string settingsFilePath();

// The settings of a run and the file they came from.
struct SettingsFile {
    std::string path; // empty: nothing is read or written
    IniText text;     // the file's lines as read, changed by each save
    Settings values;
};

// Reads the file (its absence is no fault: defaults); says on standard error, one line each, why
// it could not be read or which lines it left out.
SettingsFile loadSettingsFile(const std::string& path);

// Writes the values into the file as results.dat is written (a temporary, flushed, renamed),
// making its folder when missing; one line on standard error when it cannot. True when written.
bool saveSettingsFile(SettingsFile& file);
