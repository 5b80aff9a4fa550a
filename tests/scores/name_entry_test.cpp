// Typing the name after a game and putting the result into its table.
#include "scores/name_entry.h"

#include "game/game_record.h"
#include "menu/navigation.h"
#include "platform/resources.h"
#include "platform/virtual_keys.h"
#include "scores/high_scores.h"
#include "state/app_state.h"
#include "state/font.h"
#include "state/key_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A finished game waiting for its name, with the real font and empty key tables.
class NameEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool fontLoaded = unpackFontImage(findResource(kResourceRcData, kFontResourceId));
        ASSERT_TRUE(fontLoaded) << "the font resource is missing";
        record = std::make_unique<GameRecord>();
        record->gameOver = 1;
        record->modeIndex = kClassicMode;
        record->score = 0;
        gameResumable = 1;
        appState = kAppGame;
        resultsTableType = 0;
        clearKeyTables();
        resetHighScores();
    }
    void TearDown() override { clearKeyTables(); }

    // Holds the keys down (as their key-down messages would), then runs one step.
    void step(std::initializer_list<uint8_t> held = {}) {
        for (uint8_t key : held) {
            heldKeyTable[key] = 1;
        }
        updateNameEntry(*record);
    }
    // Types each key alone: down, one step, up.
    void typeKeys(const std::vector<uint8_t>& keys) {
        for (uint8_t key : keys) {
            step({key});
            heldKeyTable[key] = 0;
        }
    }
    std::string name() const { return record->playerName; }

    std::unique_ptr<GameRecord> record;
};

TEST_F(NameEntryTest, LettersAreSmallUnlessShiftIsHeld) {
    step({kVkA});
    EXPECT_EQ(heldKeyTable[kVkA], 0) << "the typed key is consumed";
    step({'B', kVkShift});
    EXPECT_EQ(name(), "aB");
    EXPECT_EQ(heldKeyTable['B'], 0);
    EXPECT_EQ(heldKeyTable[kVkShift], 1) << "Shift stays held";
}

TEST_F(NameEntryTest, EachTypingKeyGivesItsCharacter) {
    struct Case {
        uint8_t key;
        bool shift;
        char typed;
    };
    const Case cases[] = {
        {kVkA, false, 'a'},     {kVkZ, false, 'z'},    {kVkZ, true, 'Z'},  {'M', true, 'M'},
        {'7', false, '7'},      {'7', true, '7'},      {kVk0, false, '0'}, {kVk9, true, '9'},
        {kVkSpace, false, ' '}, {kVkSpace, true, ' '},
    };
    for (const Case& c : cases) {
        record->playerName[0] = '\0';
        clearKeyTables();
        heldKeyTable[kVkShift] = c.shift ? 1 : 0;
        step({c.key});
        EXPECT_EQ(name(), std::string(1, c.typed)) << int(c.key) << " shift " << c.shift;
    }
}

TEST_F(NameEntryTest, OtherKeysTypeNothing) {
    // Punctuation, keypad digits, the Cyrillic-layout keys and the arrows are not typed.
    for (uint8_t key : {uint8_t(186), uint8_t(188), uint8_t(96), uint8_t(105), kVkLeft, kVkShift,
                        uint8_t(91), uint8_t(64), uint8_t(58)}) {
        clearKeyTables();
        step({key});
        EXPECT_EQ(name(), "") << int(key);
        EXPECT_EQ(heldKeyTable[key], 1) << int(key);
    }
    // Held beside one typing key, they do not count as a second one.
    step({kVkA});
    EXPECT_EQ(name(), "a");
}

// Letters of a keyboard layout that are not Latin, as the key-downs carried them: typed as the
// layout typed them (its Shift and Caps Lock already applied), unless the font cannot draw them.
TEST_F(NameEntryTest, ALayoutsLettersAreTypedAsTheLayoutTypedThem) {
    const struct {
        const char* what;
        uint8_t key;
        uint8_t letter;
        bool shift;
        const char* typed;
    } cases[] = {
        {"ф on the A key", kVkA, 0xF4, false, "\xF4"},
        {"Ф on the A key", kVkA, 0xD4, false, "\xD4"},
        {"ф with Shift pressed after it", kVkA, 0xF4, true, "\xF4"},
        {"х on the [ key", kVkOem4, 0xF5, false, "\xF5"},
        {"Я on the Z key", kVkZ, 0xDF, true, "\xDF"},
        {"ё, which the font lacks", kVkOem3, 0xB8, false, ""},
        {"Ukrainian і, which the font lacks", 'S', 0xB3, false, ""},
        {"a letter the code page lacks", kVkA, 0x98, false, ""},
    };
    for (const auto& c : cases) {
        clearKeyTables();
        record->playerName[0] = '\0';
        heldKeyLetters[c.key] = c.letter;
        if (c.shift) {
            step({c.key, kVkShift});
        } else {
            step({c.key});
        }
        EXPECT_EQ(name(), c.typed) << c.what;
        EXPECT_EQ(heldKeyTable[c.key], 0) << c.what << ": the key is consumed";
    }
}

