/*
 * Gives every menu test the same start. SetUp loads the font and the game data only when needed,
 * builds a new tree, then resets the global menu state and puts a recorder in place of the sound
 * player. TearDown releases the tree through menuStack[0], so a test must leave a valid root
 * there.
 */
#include "tests/menu/menu_test_support.h"

#include "game/game_record.h"
#include "menu/navigation.h"
#include "platform/resources.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"

std::vector<const MenuSound*> playedSounds;

namespace {

void recordSound(MenuSound& sound) {
    playedSounds.push_back(&sound);
}

} // namespace

void loadGameFont() {
    // The static makes the unpacking run once per process, yet a failure is reported again for
    // each test.
    static bool loaded = unpackFontImage(findResource(kResourceRcData, kFontResourceId));
    ASSERT_TRUE(loaded) << "the font resource is missing";
}

void MenuFixture::SetUp() {
    loadGameFont();
    if (gameRecord == nullptr) {
        buildGameData();
    }
    buildMenuTree();
    clearKeyTables();
    appState = kAppMenu;
    quitRequested = 0;
    frameClock = 0;
    gameResumable = 0;
    resultsTableType = 0;
    playedSounds.clear();
    menuSoundPlayer = recordSound;
}

void MenuFixture::TearDown() {
    releaseMenuList(menuStack[0]);
    clearKeyTables();
}

MenuItem& entryAt(int i) {
    return menuStack[menuDepth]->items[i];
}
