// The menu tree as built: entries, captions, actions, headings, title options and widths.
#include "menu/menu_tree.h"

#include "resources/texts.h"
#include "state/font.h"
#include "state/highlight_state.h"
#include "tests/menu/menu_test_support.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using MenuTreeTest = MenuFixture;

// Reads the stack afresh at each call, so after a rebuild it gives the new tree rather than a
// pointer kept from the old one.
MenuList* root() {
    return menuStack[0];
}
// The index is not checked: it must lie within the root's entries. An entry that opens nothing
// gives null, which callers test before using the level.
MenuList* submenuOf(int rootEntry) {
    return root()->items[rootEntry].submenu;
}

// What one plain entry must hold.
struct PlainEntryCase {
    int rootEntry; // -1: the root itself, else the root entry whose submenu holds it
    int index;
    const char* caption;
    int8_t action;
    const char* header;
    bool hasSubmenu;
};

// The options level appears here with entries 3 and 8 alone, since the other seven are value
// entries of kind 'W' and have their own tests below.
TEST_F(MenuTreeTest, EveryPlainEntryAsDesigned) {
    const PlainEntryCase cases[] = {
        {-1, 0, texts::kNewGame, 1, texts::kEmpty, true},
        {-1, 1, texts::kOptions, 2, texts::kEmpty, true},
        {-1, 2, texts::kBestResults, 3, texts::kChooseSection, true},
        {-1, 3, texts::kExit, 4, texts::kReallyExit, true},
        {0, 0, texts::kClassicGame, 9, texts::kEmpty, false},
        {0, 1, texts::kColourGame, 12, texts::kEmpty, false},
        {0, 2, texts::kBack, 8, texts::kEmpty, false},
        {1, 3, texts::kControls, 15, texts::kEmpty, true},
        {1, 8, texts::kBack, 8, texts::kEmpty, false},
        {2, 0, texts::kClassicGame, 13, texts::kEmpty, false},
        {2, 1, texts::kColourGame, 14, texts::kEmpty, false},
        {2, 2, texts::kBack, 8, texts::kEmpty, false},
        {3, 0, texts::kYes, 5, texts::kEmpty, false},
        {3, 1, texts::kNo, 6, texts::kEmpty, false},
    };
    for (const PlainEntryCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.rootEntry) + "/" + std::to_string(c.index));
        MenuList* level = c.rootEntry < 0 ? root() : submenuOf(c.rootEntry);
        // These two assertions end the test at the first bad level or index, because the reference
        // taken next would otherwise reach through null or past the entries.
        ASSERT_NE(level, nullptr);
        ASSERT_LT(c.index, level->itemCount);
        const MenuItem& item = level->items[c.index];
        EXPECT_EQ(item.kind, 'M');
        EXPECT_STREQ(item.caption, c.caption);
        EXPECT_EQ(item.action, c.action);
        // An entry without a heading must hold an empty string, not a null pointer.
        ASSERT_NE(item.header, nullptr);
        EXPECT_STREQ(item.header, c.header);
        EXPECT_EQ(item.optionCount, 0);
        EXPECT_EQ(item.submenu != nullptr, c.hasSubmenu);
    }
}

// The nine options are three for the title, the controls, four of the player's own and the way
// back; the controls' seven are five moves, the default keys and the way back. The exit question
// remembers entry 1, which is "No", so its level does not start on "Yes".
TEST_F(MenuTreeTest, LevelSizesAndRememberedEntries) {
    struct LevelCase {
        MenuList* level;
        int8_t itemCount;
        int8_t rememberedIndex;
    };
    const LevelCase cases[] = {
        {root(), 4, 0},       {submenuOf(0), 3, 0}, {submenuOf(1), 9, 0},
        {submenuOf(2), 3, 0}, {submenuOf(3), 2, 1}, {submenuOf(1)->items[3].submenu, 7, 0},
    };
    for (const LevelCase& c : cases) {
        ASSERT_NE(c.level, nullptr);
        EXPECT_EQ(c.level->itemCount, c.itemCount);
        EXPECT_EQ(c.level->rememberedIndex, c.rememberedIndex);
    }
}