TEST_F(NameEntryTest, ALayoutsLettersKeepTheRulesOfTyping) {
    // "Иван": И with Shift, then в, а and н, each key alone.
    const std::pair<uint8_t, uint8_t> ivan[] = {{'B', 0xC8}, {'D', 0xE2}, {'F', 0xE0}, {'Y', 0xED}};
    for (const auto& [key, letter] : ivan) {
        heldKeyLetters[key] = letter;
        step({key});
        heldKeyLetters[key] = 0;
        heldKeyTable[key] = 0;
    }
    EXPECT_EQ(name(), "\xC8\xE2\xE0\xED");
    // Two keys held, one of them a punctuation key with a letter: neither until one is up.
    heldKeyLetters[kVkOem4] = 0xF5;
    step({kVkOem4, 'B'});
    EXPECT_EQ(name(), "\xC8\xE2\xE0\xED");
    heldKeyTable['B'] = 0;
    step();
    EXPECT_EQ(name(), "\xC8\xE2\xE0\xED\xF5");
    // The width limit: "Ш" repeated until one more would pass 72 font pixels.
    record->playerName[0] = '\0';
    for (int i = 0; i < 20; ++i) {
        heldKeyLetters['I'] = 0xD8;
        step({'I'});
    }
    EXPECT_LE(textWidth(record->playerName), 72);
    EXPECT_GT(textWidth(record->playerName) + textWidth("\xD8"), 72);
    EXPECT_EQ(std::string(record->playerName),
              std::string(std::strlen(record->playerName), '\xD8'));
    // Backspace takes the layout's letter away whole, as it is one byte.
    keyStateTable[kVkBack] = 1;
    const size_t before = std::strlen(record->playerName);
    step();
    EXPECT_EQ(std::strlen(record->playerName), before - 1);
}

TEST_F(NameEntryTest, TwoHeldKeysWaitUntilOneIsReleased) {
    step({kVkA, 'B'});
    EXPECT_EQ(name(), "");
    EXPECT_EQ(heldKeyTable[kVkA], 1);
    EXPECT_EQ(heldKeyTable['B'], 1);
    step({'5'});
    EXPECT_EQ(name(), "");
    heldKeyTable[kVkA] = 0;
    heldKeyTable['5'] = 0;
    step();
    EXPECT_EQ(name(), "b");
}

TEST_F(NameEntryTest, AHeldKeyRepeatsOncePerKeyDown) {
    step({'X'});
    step(); // no new key-down message: nothing more
    step({'X'});
    EXPECT_EQ(name(), "xx");
}

TEST_F(NameEntryTest, TheEleventhDigitIsRefused) {
    typeKeys({'1', '2', '3', '4', '5', '6', '7', '8', '9', '0'});
    ASSERT_EQ(name(), "1234567890");
    EXPECT_EQ(textWidth(record->playerName), 70);
    step({'1'});
    EXPECT_EQ(name(), "1234567890");
    EXPECT_EQ(heldKeyTable['1'], 0) << "the refused key is still consumed";
}

TEST_F(NameEntryTest, TheWidthLimitAllowsExactly72) {
    for (int i = 0; i < 10; ++i) {
        step({'W', kVkShift});
    }
    EXPECT_EQ(name(), "WWWWWW");
    EXPECT_EQ(textWidth(record->playerName), 72);
}

TEST_F(NameEntryTest, ANameNeverOutgrowsItsFieldWhateverTheFont) {
    GlyphTable saved = glyphTable;
    glyphTable = GlyphTable{}; // every width 0: the width limit never bites
    for (int i = 0; i < 400; ++i) {
        step({'Q'});
    }
    glyphTable = saved;
    EXPECT_EQ(std::strlen(record->playerName), 255u);
}

TEST_F(NameEntryTest, BackspaceRemovesTheLastCharacter) {
    typeKeys({kVkA, 'B'});
    keyStateTable[kVkBack] = 1;
    step();
    EXPECT_EQ(name(), "a");
    EXPECT_EQ(keyStateTable[kVkBack], 0);
}

TEST_F(NameEntryTest, BackspaceOnAnEmptyNameStaysPending) {
    keyStateTable[kVkBack] = 1;
    step();
    EXPECT_EQ(name(), "");
    EXPECT_EQ(keyStateTable[kVkBack], 1);
    // The pending press takes the next character typed.
    step({'K'});
    EXPECT_EQ(name(), "");
    EXPECT_EQ(keyStateTable[kVkBack], 0);
}

