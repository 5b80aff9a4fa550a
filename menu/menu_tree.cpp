/*
 * Builds the menu as a heap tree of levels, each an array of entries that may own the level below,
 * and keeps its root in builtRoot for the later lookups. buildMenuTree comes first: it makes the
 * levels from the innermost outwards and points the shared navigation state (menuDepth, menuStack,
 * menuSelection, menuScrollTop, rowWidth) at the root. Lookups by action code or title option then
 * return pointers into the tree itself, so a changed value shows in the menu at once, and these
 * pointers last until releaseMenuList frees the tree. Each translatable text is kept beside its
 * translation, which lets translateMenuTree change the language in place without losing selections
 * or values.
 */
#include "menu/menu_tree.h"

#include "menu/controls.h"
#include "menu/menu_actions.h"

#include "language/translation.h"
#include "resources/texts.h"
#include "state/font.h"
#include "state/highlight_state.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Gap in font pixels between a value entry's caption and its option caption.
constexpr int32_t kValueEntryGap = 20;

// Index of the Options list among the root's entries.
constexpr int kRootOptionsEntry = 1;

// The root of the tree built last; titleOptionEntry reads the Options list through it.
MenuList* builtRoot = nullptr;

// A level holding a copy of the given entries.
MenuList* makeList(int8_t rememberedIndex, std::initializer_list<MenuItem> items) {
    // The copy is shallow: a submenu pointer passes from the temporary entry to the stored one,
    // which owns it from then on. The count is kept in an int8_t, so a level can have at most 127
    // entries.
    MenuList* list = new MenuList;
    list->itemCount = static_cast<int8_t>(items.size());
    list->items = new MenuItem[items.size()];
    std::copy(items.begin(), items.end(), list->items);
    list->rememberedIndex = rememberedIndex;
    return list;
}

// A plain entry: Enter opens its submenu, or acts by its code when it has none. Its texts are
// those of the interface's language.
MenuItem plainEntry(const char* caption, int8_t action, const char* header = texts::kEmpty,
                    MenuList* submenu = nullptr) {
    // optionCount stays 0, which makes entryWidth count the caption alone and keeps Left and Right
    // from changing the value.
    MenuItem item;
    item.kind = kMenuPlain;
    item.sourceHeader = header;
    item.header = translated(header);
    item.action = action;
    item.sourceCaption = caption;
    item.caption = translated(caption);
    item.submenu = submenu;
    return item;
}

// A value entry: Left and Right step through its option captions.
MenuItem valueEntry(const char* caption, int8_t action, int8_t defaultValue,
                    std::initializer_list<const char*> options) {
    // The options must number at most kMaxMenuOptions, since both arrays are filled without a
    // check. sourceHeader stays null, so a change of language leaves the header alone.
    MenuItem item;
    item.kind = kMenuValue;
    item.header = texts::kEmpty;
    item.action = action;
    item.sourceCaption = caption;
    item.caption = translated(caption);
    item.value = defaultValue;
    item.optionCount = static_cast<int8_t>(options.size());
    std::copy(options.begin(), options.end(), item.sourceOptions);
    std::transform(options.begin(), options.end(), item.options, translated);
    return item;
}

// A move's entry of the controls menu: its caption, and its key's name at the right, which
// Left and Right do not change (showKeysOfMoves fills it in).
MenuItem moveEntry(const char* caption, int8_t action) {
    MenuItem item = valueEntry(caption, action, 0, {texts::kEmpty});
    // With a null source, translateList leaves the key's name as it is. The single option also
    // keeps value at 0, and a click, which cycles through values from two options up, falls
    // through to Enter's action and starts the wait for a key.
    item.sourceOptions[0] = nullptr;
    return item;
}

MenuList* buildControlsList() {
    return makeList(0, {moveEntry(texts::kMoveLeftCaption, kActionBindLeft),
                        moveEntry(texts::kMoveRightCaption, kActionBindRight),
                        moveEntry(texts::kMoveRotateCaption, kActionBindRotate),
                        moveEntry(texts::kMoveDownCaption, kActionBindDown),
                        moveEntry(texts::kMovePauseCaption, kActionBindPause),
                        plainEntry(texts::kDefaultKeys, kActionDefaultKeys),
                        plainEntry(texts::kBack, kActionBack)});
}

