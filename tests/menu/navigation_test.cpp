// Menu navigation: selection moves and scrolling, opening and leaving levels, option values,
// the entries' actions, resuming a game and the two menu sounds.
#include "menu/navigation.h"

#include "game/game_record.h"
#include "menu/menu_tree.h"
#include "platform/virtual_keys.h"
#include "resources/texts.h"
#include "sound/menu_sound.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/highlight_state.h"
#include "state/key_tables.h"
#include "tests/menu/menu_test_support.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using MenuNavigationTest = MenuFixture;

// Entries of the root level.
constexpr int kNewGameEntry = 0;
constexpr int kOptionsEntry = 1;
constexpr int kBestResultsEntry = 2;
// The last root entry, three Downs from the first. Tests use it as the lower end of the level.
constexpr int kExitEntry = 3;

// Only raises the flags and never clears one, so the order of the list is lost and a key that an
// update leaves unconsumed is still down for the next one.
void press(std::initializer_list<uint8_t> keys) {
    for (uint8_t key : keys) {
        keyStateTable[key] = 1;
    }
}

// Presses the keys, then runs one menu update.
void update(std::initializer_list<uint8_t> keys) {
    press(keys);
    updateMenu();
}

// From the root, selects a root entry and opens it.
void openRootEntry(int entry) {
    // Moves down only, so it expects the selection at or above the entry; an index past the last
    // entry would loop for ever, because the selection stops there. Each step down is a separate
    // update and adds a move sound, which callers clear or look past.
    while (menuSelection[0] < entry) {
        update({kVkDown});
    }
    update({kVkReturn});
}

// Reads the level at the current depth, so the same call names an entry of another level once a
// menu opens or closes.
const char* selectedCaption() {
    return entryAt(menuSelection[menuDepth]).caption;
}

// Gives a braced list a type that EXPECT_EQ can compare. Sounds are matched by address, in the
// order played.
std::vector<const MenuSound*> sounds(std::initializer_list<const MenuSound*> list) {
    return list;
}

TEST_F(MenuNavigationTest, DownAndUpMoveWithTheMoveSound) {
    update({kVkDown});
    EXPECT_EQ(menuSelection[0], 1);
    update({kVkDown});
    update({kVkUp});
    EXPECT_EQ(menuSelection[0], 1);
    EXPECT_EQ(playedSounds, sounds({&moveSound, &moveSound, &moveSound}));
    EXPECT_EQ(keyStateTable[kVkDown], 0);
    EXPECT_EQ(keyStateTable[kVkUp], 0);
}

TEST_F(MenuNavigationTest, NoWrapAtEitherEndAndTheKeyIsStillConsumed) {
    update({kVkUp});
    EXPECT_EQ(menuSelection[0], 0);
    EXPECT_EQ(keyStateTable[kVkUp], 0);
    // Three Downs take the selection from 0 to 3, the last entry. Their sounds are then dropped so
    // that the fourth Down is judged alone.
    for (int i = 0; i < 3; ++i) {
        update({kVkDown});
    }
    playedSounds.clear();
    update({kVkDown});
    EXPECT_EQ(menuSelection[0], kExitEntry);
    EXPECT_EQ(keyStateTable[kVkDown], 0);
    EXPECT_TRUE(playedSounds.empty());
}