TEST_F(NameEntryTest, EnterRecordsTheResultAndOpensItsTable) {
    record->modeIndex = kColourMode;
    record->score = 555;
    typeKeys({'E', 'V', 'A'});
    keyStateTable[kVkReturn] = 1;
    step();
    EXPECT_STREQ(colourHighScores[0].name, "eva");
    EXPECT_EQ(colourHighScores[0].score, 555);
    EXPECT_EQ(classicHighScores[0].score, 20) << "the other table is untouched";
    EXPECT_EQ(resultsTableType, 1);
    EXPECT_EQ(record->gameOver, 0);
    EXPECT_EQ(gameResumable, 0);
    EXPECT_EQ(appState, kAppResults);
    EXPECT_EQ(keyStateTable[kVkReturn], 0);
}

TEST_F(NameEntryTest, EnterWithAnEmptyNameRecordsAnEmptyName) {
    record->score = 15;
    keyStateTable[kVkReturn] = 1;
    step();
    // 15 goes below the default 15 in row 5.
    EXPECT_STREQ(classicHighScores[6].name, "");
    EXPECT_EQ(classicHighScores[6].score, 15);
    EXPECT_EQ(classicHighScores[5].score, 15);
    EXPECT_STREQ(classicHighScores[5].name, "Anonymous");
}

TEST_F(NameEntryTest, TypingAndEnterInOneStepRecordTheCharacter) {
    record->score = 100;
    keyStateTable[kVkReturn] = 1;
    step({'Q', kVkShift});
    EXPECT_STREQ(classicHighScores[0].name, "Q");
    EXPECT_EQ(appState, kAppResults);
}

TEST_F(NameEntryTest, AScoreEqualToTheLastRowStillShowsTheTable) {
    record->modeIndex = kColourMode;
    record->score = 10; // the colour table's row 19
    typeKeys({'Z'});
    keyStateTable[kVkReturn] = 1;
    step();
    for (int row = 0; row < kHighScoreRows; ++row) {
        EXPECT_STREQ(colourHighScores[row].name, "Anonymous") << row;
        EXPECT_EQ(colourHighScores[row].score, 200 - 10 * row) << row;
    }
    EXPECT_EQ(resultsTableType, 1);
    EXPECT_EQ(appState, kAppResults);
    EXPECT_EQ(gameResumable, 0);
}

// What the recorded-result call saw each time it was made: the colour table's best row.
std::vector<std::pair<std::string, int32_t>> recordedCalls;
void noteRecordedResult() {
    recordedCalls.push_back({colourHighScores[0].name, colourHighScores[0].score});
}

