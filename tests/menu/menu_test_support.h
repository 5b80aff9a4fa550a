// Shared set-up of the menu tests: the real font, a freshly built tree and a sound listener.
#pragma once

#include "menu/menu_tree.h"

#include <gtest/gtest.h>

#include <vector>

struct MenuSound;

// Loads the game's own font into the glyph table once, so widths are the real ones.
void loadGameFont();

// Every sound the menu asked for since the fixture started, in order.
extern std::vector<const MenuSound*> playedSounds;

// A built tree, empty key tables, the menu state, and the sounds recorded instead of played.
class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// The entry of the open level at index i.
MenuItem& entryAt(int i);