// A level longer than the window: the selection scrolls it instead of leaving it.
TEST_F(MenuNavigationTest, ALongLevelScrollsSilentlyAtTheWindowEdges) {
    MenuItem items[12];
    for (MenuItem& item : items) {
        item.caption = texts::kBack;
    }
    MenuList level;
    level.items = items;
    level.itemCount = 12;
    menuDepth = 1;
    menuStack[1] = &level;
    menuSelection[1] = 0;
    menuScrollTop[1] = 0;

    struct Step {
        uint8_t key;
        int8_t selection;
        int8_t scrollTop;
        bool sounded;
    };
    std::vector<Step> steps;
    // The window holds eight rows. With the top at 0, entries 0 to 7 are visible and the selection
    // moves inside it with a sound.
    for (int s = 1; s <= 7; ++s) {
        steps.push_back({kVkDown, int8_t(s), 0, true});
    }
    // From the bottom row each Down moves the top as well: selecting entry 8 makes the top 1, and
    // entry 11 makes it 4. Scrolling steps are silent.
    for (int s = 8; s <= 11; ++s) {
        steps.push_back({kVkDown, int8_t(s), int8_t(s - 7), false});
    }
    steps.push_back({kVkDown, 11, 4, false}); // the last entry: nothing moves
    // The window now shows entries 4 to 11, so going up stays inside it as far as 4. Only from 3
    // on does the top follow the selection.
    for (int s = 10; s >= 4; --s) {
        steps.push_back({kVkUp, int8_t(s), 4, true});
    }
    for (int s = 3; s >= 0; --s) {
        steps.push_back({kVkUp, int8_t(s), int8_t(s), false});
    }
    steps.push_back({kVkUp, 0, 0, false});

    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(i);
        playedSounds.clear();
        update({step.key});
        EXPECT_EQ(menuSelection[1], step.selection);
        EXPECT_EQ(menuScrollTop[1], step.scrollTop);
        EXPECT_EQ(playedSounds.size(), step.sounded ? 1u : 0u);
        EXPECT_GE(menuSelection[1], menuScrollTop[1]);
        EXPECT_LE(menuSelection[1], menuScrollTop[1] + 7);
    }
    // The level is a local of this test, so the root becomes the current level again before it
    // goes out of scope.
    menuDepth = 0;
}

TEST_F(MenuNavigationTest, EnterOpensASubmenuWithTheEnterSound) {
    openRootEntry(kOptionsEntry);
    EXPECT_EQ(menuDepth, 1);
    EXPECT_EQ(menuStack[1], menuStack[0]->items[kOptionsEntry].submenu);
    EXPECT_EQ(menuSelection[1], 0);
    EXPECT_EQ(menuScrollTop[1], 0);
    EXPECT_EQ(rowWidth, measureMenuLevel());
    EXPECT_GT(rowWidth, textWidth(texts::kTitleWaveSpeed));
    ASSERT_FALSE(playedSounds.empty());
    // Only the last sound is compared, since moving down to the options has already played a move
    // sound.
    EXPECT_EQ(playedSounds.back(), &enterSound);
    EXPECT_EQ(keyStateTable[kVkReturn], 0);
}

TEST_F(MenuNavigationTest, OpeningExitSelectsNoAndNoGoesBackSilently) {
    openRootEntry(kExitEntry);
    EXPECT_STREQ(selectedCaption(), texts::kNo);
    // The measurement works on the level at menuDepth, so the depth is lowered to the root for the
    // call and then put back. This gives the width that rowWidth must return to after leaving.
    int32_t rootWidth = [] {
        int8_t depth = menuDepth;
        menuDepth = 0;
        int32_t width = measureMenuLevel();
        menuDepth = depth;
        return width;
    }();
    playedSounds.clear();
    update({kVkReturn});
    EXPECT_EQ(menuDepth, 0);
    EXPECT_STREQ(selectedCaption(), texts::kExit);
    EXPECT_EQ(rowWidth, rootWidth);
    EXPECT_EQ(quitRequested, 0);
    EXPECT_TRUE(playedSounds.empty());
}

TEST_F(MenuNavigationTest, YesRequestsTheEnd) {
    openRootEntry(kExitEntry);
    // The level opens on No, and Yes is the entry above it.
    update({kVkUp});
    playedSounds.clear();
    update({kVkReturn});
    EXPECT_EQ(quitRequested, 1);
    EXPECT_TRUE(playedSounds.empty());
}

