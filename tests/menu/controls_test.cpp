// The controls menu: each move's key shown, the next key pressed given to the move (swapped with
// the move that had it), Escape cancelling, F1 and keys no move may have passed over, and the
// game's own keys given back.
#include "menu/controls.h"

#include "game/game_keys.h"
#include "game/game_record.h"
#include "menu/menu_actions.h"
#include "menu/navigation.h"
#include "platform/virtual_keys.h"
#include "state/key_tables.h"
#include "state/menu_state.h"
#include "tests/menu/menu_test_support.h"

#include <array>
#include <string>

namespace {

class ControlsTest : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        giveMovesTheirOwnKeys();
        playerOptionsChanged = false;
        // Options, then Управление.
        openEntry(1);
        openEntry(3);
        ASSERT_EQ(menuDepth, 2);
    }

    void TearDown() override {
        giveMovesTheirOwnKeys();
        stopWaitingForKey();
        MenuFixture::TearDown();
    }

    static void openEntry(int index) {
        menuSelection[menuDepth] = static_cast<int8_t>(index);
        keyStateTable[kVkReturn] = 1;
        updateMenu();
    }

    // A key going down as the window procedure records it, then one menu update.
    static void keyDown(uint8_t key) {
        recordKeyDown(key);
        updateMenu();
    }

    static std::array<int32_t, kPlayerMoves> keys() {
        std::array<int32_t, kPlayerMoves> out{};
        for (int move = 0; move < kPlayerMoves; ++move) {
            out[static_cast<size_t>(move)] = recordKeyOf(*gameRecord, move);
        }
        return out;
    }

    // The key name the move's entry shows.
    static std::string shown(int move) { return entryAt(move).options[0]; }
};

constexpr std::array<int32_t, kPlayerMoves> kOwnKeys = {37, 39, 38, 40, 27};

TEST_F(ControlsTest, EachMoveShowsItsKeyAndEnterWaitsForTheNext) {
    EXPECT_EQ(shown(kMoveLeft), "Left");
    EXPECT_EQ(shown(kMoveRight), "Right");
    EXPECT_EQ(shown(kMoveRotate), "Up");
    EXPECT_EQ(shown(kMoveDown), "Down");
    EXPECT_EQ(shown(kMovePause), "Escape");
    openEntry(kMoveRotate);
    EXPECT_TRUE(waitingForKey());
    EXPECT_NE(shown(kMoveRotate), "Up"); // it asks for the key instead
    keyDown(kVkSpace);
    EXPECT_FALSE(waitingForKey());
    EXPECT_EQ(shown(kMoveRotate), "Space");
    EXPECT_EQ(keys(), (std::array<int32_t, kPlayerMoves>{37, 39, ' ', 40, 27}));
    EXPECT_TRUE(playerOptionsChanged);
    // The key went to the move and did nothing of the menu's.
    EXPECT_EQ(keyStateTable[kVkSpace], 0);
    EXPECT_EQ(menuDepth, 2);
}

TEST_F(ControlsTest, AKeyAnotherMoveHadGoesToItInExchange) {
    openEntry(kMoveLeft);
    keyDown(kVkRight); // right's key: right takes left's
    EXPECT_EQ(keys(), (std::array<int32_t, kPlayerMoves>{39, 37, 38, 40, 27}));
    EXPECT_EQ(shown(kMoveLeft), "Right");
    EXPECT_EQ(shown(kMoveRight), "Left");
}

TEST_F(ControlsTest, EscapeCancelsAndF1AndKeysNoMoveMayHaveArePassedOver) {
    openEntry(kMoveDown);
    keyDown(kVkF1);
    EXPECT_TRUE(waitingForKey()) << "F1 switches the display and is no move's";
    keyDown(121); // F10
    EXPECT_TRUE(waitingForKey()) << "F10 belongs to the desktop";
    keyDown(kVkEscape);
    EXPECT_FALSE(waitingForKey());
    EXPECT_EQ(keys(), kOwnKeys);
    EXPECT_FALSE(playerOptionsChanged);
    EXPECT_EQ(shown(kMoveDown), "Down");
    EXPECT_EQ(keyStateTable[kVkEscape], 0) << "the Escape was the wait's, not the menu's";
}

TEST_F(ControlsTest, DefaultKeysGiveEveryMoveItsOwnAgain) {
    openEntry(kMoveLeft);
    keyDown('A');
    openEntry(kMovePause);
    keyDown('P');
    ASSERT_EQ(keys(), (std::array<int32_t, kPlayerMoves>{'A', 39, 38, 40, 'P'}));
    playerOptionsChanged = false;
    const int defaults = kPlayerMoves; // the entry after the moves
    ASSERT_EQ(entryAt(defaults).action, kActionDefaultKeys);
    openEntry(defaults);
    EXPECT_EQ(keys(), kOwnKeys);
    EXPECT_TRUE(playerOptionsChanged);
    EXPECT_EQ(shown(kMoveLeft), "Left");
    EXPECT_EQ(shown(kMovePause), "Escape");
}

// A menu built anew waits for no key, whatever the last one waited for.
TEST_F(ControlsTest, ABuiltMenuWaitsForNoKey) {
    openEntry(kMoveLeft);
    ASSERT_TRUE(waitingForKey());
    releaseMenuList(menuStack[0]);
    buildMenuTree();
    EXPECT_FALSE(waitingForKey());
}

} // namespace
