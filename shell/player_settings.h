// The player's settings in a running game: taken into the menu, the game's keys, the sounds and
// the picture at start-up, and kept in their file whenever the player changes one.
#pragma once

#include "settings/settings.h"

// Puts the settings into the run, once the menu tree and the game data are built: the options'
// values, the moves' keys, the volume, the colour marks, the window's size.
// With no file (null) the run keeps the game's own defaults and no option is ever written.
void takePlayerSettings(SettingsFile* file);

// Turns the sounds of play on when the settings ask for them: once the menu's sounds are loaded,
// so that the output opens as it always has.
void startGameSounds();

// The interface's language the settings ask for, if it is not the desktop's: the menu's choice
// of a former run. Applied by the program's entry unless the command line asks for another.
void useSettingsLanguage(const Settings& settings);

// After each update step: when the player changed an option in the menu, the run follows it (a
// language switched, the volume, the sounds, the marks) and the file keeps it.
void keepChangedPlayerSettings();

// At the end of the run: the window as the player left it (its size, and whether the game was in
// a window when the player switched last), kept when it changed. `switched` says whether the
// player switched with F1 during the run; without that the mode the run started in (perhaps from
// the command line) is not kept.
void keepWindowSettings(bool switched);

// The settings of the run (the defaults when it has no file).
const Settings& runSettings();