MenuList* buildNewGameList() {
    return makeList(0, {plainEntry(texts::kClassicGame, 9), plainEntry(texts::kColourGame, 12),
                        plainEntry(texts::kBack, 8)});
}

// The third argument of a value entry is an index into its captions: 2 starts the wave speed at
// medium, 4 the refresh at 25 Hz, and kVolumeSteps - 1 = 10 the volume at 100 %. The order of
// captions is therefore part of their meaning, as is that of the first three entries, which
// titleOptionEntry finds by position.
MenuList* buildOptionsList() {
    return makeList(
        0, {valueEntry(texts::kTitleQuality, 7, 0,
                       {texts::kQualityFast, texts::kQualitySimpleBlur, texts::kQualityDoubleBlur,
                        texts::kQuality3dBlur}),
            valueEntry(texts::kTitleWaveSpeed, 10, 2,
                       {texts::kWaveOff, texts::kWaveSlow, texts::kWaveMedium, texts::kWaveFast}),
            valueEntry(texts::kTitleRefresh, 11, 4,
                       {texts::kRefresh0HzColours, texts::kRefresh0Hz, texts::kRefresh5Hz,
                        texts::kRefresh10Hz, texts::kRefresh25Hz, texts::kRefresh50Hz,
                        texts::kRefresh100Hz}),
            // The player's own options come after the title's three, which keep their places.
            plainEntry(texts::kControls, kActionControls, texts::kEmpty, buildControlsList()),
            valueEntry(texts::kGameSounds, kActionGameSounds, 0,
                       {texts::kSettingOff, texts::kSettingOn}),
            valueEntry(texts::kVolume, kActionVolume, kVolumeSteps - 1,
                       {texts::kVolume0, texts::kVolume10, texts::kVolume20, texts::kVolume30,
                        texts::kVolume40, texts::kVolume50, texts::kVolume60, texts::kVolume70,
                        texts::kVolume80, texts::kVolume90, texts::kVolume100}),
            valueEntry(texts::kColourMarks, kActionColourMarks, 0,
                       {texts::kSettingOff, texts::kSettingOn}),
            valueEntry(
                texts::kInterfaceLanguage, kActionLanguage, kLanguageOfDesktop,
                {texts::kLanguageOfTheDesktop, texts::kLanguageRussian, texts::kLanguageEnglish}),
            plainEntry(texts::kBack, 8)});
}

MenuList* buildBestResultsList() {
    return makeList(0, {plainEntry(texts::kClassicGame, 13), plainEntry(texts::kColourGame, 14),
                        plainEntry(texts::kBack, 8)});
}

// Opens on "Нет", so that a stray Enter never quits.
MenuList* buildExitList() {
    return makeList(1, {plainEntry(texts::kYes, 5), plainEntry(texts::kNo, 6)});
}

// Options must stay second, at kRootOptionsEntry, or titleOptionEntry would look into another
// submenu.
MenuList* buildRootList() {
    return makeList(
        0, {plainEntry(texts::kNewGame, 1, texts::kEmpty, buildNewGameList()),
            plainEntry(texts::kOptions, 2, texts::kEmpty, buildOptionsList()),
            plainEntry(texts::kBestResults, 3, texts::kChooseSection, buildBestResultsList()),
            plainEntry(texts::kExit, 4, texts::kReallyExit, buildExitList())});
}

// The widest option counts, not the current one, so the row keeps its width while the player steps
// through values. A caption of 100 pixels with options of 40 and 70 gives 100 + 20 + 70 = 190.
int32_t entryWidth(const MenuItem& item) {
    int32_t width = textWidth(item.caption);
    if (item.optionCount <= 0) {
        return width;
    }
    int32_t widestOption = 0;
    int count = std::min<int>(item.optionCount, kMaxMenuOptions);
    for (int o = 0; o < count; ++o) {
        widestOption = std::max(widestOption, textWidth(item.options[o]));
    }
    return width + kValueEntryGap + widestOption;
}

} // namespace