TEST_F(MenuNavigationTest, ALevelReopensOnTheEntryItWasLeftThrough) {
    openRootEntry(kNewGameEntry);
    EXPECT_EQ(menuSelection[1], 0);
    update({kVkDown});
    update({kVkDown});
    update({kVkReturn}); // "Возврат"
    ASSERT_EQ(menuDepth, 0);
    EXPECT_EQ(menuSelection[0], kNewGameEntry);
    // Leaving a level keeps its selection, so this Enter finds it at 2 rather than back at 0.
    update({kVkReturn});
    EXPECT_EQ(menuDepth, 1);
    EXPECT_STREQ(selectedCaption(), texts::kBack);
    EXPECT_EQ(menuSelection[1], 2);
}

TEST_F(MenuNavigationTest, DownThenEnterInOneUpdateActsInThatOrder) {
    // Down is handled first, so Enter opens the options at 1 and not the new game level at 0.
    update({kVkDown, kVkReturn});
    EXPECT_EQ(menuDepth, 1);
    EXPECT_EQ(menuStack[1], menuStack[0]->items[kOptionsEntry].submenu);
    EXPECT_EQ(playedSounds, sounds({&moveSound, &enterSound}));
}

TEST_F(MenuNavigationTest, OptionValuesStopAtTheirEndsSilently) {
    openRootEntry(kOptionsEntry);
    playedSounds.clear();
    struct Step {
        int entry;
        uint8_t key;
        int8_t value;
    };
    // Values carry over from one step to the next: entry 0 climbs to 3, stays there on a further
    // Right, then drops to 2.
    const Step steps[] = {
        {0, kVkLeft, 0},  {0, kVkRight, 1}, {0, kVkRight, 2}, {0, kVkRight, 3},
        {0, kVkRight, 3}, {0, kVkLeft, 2},  {1, kVkLeft, 1},  {1, kVkLeft, 0},
        {1, kVkLeft, 0},  {2, kVkRight, 5}, {2, kVkRight, 6}, {2, kVkRight, 6},
    };
    for (const Step& step : steps) {
        // Set directly rather than with Down, so that no move sound gets into the final check.
        menuSelection[1] = static_cast<int8_t>(step.entry);
        update({step.key});
        EXPECT_EQ(entryAt(step.entry).value, step.value)
            << "entry " << step.entry << " key " << int(step.key);
        EXPECT_EQ(keyStateTable[step.key], 0);
    }
    EXPECT_TRUE(playedSounds.empty());
    EXPECT_STREQ(titleOptionEntry(kTitleRefreshOption)->options[6], texts::kRefresh100Hz);
}

TEST_F(MenuNavigationTest, LeftAndRightLeavePlainEntriesAlone) {
    update({kVkLeft});
    update({kVkRight});
    EXPECT_EQ(entryAt(0).value, 0);
    EXPECT_EQ(menuSelection[0], 0);
    EXPECT_EQ(menuDepth, 0);
}

TEST_F(MenuNavigationTest, BestResultsEntriesOpenTheirTable) {
    struct Case {
        int entry;
        uint8_t table;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}}) {
        // The previous round leaves the level open and the results screen showing, so both are put
        // back before the root is used again.
        menuDepth = 0;
        appState = kAppMenu;
        // Neither expected table is 7, so a match proves that the entry wrote the value.
        resultsTableType = 7;
        menuSelection[0] = kBestResultsEntry;
        update({kVkReturn});
        menuSelection[1] = static_cast<int8_t>(c.entry);
        playedSounds.clear();
        update({kVkReturn});
        EXPECT_EQ(appState, kAppResults);
        EXPECT_EQ(resultsTableType, c.table);
        EXPECT_EQ(menuDepth, 1) << "the open level stays until the results screen closes";
        EXPECT_TRUE(playedSounds.empty());
    }
}

