// The message log: adding, the 50-message cap, expiry, brightness and number texts.
#include "tests/game/game_test_support.h"

#include "game/clearing.h"
#include "state/app_state.h"

#include <climits>

namespace {

class ScoreMessagesTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        startEmpty(kColourMode);
    }
};

struct BrightnessCase {
    int32_t after; // ms after the message was added
    Colour3 drawn;
};

TEST_F(ScoreMessagesTest, BrightnessRisesFromHalfThenFadesToBlack) {
    const ScoreMessage message{"x", 10000, 3000, {200, 100, 255}};
    const BrightnessCase cases[] = {
        {0, {100, 50, 127}},                           // half when added
        {1500, {160, 80, 204}},                        // 0.8 on the way up
        {2500, {200, 100, 255}}, {2900, {40, 20, 51}}, // one fifth
        {2715, {114, 57, 145}},                        // 285 x 0.002 = 0.57, just above
        {3000, {0, 0, 0}},       {3001, {0, 0, 0}},    {100000, {0, 0, 0}},
    };
    for (const BrightnessCase& c : cases) {
        SCOPED_TRACE(c.after);
        EXPECT_EQ(messageColourAt(message, 10000 + c.after), c.drawn);
    }
    // A longer message reaches full brightness 500 ms before its end too.
    const ScoreMessage help{"x", 0, 15000, {255, 170, 255}};
    EXPECT_EQ(messageColourAt(help, 0), (Colour3{127, 85, 127}));
    EXPECT_EQ(messageColourAt(help, 14500), (Colour3{255, 170, 255}));
    // 350 ms before its end a message of colour 170 is drawn at 170 x 0.7 = 119.
    const ScoreMessage award{"x", 0, 3000, {255, 170, 255}};
    EXPECT_EQ(messageColourAt(award, 2650), (Colour3{178, 119, 178}));
}

TEST_F(ScoreMessagesTest, MessageLivesUntilItsTimeIsOver) {
    frameClock = 5000;
    addMessage(0, "a", 3000, {1, 2, 3});
    ASSERT_EQ(record().messages.size(), 1u);
    EXPECT_EQ(record().messages[0].addedAt, 5000);
    EXPECT_EQ(record().messages[0].colour, (Colour3{1, 2, 3}));
    frameClock = 8000;
    expireMessages(0);
    EXPECT_EQ(record().messages.size(), 1u);
    frameClock = 8001;
    expireMessages(0);
    EXPECT_TRUE(record().messages.empty());
}

TEST_F(ScoreMessagesTest, ExpiryKeepsTheOthersInOrder) {
    frameClock = 0;
    addMessage(0, "first", 5000, {});
    addMessage(0, "middle", 3000, {});
    addMessage(0, "last", 5000, {});
    frameClock = 3001;
    expireMessages(0);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"first", "last"}));
}

TEST_F(ScoreMessagesTest, MessageOwnsItsText) {
    char buffer[] = "+5";
    addMessage(0, buffer, 3000, {});
    buffer[1] = '9';
    EXPECT_EQ(record().messages[0].text, "+5");
}

TEST_F(ScoreMessagesTest, FullLogDropsAwardsButTheirPointsCount) {
    frameClock = 0;
    for (int n = 0; n < 50; ++n) {
        addMessage(0, intToText(n).c_str(), 10000 + n, {});
    }
    fillRow(0, {2, 2, 2});
    clearAndScore(0);
    EXPECT_EQ(record().score, 15);
    ASSERT_EQ(record().messages.size(), 50u);
    EXPECT_EQ(record().messages.back().text, "49");
    // Expiry still works on the full log, and room opens again.
    frameClock = 10001;
    expireMessages(0);
    EXPECT_EQ(record().messages.size(), 49u);
    EXPECT_EQ(record().messages.front().text, "1");
    addMessage(0, "new", 3000, {});
    EXPECT_EQ(record().messages.back().text, "new");
}

TEST(IntToText, WritesPlainDecimal) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},
        {15, "15"},
        {-15, "-15"},
        {1000000, "1000000"},
        {INT_MAX, "2147483647"},
        {INT_MIN, "-2147483648"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(intToText(value), text);
    }
}

} // namespace
