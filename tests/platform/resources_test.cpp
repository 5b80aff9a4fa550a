/*
 * Checks resource lookup by type plus number or name, against the compiled-in table and then a
 * substitute one.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

TEST(Resources, FindsCompiledInDataByIdentifierAndName) {
    EXPECT_EQ(findResource(kResourceRcData, kFontResourceId).size(), 8192u);
    EXPECT_FALSE(findResource(kResourceIcon, kIconResourceId).empty());
    EXPECT_FALSE(findResource(kResourceWave, "menu1.wav").empty());
    EXPECT_FALSE(findResource(kResourceWave, "MENU2.WAV").empty());
    // The type is part of the key: a name found under kResourceWave is missing here.
    EXPECT_TRUE(findResource(kResourceWav, "menu1.wav").empty());
    EXPECT_TRUE(findResource(kResourceRcData, 117).empty());
    EXPECT_TRUE(findResource(kResourceWave, "").empty());
}

TEST(Resources, OverrideReplacesTheTable) {
    static const uint8_t bytes[] = {1, 2, 3};
    static const ResourceEntry table[] = {{"WAV", 0, "x.wav", bytes, 3}};
    overrideResources(table);
    EXPECT_EQ(findResource(kResourceWav, "x.wav").size(), 3u);
    // The override hides the compiled-in entries instead of adding to them.
    EXPECT_TRUE(findResource(kResourceRcData, kFontResourceId).empty());
    // Lookups share one current table, so later tests need it put back.
    restoreResources();
    EXPECT_FALSE(findResource(kResourceRcData, kFontResourceId).empty());
}
