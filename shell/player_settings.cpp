/*
 * Holds the run's settings in one copy and carries them both ways between the settings file and
 * the live menu entries, move keys, sounds and colour marks. At start-up takePlayerSettings pushes
 * the values out, and later changes are judged against what it stored. Afterwards
 * keepChangedPlayerSettings reads the menu back when playerOptionsChanged is set, applies the
 * result and hands it to keep, which writes the file only when something differs from the copy.
 */
#include "shell/player_settings.h"

#include "game/game_keys.h"
#include "game/game_record.h"
#include "language/interface_language.h"
#include "menu/controls.h"
#include "menu/menu_actions.h"
#include "menu/menu_tree.h"
#include "platform/display.h"
#include "platform/mixer.h"
#include "shell/display_window.h"
#include "sound/game_sounds.h"
#include "state/app_state.h"
#include "state/colour_marks.h"
#include "state/menu_state.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The file of the run (null: nothing is kept) and the settings the run follows.
SettingsFile* runFile = nullptr;
// The last settings taken or kept, and the yardstick for what counts as a change. It follows the
// menu even when runFile is null.
Settings current;

// Each volume step of the menu is ten per cent.
constexpr int kVolumePerStep = 100 / (kVolumeSteps - 1);

// Rounds to the nearest step, halves upwards: at ten per cent a step, 54 gives 5 and 55 gives 6.
int8_t volumeStepOf(int volume) {
    return static_cast<int8_t>(std::lround(volume / static_cast<double>(kVolumePerStep)));
}

int8_t languageValueOf(const std::string& language) {
    if (language == "ru") {
        return kLanguageRussianValue;
    }
    return language == "en" ? kLanguageEnglishValue : kLanguageOfDesktop;
}

std::string languageOfValue(int8_t value) {
    switch (value) {
    case kLanguageRussianValue:
        return "ru";
    case kLanguageEnglishValue:
        return "en";
    default:
        return {};
    }
}

// An absent entry, or one without options, is passed over. A value out of range is clamped: 7 in
// an entry of three options becomes 2.
void setEntryValue(MenuItem* entry, int value) {
    if (entry != nullptr && entry->optionCount > 0) {
        entry->value = static_cast<int8_t>(std::clamp(value, 0, entry->optionCount - 1));
    }
}

int entryValue(int8_t action, int otherwise) {
    const MenuItem* entry = menuEntryOfAction(action);
    return entry != nullptr ? entry->value : otherwise;
}

// The language of the settings, or the desktop's for none; nothing when it has no catalog.
std::optional<LanguageChoice> languageChoiceOf(const std::string& language) {
    const std::vector<std::string> directories = localeDirectoriesOfThisProgram();
    if (language.empty()) {
        return desktopLanguage(localeVariablesFromEnvironment(), directories);
    }
    return requestedLanguage(language, directories);
}

// Puts the sounds, their volume and the marks as the settings say.
void followSoundsAndMarks(const Settings& settings) {
    setMixerVolume(settings.volume);
    enableGameSounds(settings.gameSounds);
    colourMarksShown = settings.colourMarks;
}

// The settings as the menu and the game's keys now have them; the rest as the run has them.
Settings settingsOfTheMenu() {
    Settings settings = current;
    // Indexed by the option constant itself, so the constants must run from 0 in this order;
    // takePlayerSettings relies on the same.
    int8_t* const title[] = {&settings.titleQuality, &settings.titleWaveSpeed,
                             &settings.titleRefresh};
    for (int option = kTitleQualityOption; option <= kTitleRefreshOption; ++option) {
        if (const MenuItem* entry = titleOptionEntry(option)) {
            *title[option] = entry->value;
        }
    }
    if (gameRecord != nullptr) {
        for (int move = 0; move < kPlayerMoves; ++move) {
            settings.keys[move] = static_cast<uint8_t>(recordKeyOf(*gameRecord, move));
        }
    }
    settings.gameSounds = entryValue(kActionGameSounds, settings.gameSounds ? 1 : 0) != 0;
    // A volume the menu's steps do not hold (a hand-written 55) stays until the player steps it.
    const int step = entryValue(kActionVolume, volumeStepOf(settings.volume));
    // Steps are compared, not percentages: 55 shows as step 6, and while the entry stays at 6 the
    // 55 survives. Moving to 7 stores 70, and moving back then gives 60.
    if (step != volumeStepOf(settings.volume)) {
        settings.volume = step * kVolumePerStep;
    }
    settings.colourMarks = entryValue(kActionColourMarks, settings.colourMarks ? 1 : 0) != 0;
    settings.language =
        languageOfValue(static_cast<int8_t>(entryValue(kActionLanguage, kLanguageOfDesktop)));
    return settings;
}