TEST_F(MenuTreeTest, TheTitleOptionsWithTheirCaptionsAndDefaults) {
    struct OptionCase {
        const char* caption;
        int8_t action;
        // An index into the options, not a quantity: 2 for the wave speed means the third caption,
        // kWaveMedium.
        int8_t defaultValue;
        std::vector<const char*> options;
    };
    const OptionCase cases[] = {
        {texts::kTitleQuality,
         7,
         0,
         {texts::kQualityFast, texts::kQualitySimpleBlur, texts::kQualityDoubleBlur,
          texts::kQuality3dBlur}},
        {texts::kTitleWaveSpeed,
         10,
         2,
         {texts::kWaveOff, texts::kWaveSlow, texts::kWaveMedium, texts::kWaveFast}},
        {texts::kTitleRefresh,
         11,
         4,
         {texts::kRefresh0HzColours, texts::kRefresh0Hz, texts::kRefresh5Hz, texts::kRefresh10Hz,
          texts::kRefresh25Hz, texts::kRefresh50Hz, texts::kRefresh100Hz}},
    };
    // The same i picks the expected case, the entry's place in the options level and the title
    // option asked for, so the three orders must agree.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const OptionCase& c = cases[i];
        const MenuItem& item = submenuOf(1)->items[i];
        EXPECT_EQ(item.kind, 'W');
        EXPECT_STREQ(item.caption, c.caption);
        EXPECT_EQ(item.action, c.action);
        EXPECT_EQ(item.value, c.defaultValue);
        EXPECT_EQ(item.submenu, nullptr);
        EXPECT_STREQ(item.header, "");
        // The counts must match before the loop, which indexes the entry's captions by the size of
        // the expected list.
        ASSERT_EQ(item.optionCount, static_cast<int8_t>(c.options.size()));
        for (size_t o = 0; o < c.options.size(); ++o) {
            EXPECT_STREQ(item.options[o], c.options[o]) << o;
        }
        // Addresses are compared, not contents: the lookup has to hand out the tree's own entry,
        // so that a value read or set through it is the one the menu holds.
        EXPECT_EQ(titleOptionEntry(i), &item);
    }
}

// After the title's three, which keep their places: the controls, then the player's own options
// with the values a game without a settings file has (no game sounds, full volume, no marks,
// the desktop's language), then "Возврат".
TEST_F(MenuTreeTest, ThePlayersOwnOptionsComeAfterTheTitles) {
    struct OptionCase {
        // Needed because these entries start at 4, after the controls at 3, so the place in the
        // table is not the place in the level.
        int index;
        const char* caption;
        int8_t action;
        int8_t defaultValue;
        std::vector<const char*> options;
    };
    // Defaults are again indices: the volume's 10 is the last of eleven captions, "100 %", and the
    // language's 0 is the desktop's.
    const OptionCase cases[] = {
        {4, texts::kGameSounds, 16, 0, {texts::kSettingOff, texts::kSettingOn}},
        {5,
         texts::kVolume,
         17,
         10,
         {"0 %", "10 %", "20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %", "90 %", "100 %"}},
        {6, texts::kColourMarks, 18, 0, {texts::kSettingOff, texts::kSettingOn}},
        {7,
         texts::kInterfaceLanguage,
         19,
         0,
         {texts::kLanguageOfTheDesktop, "\xD0\xF3\xF1\xF1\xEA\xE8\xE9", "English"}},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.index);
        const MenuItem& item = submenuOf(1)->items[c.index];
        EXPECT_EQ(item.kind, 'W');
        EXPECT_STREQ(item.caption, c.caption);
        EXPECT_EQ(item.action, c.action);
        EXPECT_EQ(item.value, c.defaultValue);
        ASSERT_EQ(item.optionCount, static_cast<int8_t>(c.options.size()));
        for (size_t o = 0; o < c.options.size(); ++o) {
            EXPECT_STREQ(item.options[o], c.options[o]) << o;
        }
        EXPECT_EQ(menuEntryOfAction(c.action), &item);
    }
    // The controls: the five moves, each showing its key, then the default keys and back.
    const MenuList* controls = submenuOf(1)->items[3].submenu;
    ASSERT_NE(controls, nullptr);
    const char* moves[] = {texts::kMoveLeftCaption, texts::kMoveRightCaption,
                           texts::kMoveRotateCaption, texts::kMoveDownCaption,
                           texts::kMovePauseCaption};
    // The moves' actions run on from 20 in the order of the entries, so the last move, pause, has
    // 24 and the default keys follow with 25.
    for (int m = 0; m < 5; ++m) {
        const MenuItem& item = controls->items[m];
        EXPECT_EQ(item.kind, 'W') << m;
        EXPECT_STREQ(item.caption, moves[m]) << m;
        EXPECT_EQ(item.action, 20 + m) << m;
        // The single option is the name of the move's key, so there is no second value to step to.
        EXPECT_EQ(item.optionCount, 1) << m;
    }
    EXPECT_STREQ(controls->items[5].caption, texts::kDefaultKeys);
    EXPECT_EQ(controls->items[5].action, 25);
    EXPECT_STREQ(controls->items[6].caption, texts::kBack);
    EXPECT_EQ(controls->items[6].action, 8);
}

TEST_F(MenuTreeTest, DefaultTitleSettingsReadFastMediumAnd25Hz) {
    const MenuItem* quality = titleOptionEntry(kTitleQualityOption);
    const MenuItem* wave = titleOptionEntry(kTitleWaveSpeedOption);
    const MenuItem* refresh = titleOptionEntry(kTitleRefreshOption);
    // Checked together before the values are used, since the lookup can return null, as the last
    // two expectations show for indices just outside 0 to 2.
    ASSERT_TRUE(quality && wave && refresh);
    EXPECT_STREQ(quality->options[quality->value], texts::kQualityFast);
    EXPECT_STREQ(wave->options[wave->value], texts::kWaveMedium);
    EXPECT_STREQ(refresh->options[refresh->value], texts::kRefresh25Hz);
    EXPECT_EQ(titleOptionEntry(3), nullptr);
    EXPECT_EQ(titleOptionEntry(-1), nullptr);
}