// The call comes once the result is in its table, and only for a result that entered it.
TEST_F(NameEntryTest, TheRecordedResultCallComesOnlyForAResultThatEntered) {
    recordedCalls.clear();
    setResultRecordedHook(noteRecordedResult);
    record->modeIndex = kColourMode;
    struct Case {
        int32_t score;
        size_t calls;
    };
    // After 777 the bottom row holds 20.
    const Case cases[] = {{10, 0}, {0, 0}, {777, 1}, {20, 1}, {21, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        record->gameOver = 1;
        record->score = c.score;
        record->playerName[0] = '\0';
        appState = kAppGame;
        typeKeys({'I'});
        keyStateTable[kVkReturn] = 1;
        step();
        EXPECT_EQ(appState, kAppResults);
        EXPECT_EQ(recordedCalls.size(), c.calls);
    }
    setResultRecordedHook(nullptr);
    ASSERT_EQ(recordedCalls.size(), 2u);
    EXPECT_EQ(recordedCalls[0], (std::pair<std::string, int32_t>{"i", 777}));
    EXPECT_EQ(recordedCalls[1].second, 777) << "21 went to the bottom row";
    EXPECT_EQ(colourHighScores[19].score, 21);
}

// A run that ends with a finished game still in its name box keeps the result with the name typed
// so far, once; a game still being played, or one that falls short of row 19, adds nothing.
TEST_F(NameEntryTest, AResultLeftInTheNameBoxIsRecordedOnceWhenTheRunEnds) {
    struct Case {
        const char* what;
        uint8_t gameOver;
        int32_t score;
        std::vector<uint8_t> typed;
        bool entered;
        int row; // where the colour table holds it (defaults 200, 190, ..., 10)
        const char* name;
    };
    const Case cases[] = {
        {"typed, a new best", 1, 250, {'L', 'O'}, true, 0, "lo"},
        {"before the name box, no name", 1, 195, {}, true, 1, ""},
        {"equal to a row: below it", 1, 100, {'Q'}, true, 11, "q"},
        {"equal to row 19", 1, 10, {'Q'}, false, -1, nullptr},
        {"a game still being played", 0, 250, {}, false, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetHighScores();
        record->modeIndex = kColourMode;
        record->playerName[0] = '\0';
        typeKeys(c.typed);
        record->gameOver = c.gameOver;
        record->score = c.score;
        gameResumable = 1;

        EXPECT_EQ(recordPendingResult(record.get()), c.entered);
        EXPECT_EQ(recordPendingResult(record.get()), false) << "the second call adds nothing";
        EXPECT_EQ(recordPendingResult(nullptr), false);
        int moved = 0;
        for (int row = 0; row < kHighScoreRows; ++row) {
            if (row == c.row) {
                EXPECT_STREQ(colourHighScores[row].name, c.name);
                EXPECT_EQ(colourHighScores[row].score, c.score);
                continue;
            }
            moved += std::strcmp(colourHighScores[row].name, "Anonymous") != 0 ? 1 : 0;
        }
        EXPECT_EQ(moved, 0) << "only the one row is new";
        for (int row = 0; row < kHighScoreRows; ++row) {
            EXPECT_STREQ(classicHighScores[row].name, "Anonymous") << row;
        }
        EXPECT_EQ(record->gameOver, 0);
        EXPECT_EQ(gameResumable, c.gameOver != 0 ? 0 : 1) << "a finished game cannot be resumed";
    }
}

// Scores of a table, best first.
std::vector<int32_t> scoresOf(const HighScoreTable& table) {
    std::vector<int32_t> scores;
    for (int row = 0; row < kHighScoreRows; ++row) {
        scores.push_back(table[row].score);
    }
    return scores;
}

// The name tableWith gives row r.
std::string rowName(int r) {
    char name[16];
    std::snprintf(name, sizeof name, "r%d", r);
    return name;
}

// A table with these scores, row r named "r<r>".
HighScoreTable tableWith(const std::vector<int32_t>& scores) {
    HighScoreTable table{};
    for (int row = 0; row < kHighScoreRows; ++row) {
        std::snprintf(table[row].name, kHighScoreNameSize, "%s", rowName(row).c_str());
        table[row].score = scores[row];
    }
    return table;
}

std::vector<int32_t> descendingFrom(std::vector<int32_t> top, int32_t next) {
    while (top.size() < kHighScoreRows) {
        top.push_back(next--);
    }
    return top;
}

TEST(InsertResult, PlacesResultsBelowEqualScores) {
    struct Case {
        const char* what;
        std::vector<int32_t> before;
        int32_t score;
        int row; // -1: not recorded
    };
    const std::vector<int32_t> fifty = descendingFrom({50, 40, 40, 30}, 29);
    const std::vector<int32_t> flat(kHighScoreRows, 7);
    const Case cases[] = {
        {"below the two 40s", fifty, 40, 3},
        {"a new best", fifty, 51, 0},
        {"just above row 19", fifty, fifty[19] + 1, 19},
        {"equal to row 19", fifty, fifty[19], -1},
        {"below row 19", fifty, fifty[19] - 5, -1},
        {"a flat table, equal", flat, 7, -1},
        {"a flat table, above", flat, 8, 0},
        {"negative scores", descendingFrom({}, -1), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HighScoreTable table = tableWith(c.before);
        EXPECT_EQ(insertResult(table, "new", c.score), c.row >= 0);
        std::vector<int32_t> expected = c.before;
        if (c.row >= 0) {
            expected.insert(expected.begin() + c.row, c.score);
            expected.pop_back();
        }
        EXPECT_EQ(scoresOf(table), expected);
        for (int row = 0; row < kHighScoreRows; ++row) {
            int from = c.row >= 0 && row > c.row ? row - 1 : row;
            EXPECT_EQ(std::string(table[row].name), row == c.row ? "new" : rowName(from)) << row;
        }
    }
}

TEST(InsertResult, ANewBestDropsTheOldLastRow) {
    resetHighScores();
    insertResult(classicHighScores, "top", 1000);
    EXPECT_STREQ(classicHighScores[0].name, "top");
    EXPECT_EQ(classicHighScores[0].score, 1000);
    EXPECT_EQ(classicHighScores[1].score, 20);
    EXPECT_EQ(classicHighScores[19].score, 2) << "the old row 19 (score 1) is gone";
}

TEST(InsertResult, ANameLongerThanTheFieldIsCut) {
    HighScoreTable table = tableWith(descendingFrom({}, 100));
    std::string longName(400, 'n');
    insertResult(table, longName.c_str(), 500);
    EXPECT_EQ(std::strlen(table[0].name), 255u);
    EXPECT_STREQ(table[1].name, "r0");
}

} // namespace