void buildMenuTree() {
    builtRoot = buildRootList();
    menuDepth = 0;
    // The root has to be on the stack at depth 0 before measuring, because measureMenuLevel reads
    // the level from there.
    menuStack[0] = builtRoot;
    rowWidth = measureMenuLevel();
    menuSelection[0] = builtRoot->rememberedIndex;
    menuScrollTop[0] = 0;
    resetHighlightState();
    stopWaitingForKey();
}

// Gives 0 when no level is open or the level has no entries. The result follows the current
// captions and key names, so it must be taken again after either changes.
int32_t measureMenuLevel() {
    const MenuList* level = menuStack[menuDepth];
    if (level == nullptr) {
        return 0;
    }
    int32_t widest = 0;
    for (int i = 0; i < level->itemCount; ++i) {
        widest = std::max(widest, entryWidth(level->items[i]));
    }
    return widest;
}

// Submenus go first, as their pointers live in the array deleted below. Releasing a lower level on
// its own would leave its parent's submenu pointer and the navigation stack unchanged; the stack
// is cleared for the root alone.
void releaseMenuList(MenuList* list) {
    if (list == nullptr) {
        return;
    }
    for (int i = 0; i < list->itemCount; ++i) {
        releaseMenuList(list->items[i].submenu);
    }
    if (list == builtRoot) {
        builtRoot = nullptr;
        // The navigation must not keep pointing into released levels.
        std::fill(std::begin(menuStack), std::end(menuStack), nullptr);
    }
    delete[] list->items;
    delete list;
}

namespace {

// Entries with a submenu are passed over, so the root's codes 1 to 4 are not found. A level's own
// entries are tried before its submenus, but each submenu is then searched to its full depth
// before the next: code 8 yields the Back entry of the New Game list, not that of Options.
MenuItem* entryOfActionIn(MenuList* list, int8_t action) {
    if (list == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < list->itemCount; ++i) {
        if (list->items[i].submenu == nullptr && list->items[i].action == action) {
            return &list->items[i];
        }
    }
    for (int i = 0; i < list->itemCount; ++i) {
        if (MenuItem* found = entryOfActionIn(list->items[i].submenu, action)) {
            return found;
        }
    }
    return nullptr;
}

// Translates from the source texts rather than from the shown ones, so the language can change
// repeatedly. A null source keeps the shown text.
void translateList(MenuList* list) {
    if (list == nullptr) {
        return;
    }
    for (int i = 0; i < list->itemCount; ++i) {
        MenuItem& item = list->items[i];
        if (item.sourceHeader != nullptr) {
            item.header = translated(item.sourceHeader);
        }
        if (item.sourceCaption != nullptr) {
            item.caption = translated(item.sourceCaption);
        }
        for (int o = 0; o < std::min<int>(item.optionCount, kMaxMenuOptions); ++o) {
            if (item.sourceOptions[o] != nullptr) {
                item.options[o] = translated(item.sourceOptions[o]);
            }
        }
        translateList(item.submenu);
    }
}

} // namespace

MenuItem* menuEntryOfAction(int8_t action) {
    return entryOfActionIn(builtRoot, action);
}

void translateMenuTree() {
    translateList(builtRoot);
    // Only the open level needs measuring here, since navigation measures a level whenever it
    // opens one or goes back to it.
    if (menuStack[menuDepth] != nullptr) {
        rowWidth = measureMenuLevel();
    }
}

// The index doubles as the position in the Options list, so anything outside 0 to 2 gives null
// rather than one of the player's own options.
MenuItem* titleOptionEntry(int index) {
    if (builtRoot == nullptr || index < kTitleQualityOption || index > kTitleRefreshOption) {
        return nullptr;
    }
    MenuList* options = builtRoot->items[kRootOptionsEntry].submenu;
    return &options->items[index];
}