void keep(const Settings& settings) {
    if (settings == current) {
        return;
    }
    current = settings;
    if (runFile != nullptr) {
        runFile->values = settings;
        saveSettingsFile(*runFile);
    }
}

} // namespace

// The pointer is kept for later saves, so the file object must outlive the run.
void takePlayerSettings(SettingsFile* file) {
    runFile = file;
    current = file != nullptr ? file->values : Settings{};
    const int8_t title[] = {current.titleQuality, current.titleWaveSpeed, current.titleRefresh};
    for (int option = kTitleQualityOption; option <= kTitleRefreshOption; ++option) {
        setEntryValue(titleOptionEntry(option), title[option]);
    }
    if (gameRecord != nullptr) {
        for (int move = 0; move < kPlayerMoves; ++move) {
            recordKeyOf(*gameRecord, move) = current.keys[move];
        }
    }
    setEntryValue(menuEntryOfAction(kActionGameSounds), current.gameSounds ? 1 : 0);
    setEntryValue(menuEntryOfAction(kActionVolume), volumeStepOf(current.volume));
    setEntryValue(menuEntryOfAction(kActionColourMarks), current.colourMarks ? 1 : 0);
    setEntryValue(menuEntryOfAction(kActionLanguage), languageValueOf(current.language));
    showKeysOfMoves();
    setMixerVolume(current.volume);
    colourMarksShown = current.colourMarks;
    preferWindowSize(current.windowWidth, current.windowHeight);
    // Cleared last, so that filling in the entries above does not count as a change by the player.
    playerOptionsChanged = false;
}

void startGameSounds() {
    enableGameSounds(current.gameSounds);
}

// Reads its argument rather than the current copy, so it does not depend on takePlayerSettings
// having run. A language with no catalog leaves the one in use.
void useSettingsLanguage(const Settings& settings) {
    if (settings.language.empty()) {
        return;
    }
    if (const std::optional<LanguageChoice> choice = languageChoiceOf(settings.language)) {
        useLanguage(*choice);
    }
}

void keepChangedPlayerSettings() {
    if (!playerOptionsChanged) {
        return;
    }
    playerOptionsChanged = false;
    const Settings settings = settingsOfTheMenu();
    // Must come before keep, which overwrites the language compared here. Without a catalog the
    // interface stays as it is, but the choice is still kept.
    if (settings.language != current.language) {
        if (const std::optional<LanguageChoice> choice = languageChoiceOf(settings.language)) {
            useLanguage(*choice);
            translateMenuTree();
            showKeysOfMoves();
        }
    }
    followSoundsAndMarks(settings);
    keep(settings);
}

void keepWindowSettings(bool switched) {
    Settings settings = current;
    if (switched) {
        settings.fullScreenAtStart = fullScreen != 0;
    }
    // Once a size has been kept, going back to the frame's own size is stored like any other; only
    // a kept width of 0 holds it back.
    int width = 0;
    int height = 0;
    // A window left at the frame's own size, where none was kept, keeps nothing new.
    if (windowSizeAsLeft(width, height) &&
        !(settings.windowWidth == 0 && width == kDisplayWidth && height == kDisplayHeight)) {
        settings.windowWidth = width;
        settings.windowHeight = height;
    }
    keep(settings);
}

// The reference is to the live copy, so its values change when keep stores new settings.
const Settings& runSettings() {
    return current;
}
