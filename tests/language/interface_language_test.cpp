// Which language the interface speaks for every way a desktop sets its locale variables, and
// where the catalogs are found.
#include "language/interface_language.h"
#include "language/translation.h"
#include "tests/language/catalog_writer.h"
#include "tests/support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A locale directory holding catalogs for English and Brazilian Portuguese only.
class Languages : public ::testing::Test {
  protected:
    // Paths here are relative, so the tree grows under the current directory. Each catalog
    // translates "Да" into a text ending in its own folder's name, which lets a test tell from one
    // lookup which catalog was loaded.
    void SetUp() override {
        for (const char* name : {"en", "pt_BR", ".hidden"}) {
            const fs::path folder = fs::path("share") / "locale" / name / "LC_MESSAGES";
            fs::create_directories(folder);
            const std::vector<uint8_t> bytes =
                catalogBytes({catalogHeader(), {"Да", std::string("Yes in ") + name}});
            // The stream is a temporary, so it is flushed and closed at the end of this statement
            // and the catalog is complete on disk before a test opens it.
            std::ofstream(folder / "brikavela.mo", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        // A folder with no catalog in it is no language, nor is a hidden one.
        fs::create_directories("share/locale/de/LC_MESSAGES");
        // The directory is kept as an absolute path because the tests compare catalog paths as
        // exact strings.
        dirs_ = {(fs::current_path() / "share" / "locale").string()};
    }
    // The catalog in use is shared by the whole program and outlives the fixture, so a test that
    // loaded one would otherwise pass its translations on to the next test.
    void TearDown() override { useSourceTexts(); }

    // Joins the path with plain slashes, since it is compared text for text with the path chosen.
    // It reads dirs_[0], so it works only after SetUp has filled the list.
    std::string catalogOf(const char* name) const {
        return dirs_[0] + "/" + name + "/LC_MESSAGES/brikavela.mo";
    }

    ScratchDirectory scratch_{"brik_languages"};
    std::vector<std::string> dirs_;
};

struct LocaleCase {
    const char* what;
    LocaleVariables variables; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    const char* language;      // the language chosen, its catalog's folder or "ru"
};

// In "de:pt_BR:en" the folder de exists but holds no catalog, so the search moves on and stops at
// pt_BR, although en would match too. In "de:C:en" the C entry stands for the source texts and
// ends the search before en is reached. A language with no catalog at all, such as ja_JP, falls
// back to en.
const LocaleCase kLocaleCases[] = {
    {"no locale at all", {"", "", "", ""}, "ru"},
    {"the C locale", {"", "", "", "C"}, "ru"},
    {"POSIX", {"", "", "", "POSIX"}, "ru"},
    {"C.UTF-8", {"", "", "", "C.UTF-8"}, "ru"},
    {"a Russian desktop", {"", "", "", "ru_RU.UTF-8"}, "ru"},
    {"a Ukrainian Russian speaker", {"", "", "", "ru_UA.UTF-8"}, "ru"},
    {"an American desktop", {"", "", "", "en_US.UTF-8"}, "en"},
    {"a British desktop", {"", "", "", "en_GB"}, "en"},
    {"a German desktop: no German catalog", {"", "", "", "de_DE.UTF-8"}, "en"},
    {"a Japanese desktop", {"", "", "", "ja_JP.UTF-8"}, "en"},
    {"a Brazilian desktop", {"", "", "", "pt_BR.UTF-8"}, "pt_BR"},
    {"a Portuguese desktop: only the Brazilian catalog", {"", "", "", "pt_PT.UTF-8"}, "en"},
    {"a locale with a modifier", {"", "", "", "en_IE.UTF-8@euro"}, "en"},
    // LANGUAGE comes first, in its order, and is ignored under the C locale, as gettext does.
    {"LANGUAGE before LANG", {"en", "", "", "ru_RU.UTF-8"}, "en"},
    {"LANGUAGE asks for Russian", {"ru", "", "", "en_US.UTF-8"}, "ru"},
    {"LANGUAGE under C", {"en", "", "", "C"}, "ru"},
    {"LANGUAGE without any locale", {"en", "", "", ""}, "ru"},
    {"LANGUAGE under C.UTF-8", {"en", "", "", "C.UTF-8"}, "en"},
    {"LANGUAGE's first language with a catalog", {"de:pt_BR:en", "", "", "de_DE.UTF-8"}, "pt_BR"},
    {"Russian before the fallback", {"de:ru", "", "", "de_DE.UTF-8"}, "ru"},
    {"C within LANGUAGE", {"de:C:en", "", "", "de_DE.UTF-8"}, "ru"},
    {"empty parts of LANGUAGE", {"::en_GB:", "", "", "de_DE.UTF-8"}, "en"},
    {"a path in LANGUAGE", {"../../en", "", "", "de_DE.UTF-8"}, "en"},
    // The locale is the first of LC_ALL, LC_MESSAGES and LANG that is set.
    {"LC_ALL over LANG", {"", "ru_RU.UTF-8", "", "en_US.UTF-8"}, "ru"},
    {"LC_ALL over LC_MESSAGES", {"", "en_US.UTF-8", "ru_RU.UTF-8", ""}, "en"},
    {"LC_MESSAGES over LANG", {"", "", "en_US.UTF-8", "ru_RU.UTF-8"}, "en"},
    {"LC_MESSAGES=C over LANG", {"", "", "C", "en_US.UTF-8"}, "ru"},
};

// Failures do not stop the loop, so one run reports every wrong row by its description. An empty
// catalog path is how a choice says that the source texts are to be used.
TEST_F(Languages, TheDesktopsLocaleChoosesTheLanguage) {
    for (const LocaleCase& c : kLocaleCases) {
        const LanguageChoice choice = desktopLanguage(c.variables, dirs_);
        EXPECT_EQ(choice.language, c.language) << c.what;
        if (std::string(c.language) == "ru") {
            EXPECT_EQ(choice.catalogPath, "") << c.what;
        } else {
            EXPECT_EQ(choice.catalogPath, catalogOf(c.language)) << c.what;
        }
    }
}

// Even rows that expect "en" above must end with an empty path here, as the fallback needs a
// catalog as well. Only the path is checked, not the language reported with it.
TEST_F(Languages, WithoutAnyCatalogEveryDesktopGetsTheSourceTexts) {
    const std::vector<std::string> none = {(fs::current_path() / "nowhere").string()};
    for (const LocaleCase& c : kLocaleCases) {
        EXPECT_EQ(desktopLanguage(c.variables, none).catalogPath, "") << c.what;
    }
}

// A name asked for must match a folder exactly: "pt" is refused although pt_BR is there, with no
// fallback to English. "../locale/en" and "en/../en" lead to a real catalog on disk, so they show
// that the name itself is checked and not just whether the file exists.
TEST_F(Languages, TheCommandLineAsksForALanguageByName) {
    // The result is an optional, so this check has to stop the test before the next line
    // dereferences it.
    ASSERT_TRUE(requestedLanguage("ru", dirs_));
    EXPECT_EQ(requestedLanguage("ru", dirs_)->catalogPath, "");
    ASSERT_TRUE(requestedLanguage("en", dirs_));
    EXPECT_EQ(requestedLanguage("en", dirs_)->catalogPath, catalogOf("en"));
    EXPECT_EQ(requestedLanguage("pt_BR", dirs_)->catalogPath, catalogOf("pt_BR"));
    for (const char* missing : {"de", "", "../locale/en", "en/../en", ".", "pt"}) {
        EXPECT_FALSE(requestedLanguage(missing, dirs_)) << missing;
    }
    // "ru" is listed first although it has no folder, because the source texts need no catalog.
    // The folders de and .hidden do not appear.
    EXPECT_EQ(availableLanguages(dirs_), (std::vector<std::string>{"ru", "en", "pt_BR"}));
}

TEST_F(Languages, TheChosenCatalogIsTakenIntoUse) {
    ASSERT_TRUE(useLanguage(*requestedLanguage("pt_BR", dirs_)));
    // The lookup key is "Да" in Windows-1251, while the catalog was written in UTF-8, so this also
    // covers the conversion on loading.
    EXPECT_STREQ(translated("\xC4\xE0"), "Yes in pt_BR");
    ASSERT_TRUE(useLanguage(*requestedLanguage("ru", dirs_)));
    EXPECT_STREQ(translated("\xC4\xE0"), "\xC4\xE0");
    // A catalog that cannot be read leaves the source texts.
    EXPECT_FALSE(useLanguage({"en", "share/locale/de/LC_MESSAGES/brikavela.mo"}));
    // The failed load must not leave a half-loaded catalog in use.
    EXPECT_FALSE(translationsInUse());
}

// The character set is dropped first, then the territory is given up before the modifier has been
// tried alone: pt_BR@x, pt_BR, pt@x, pt. A part that is absent yields no extra name, so "en" gives
// a single one.
TEST(LocaleNames, CatalogNamesGoFromTheMostSpecific) {
    EXPECT_EQ(catalogNamesOf("pt_BR.UTF-8@x"),
              (std::vector<std::string>{"pt_BR@x", "pt_BR", "pt@x", "pt"}));
    EXPECT_EQ(catalogNamesOf("en_US.UTF-8"), (std::vector<std::string>{"en_US", "en"}));
    EXPECT_EQ(catalogNamesOf("en"), (std::vector<std::string>{"en"}));
    EXPECT_EQ(languageOf("sr_RS@latin"), "sr");
    EXPECT_EQ(languageOf("C.UTF-8"), "C");
}

// The first directory is share/locale next to the program's folder, the second is locale inside
// it: /usr/games gives /usr/share/locale and /usr/games/locale.
TEST(LocaleNames, AGameFindsItsCatalogsBesideItself) {
    EXPECT_EQ(localeDirectoriesBeside("/usr/games"),
              (std::vector<std::string>{"/usr/share/locale", "/usr/games/locale"}));
    EXPECT_EQ(
        localeDirectoriesBeside("/home/me/.local/bin"),
        (std::vector<std::string>{"/home/me/.local/share/locale", "/home/me/.local/bin/locale"}));
    // A test program of the build tree looks where the game of the build tree looks.
    const std::vector<std::string> own = localeDirectoriesOfThisProgram();
    // The size must be certain before own[1] is read. Only the last part of that path is compared,
    // since the rest depends on where the tree was built.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(fs::path(own[1]).filename(), "locale");
}

} // namespace
