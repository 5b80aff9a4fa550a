// Looking texts up in the catalog in use, and putting values into translated patterns.
#include "language/translation.h"
#include "resources/cp1251.h"
#include "tests/language/catalog_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Translation : public ::testing::Test {
  protected:
    // The translations in use are global, and the first test here expects none, whatever ran
    // before it.
    void TearDown() override { useSourceTexts(); }

    // Sends the entries through the real parser, so the header is already gone from the result.
    // The optional is dereferenced unchecked: pass only entries that the parser accepts.
    static MessageCatalog catalogOf(const std::vector<CatalogPair>& entries) {
        return *parseMessageCatalog(catalogBytes(entries));
    }
};

TEST_F(Translation, WithoutACatalogEveryTextIsItsSource) {
    const char* source = "\xC4\xE0"; // "Да"
    EXPECT_FALSE(translationsInUse());
    // On two char pointers EXPECT_EQ compares addresses, so this demands the very pointer passed
    // in and not an equal copy.
    EXPECT_EQ(translated(source), source);
    EXPECT_EQ(translated(nullptr), nullptr);
}

TEST_F(Translation, TextsAreLookedUpAndReturnedInTheCodePage) {
    // The count covers the entries taken into use, without the header.
    const int taken = useTranslations(
        catalogOf({catalogHeader(), {"Да", "Yes"}, {"Опции", "Параметры"}, {"Yes", "Да"}}));
    EXPECT_EQ(taken, 3);
    EXPECT_TRUE(translationsInUse());
    EXPECT_STREQ(translated("\xC4\xE0"), "Yes");
    EXPECT_STREQ(translated("\xCE\xEF\xF6\xE8\xE8"), "\xCF\xE0\xF0\xE0\xEC\xE5\xF2\xF0\xFB");
    // "Yes" is both a translation and a source here. A lookup is a single step: "Да" gives "Yes"
    // and is not translated back again.
    EXPECT_STREQ(translated("Yes"), "\xC4\xE0");
    // A text the catalog does not have is its own source, the very same bytes.
    const char* other = "\xCD\xE5\xF2"; // "Нет"
    EXPECT_EQ(translated(other), other);
    // The empty text is never the catalog's header.
    EXPECT_STREQ(translated(""), "");
}

TEST_F(Translation, EntriesTheCodePageCannotHoldAreLeftOut) {
    // One unusable text drops its own entry, whether it is the source or the translation, and the
    // rest of the catalog still loads: one of four remains.
    const int taken = useTranslations(catalogOf({catalogHeader(),
                                                 {"Да", "Ναι"},      // Greek
                                                 {"Нет", "No \xFF"}, // not UTF-8
                                                 {"日本", "Japan"},  // source not in it
                                                 {"Выход", "Exit"}}));
    EXPECT_EQ(taken, 1);
    EXPECT_STREQ(translated("\xC4\xE0"), "\xC4\xE0");
    EXPECT_STREQ(translated("\xC2\xFB\xF5\xEE\xE4"), "Exit");
}

// Callers may hold on to a returned pointer, so the texts of an earlier catalog must outlive both
// its replacement and the return to the source texts.
TEST_F(Translation, TextsHandedOutStayValidWhenTheLanguageChanges) {
    useTranslations(catalogOf({{"Да", "Yes"}}));
    const char* yes = translated("\xC4\xE0");
    useTranslations(catalogOf({{"Да", "Ja"}}));
    EXPECT_STREQ(translated("\xC4\xE0"), "Ja");
    useSourceTexts();
    EXPECT_STREQ(yes, "Yes");
}

// A name without a value and a brace that is never closed stay as written. Values are matched by
// name, so a translation may reorder or repeat them.
TEST(TextValues, NamedValuesArePutInWhereverTheyStand) {
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"+{points} (run of {cells} cells)", "+15 (run of 3 cells)"},
        {"{cells} cells worth {points}", "3 cells worth 15"},
        {"{points}{points}", "1515"},
        {"{unknown} {points", "{unknown} {points"},
        {"{}{", "{}{"},
        {"", ""},
        {"no values", "no values"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withValues(c.pattern, {{"points", "15"}, {"cells", "3"}}), c.expected)
            << c.pattern;
    }
}

} // namespace