// The root holds plain entries, so its width is that of its widest caption. The test does not
// measure it itself: rowWidth must already be set when the fixture has built the tree.
TEST_F(MenuTreeTest, StartsAtTheRootOnNewGameWithTheRootWidth) {
    EXPECT_EQ(menuDepth, 0);
    EXPECT_EQ(menuSelection[0], 0);
    EXPECT_EQ(menuScrollTop[0], 0);
    EXPECT_STREQ(entryAt(menuSelection[0]).caption, texts::kNewGame);
    int32_t widest = std::max({textWidth(texts::kNewGame), textWidth(texts::kOptions),
                               textWidth(texts::kBestResults), textWidth(texts::kExit)});
    // Without this, a font whose glyphs were not loaded could let the next comparison pass as zero
    // against zero.
    EXPECT_GT(widest, 0);
    EXPECT_EQ(rowWidth, widest);
}

TEST_F(MenuTreeTest, BuildingResetsTheHighlight) {
    // The fixture's tree is released while menuStack[0] still points to it, because the build
    // below puts a new root there.
    releaseMenuList(menuStack[0]);
    // Each value differs from its starting one, so the expectations hold only if the build itself
    // resets them.
    highlightAngle = 3.5f;
    antsPhase = 4;
    antsLastStep = 999;
    menuDepth = 1;
    menuSelection[0] = 2;
    buildMenuTree();
    EXPECT_EQ(highlightAngle, 0.0f);
    EXPECT_EQ(antsPhase, 0);
    EXPECT_EQ(antsLastStep, 0);
    EXPECT_EQ(menuDepth, 0);
    EXPECT_EQ(menuSelection[0], 0);
}

// Works out the expected width apart from measureMenuLevel: caption, a gap of 20, then the widest
// option. Room is kept for the widest one whichever is chosen, so changing the value does not
// change the width.
int32_t valueEntryWidth(const MenuItem& item) {
    int32_t widestOption = 0;
    for (int o = 0; o < item.optionCount; ++o) {
        widestOption = std::max(widestOption, textWidth(item.options[o]));
    }
    return textWidth(item.caption) + 20 + widestOption;
}

TEST_F(MenuTreeTest, OptionsWidthCountsCaptionGapAndWidestOption) {
    MenuList* options = submenuOf(1);
    // measureMenuLevel takes no argument and measures the open level, so both the depth and the
    // stack slot at that depth have to be set first.
    menuDepth = 1;
    menuStack[1] = options;
    // Entries 8 and 3 are plain and count by caption alone; the loop adds the seven value entries.
    int32_t expected = std::max(textWidth(texts::kBack), textWidth(texts::kControls));
    for (int i : {0, 1, 2, 4, 5, 6, 7}) {
        expected = std::max(expected, valueEntryWidth(options->items[i]));
    }
    EXPECT_GT(expected, textWidth(texts::kTitleWaveSpeed));
    EXPECT_EQ(measureMenuLevel(), expected);
}

// The level and its entries are local variables placed at depth 1, so menuStack[0] keeps the built
// tree. The first entry keeps its default kind and is measured as a plain one.
TEST_F(MenuTreeTest, WidthRulesOnHandMadeLevels) {
    MenuItem items[2];
    items[0].caption = texts::kBack;
    items[1].kind = kMenuValue;
    items[1].caption = texts::kYes;
    items[1].optionCount = 2;
    items[1].options[0] = texts::kNo;
    items[1].options[1] = texts::kQualityDoubleBlur;
    MenuList level;
    level.items = items;
    menuDepth = 1;
    menuStack[1] = &level;

    level.itemCount = 0;
    EXPECT_EQ(measureMenuLevel(), 0);
    // The second entry is already filled in but lies past itemCount, so it must not add to the
    // width.
    level.itemCount = 1;
    EXPECT_EQ(measureMenuLevel(), textWidth(texts::kBack));
    level.itemCount = 2;
    int32_t value = textWidth(texts::kYes) + 20 + textWidth(texts::kQualityDoubleBlur);
    EXPECT_EQ(measureMenuLevel(), std::max(value, textWidth(texts::kBack)));
    // Only the first optionCount captions count, however wide the rest are.
    items[1].optionCount = 1;
    EXPECT_EQ(measureMenuLevel(), std::max(textWidth(texts::kYes) + 20 + textWidth(texts::kNo),
                                           textWidth(texts::kBack)));
}

// Uses no fixture, so it builds and releases its own tree. After the release the lookup must give
// null instead of a pointer into the freed entries.
TEST(MenuTreeRelease, ANullListIsIgnoredAndAReleasedTreeHasNoOptions) {
    releaseMenuList(nullptr);
    buildMenuTree();
    ASSERT_NE(titleOptionEntry(0), nullptr);
    releaseMenuList(menuStack[0]);
    EXPECT_EQ(titleOptionEntry(0), nullptr);
}

} // namespace
