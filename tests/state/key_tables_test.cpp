// Taking a press from the key tables: once per press, from one table only, and never outside it.
#include "state/key_tables.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class KeyTablesTest : public ::testing::Test {
  protected:
    void SetUp() override { clearKeyTables(); }
    void TearDown() override { clearKeyTables(); }
};

TEST_F(KeyTablesTest, APressIsTakenOnceFromItsOwnTable) {
    recordKeyDown(37);
    EXPECT_TRUE(takeKeyPress(keyStateTable, 37));
    EXPECT_EQ(keyStateTable[37], 0);
    EXPECT_FALSE(takeKeyPress(keyStateTable, 37)) << "a second take of the same press";
    // The other group of consumers still sees the press, and takes it on its own.
    EXPECT_EQ(heldKeyTable[37], 1);
    EXPECT_TRUE(takeKeyPress(heldKeyTable, 37));
    EXPECT_EQ(heldKeyTable[37], 0);
    // A key never pressed gives nothing and sets nothing.
    EXPECT_FALSE(takeKeyPress(keyStateTable, 38));
    EXPECT_EQ(keyStateTable[38], 0);
}

TEST_F(KeyTablesTest, APressComesBackWithTheNextKeyDown) {
    recordKeyDown(13);
    ASSERT_TRUE(takeKeyPress(keyStateTable, 13));
    recordKeyDown(13); // auto-repeat while the key is held
    EXPECT_TRUE(takeKeyPress(keyStateTable, 13));
}

// Codes from a game record's key map reach the tables unchecked: those outside the 256 entries
// read as never pressed and write nothing, whatever lies beside the table.
TEST_F(KeyTablesTest, ACodeOutsideTheTableIsNeverPressed) {
    for (int key = 0; key < kKeyTableSize; ++key) {
        recordKeyDown(static_cast<uint8_t>(key));
    }
    for (int32_t key : {-1, kKeyTableSize, kKeyTableSize + 1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(takeKeyPress(keyStateTable, key));
        EXPECT_FALSE(takeKeyPress(heldKeyTable, key));
    }
    for (int key = 0; key < kKeyTableSize; ++key) {
        ASSERT_EQ(keyStateTable[key], 1) << key;
        ASSERT_EQ(heldKeyTable[key], 1) << key;
    }
}

} // namespace