TEST_F(MenuNavigationTest, NewGameEntriesStartTheirGameType) {
    struct Case {
        int entry;
        int8_t mode;
        int8_t width;
    };
    for (Case c : {Case{0, kClassicMode, 8}, Case{1, kColourMode, 10}}) {
        menuDepth = 0;
        appState = kAppMenu;
        // Cleared each round, so that the 1 expected below can only come from starting the game.
        gameResumable = 0;
        menuSelection[0] = kNewGameEntry;
        update({kVkReturn});
        menuSelection[1] = static_cast<int8_t>(c.entry);
        playedSounds.clear();
        update({kVkReturn});
        EXPECT_EQ(appState, kAppGame);
        EXPECT_EQ(gameResumable, 1);
        EXPECT_EQ(gameRecord->modeIndex, c.mode);
        EXPECT_EQ(currentLevel(*gameRecord).width, c.width);
        EXPECT_TRUE(playedSounds.empty());
    }
}

TEST_F(MenuNavigationTest, EscapeWithNothingToResumeStaysPending) {
    update({kVkEscape});
    EXPECT_EQ(appState, kAppMenu);
    // The key is consumed only when there is a game to return to.
    EXPECT_EQ(keyStateTable[kVkEscape], 1);
}

TEST_F(MenuNavigationTest, EscapeResumesAPausedGameWhereItsClockStopped) {
    gameResumable = 1;
    gameRecord->gameOver = 0;
    gameRecord->startTime = 30000; // paused after 30 s of play
    frameClock = 100000;
    update({kVkEscape});
    EXPECT_EQ(appState, kAppGame);
    // While paused, startTime holds the time played; on resuming it becomes a start moment again:
    // 100000 - 30000 = 70000, so the clock reads 30 s as before.
    EXPECT_EQ(gameRecord->startTime, 70000);
    EXPECT_EQ(keyStateTable[kVkEscape], 0);
    EXPECT_TRUE(playedSounds.empty());
}

// Enter on a game type with Escape pressed in the same step: the new game starts with its clock
// at zero, and Escape is taken as it would be by a return to the game.
TEST_F(MenuNavigationTest, EscapeWithTheEnterThatStartsAGameLeavesItsClockAlone) {
    gameResumable = 0;
    frameClock = 354857;
    menuSelection[0] = kNewGameEntry;
    update({kVkReturn});
    // The first Enter opened the level, this one starts the game. Treating the fresh start time as
    // a paused playing time would turn it into 354857 - 354857 = 0.
    update({kVkReturn, kVkEscape});
    EXPECT_EQ(appState, kAppGame);
    EXPECT_EQ(gameRecord->startTime, 354857);
    EXPECT_EQ(keyStateTable[kVkEscape], 0);
}

TEST_F(MenuNavigationTest, EscapeDuringAPendingNameEntryLeavesTheClockAlone) {
    gameResumable = 1;
    gameRecord->gameOver = 1;
    // With the game over this is a result and not a pause, so the resume conversion must not touch
    // it; it would give 100000 - 41234 = 58766.
    gameRecord->startTime = 41234; // the final playing time
    gameRecord->gameOverTime = 90000;
    frameClock = 100000;
    update({kVkEscape});
    EXPECT_EQ(appState, kAppGame);
    EXPECT_EQ(gameRecord->startTime, 41234);
    EXPECT_EQ(gameRecord->gameOverTime, 90000);
    EXPECT_EQ(keyStateTable[kVkEscape], 0);
}

TEST_F(MenuNavigationTest, TheHighlightTurnsInSteps) {
    struct Case {
        int32_t clock;
        float angle;
    };
    // The angle is minus the clock rounded down to a multiple of 25: 1234 holds 49 whole steps, 49
    // × 25 = 1225. It is not reduced to one turn, and whole numbers of this size are exact in a
    // float, so plain equality works.
    const Case cases[] = {
        {0, 0.0f}, {24, 0.0f}, {25, -25.0f}, {1234, -1225.0f}, {100000, -100000.0f}};
    for (const Case& c : cases) {
        frameClock = c.clock;
        updateMenu();
        EXPECT_EQ(highlightAngle, c.angle) << c.clock;
    }
}

} // namespace
